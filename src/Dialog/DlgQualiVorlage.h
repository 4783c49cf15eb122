#pragma once

#include "DlgNotizVorlage.h"

class TKwBoQualiVorlage;

// Edits one quali template: type, title, text and rating.
class TDlgQualiVorlage : public TDlgNotizVorlage
{
    Q_OBJECT
public:
    explicit TDlgQualiVorlage(QWidget* obParent = nullptr);

    // OK: the template holds the edited values; cancel leaves it unchanged.
    int ShowModal(TKwBoQualiVorlage* boVorlage);
};

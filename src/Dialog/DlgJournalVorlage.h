#pragma once

#include "DlgNotizVorlage.h"

class TKwBoJournalVorlage;

// Edits one journal template: type, title, text and rating.
class TDlgJournalVorlage : public TDlgNotizVorlage
{
    Q_OBJECT
public:
    explicit TDlgJournalVorlage(QWidget* obParent = nullptr);

    // OK: the template holds the edited values; cancel leaves it unchanged.
    int ShowModal(TKwBoJournalVorlage* boVorlage);
};

#pragma once

#include "DlgNotizBasis.h"

class TKwBoNotizVorlage;

// What the two template dialogs share: a template is a note without date,
// author, children or attachments, so only the common part of the entry
// dialogs is shown. Unlike there, the title box is editable: it offers the
// titles of the chosen type and keeps whatever the user types.
class TDlgNotizVorlage : public TDlgNotizBasis
{
    Q_OBJECT
public:
    void ShowDialog() override;

protected:
    // iNotizArt: the note kind whose types are offered (1 journal, 2 quali);
    // the captions name that kind.
    TDlgNotizVorlage(qint32 iNotizArt, const QString& sCaption, const QString& sGruppe, const QString& sTyp,
                     QWidget* obParent);

    // Stores the template and shows the dialog; OK means it holds the
    // edited values, cancel leaves it unchanged.
    int ShowVorlage(TKwBoNotizVorlage* boVorlage);

private:
    const qint32 m_iNotizArt;
};

#pragma once

#include "DlgListeBasis.h"

// Lists the templates of one kind (journal or quali) with the full title of
// their type and their title, and adds, changes and deletes them. Every
// change is saved at once through the data accessor, so "Schliessen" only
// closes. Deleted templates stay in their list, marked deleted, and are not
// shown. The two kinds are TDlgJournalVorlageListe and TDlgQualiVorlageListe.
class TDlgNotizVorlageListeBasis : public TDlgListeBasis
{
    Q_OBJECT
public:
    // The list view under its own name.
    TOwnListView* const m_LivNotizVorlage;

protected:
    TDlgNotizVorlageListeBasis(const QString& sTypSpalte, QWidget* obParent);

    QString ObjectName(const TOwnBoBasic* ob) const override;
    QStringList Zeile(const TOwnBoBasic* ob) const override;
};

/*
 * Sets up the journal-template list with the "Journaltyp" caption, an accessible name for the list
 * view and the window title.
 */
#include "DlgJournalVorlageListe.h"

#include "OwnListView.h"

TDlgJournalVorlageListe::TDlgJournalVorlageListe(TEditDialog fnEdit, QWidget* obParent)
    : TDlgListeVon(std::move(fnEdit), QStringLiteral("Journaltyp"), obParent)
{
    m_LivNotizVorlage->setAccessibleName(QStringLiteral("Journalvorlagen"));
    setWindowTitle(QStringLiteral("Journalvorlagen verwalten"));
}

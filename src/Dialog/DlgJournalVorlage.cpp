/*
 * Builds the journal template dialog on the shared note-template dialog, with the journal kind and
 * German captions; ShowModal hands the template to ShowVorlage.
 */
#include "DlgJournalVorlage.h"

#include "KwBoNotizVorlage.h"

TDlgJournalVorlage::TDlgJournalVorlage(QWidget* obParent)
    : TDlgNotizVorlage(kwnaJournal, QStringLiteral("Journalvorlage erfassen resp. bearbeiten"),
                       QStringLiteral("Journaldaten"), QStringLiteral("Journaltyp"), obParent)
{
}

int TDlgJournalVorlage::ShowModal(TKwBoJournalVorlage* boVorlage)
{
    return ShowVorlage(boVorlage);
}

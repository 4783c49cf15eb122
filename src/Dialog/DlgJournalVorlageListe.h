/*
 * Declares the journal-template list: TDlgListeVon over journal templates and their list, edited
 * in TDlgJournalVorlage, built on TDlgNotizVorlageListeBasis rather than the plain list base.
 */
#pragma once

#include "DlgJournalVorlage.h"
#include "DlgListeVon.h"
#include "DlgNotizVorlageListeBasis.h"
#include "KwBoNotizVorlage.h"

// "Journalvorlagen verwalten": the journal templates, edited in
// TDlgJournalVorlage.
class TDlgJournalVorlageListe : public TDlgListeVon<TKwBoJournalVorlage, TKwBoJournalVorlageListe,
                                                    TDlgJournalVorlage, TDlgNotizVorlageListeBasis>
{
    Q_OBJECT
public:
    explicit TDlgJournalVorlageListe(TEditDialog fnEdit, QWidget* obParent = nullptr);
};

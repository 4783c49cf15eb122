#pragma once

#include "KwBoEinstellungen.h"
#include "KwBoEinstufung.h"
#include "KwBoEula.h"
#include "KwBoGruppe.h"
#include "KwBoJournal.h"
#include "KwBoNotizTitel.h"
#include "KwBoNotizVorlage.h"
#include "KwBoPerson.h"
#include "KwBoQuali.h"
#include "KwBoWohngruppe.h"

// Owns every in-memory list for the whole run; dialogs and reports borrow
// them.
class TKwDataAccessor
{
public:
    static TKwDataAccessor& GetInstance();
    static void DestroyInstance();

    TKwBoPersonListe& GetPersonListe() { return m_boPersonListe; }
    TKwBoWohngruppeListe& GetWohngruppeListe() { return m_boWohngruppeListe; }
    TKwBoJournalListe& GetJournalListe() { return m_boJournalListe; }
    TKwBoJournalVorlageListe& GetJournalVorlageListe() { return m_boJournalVorlageListe; }
    TKwBoQualiListe& GetQualiListe() { return m_boQualiListe; }
    TKwBoQualiVorlageListe& GetQualiVorlageListe() { return m_boQualiVorlageListe; }
    TKwBoNotizTitelListe& GetNotizTitelListe() { return m_boNotizTitelListe; }
    TKwBoEinstufungListe& GetEinstufungListe() { return m_boEinstufungListe; }
    TKwBoGruppeListe& GetGruppeListe() { return m_boGruppeListe; }
    TKwBoEulaListe& GetEulaListe() { return m_boEulaListe; }
    TKwBoEinstellungen& GetEinstellungen() { return m_boEinstellungen; }

    void ClearAll();

private:
    TKwDataAccessor() = default;
    ~TKwDataAccessor();

    TKwBoPersonListe m_boPersonListe;
    TKwBoWohngruppeListe m_boWohngruppeListe;
    TKwBoJournalListe m_boJournalListe;
    TKwBoJournalVorlageListe m_boJournalVorlageListe;
    TKwBoQualiListe m_boQualiListe;
    TKwBoQualiVorlageListe m_boQualiVorlageListe;
    TKwBoNotizTitelListe m_boNotizTitelListe;
    TKwBoEinstufungListe m_boEinstufungListe;
    TKwBoGruppeListe m_boGruppeListe;
    TKwBoEulaListe m_boEulaListe;
    TKwBoEinstellungen m_boEinstellungen;
};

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

#include <functional>
#include <memory>

class TKwBoAnhang;
class TKwThreadProfilBildLoad;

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

    // Fills every list from the database, starts the picture thread and
    // writes the default data into a new database.
    void LoadAll();
    // Empties the lists (not the settings); waits for the picture thread first.
    void ClearAll();
    // Waits until the picture thread has finished, if one runs, and gives
    // the persons the pictures it loaded.
    void WaitForProfilBildThread();

    // Hands the save to the database manager once: the object as one
    // write (a journal or person with its children and attachments, which
    // take these settings; a group with its memberships). A new object
    // joins its list when it is stored (the list owns it then). For the
    // classes of the lists above.
    template <class T> void Save(T* ob);
    void SaveEinstellungen(TKwBoEinstellungen& obEinstellungen);
    void LoadAnhang(TKwBoAnhang& boAnhang, qint32 iDbNummer, qint32 iDbId);

    // Hands a new object over: stored, it belongs to its list and obNeu lets
    // go of it; should the save fail, obNeu still holds it, unchanged.
    template <class T> void SaveNew(std::unique_ptr<T>& obNeu)
    {
        Save(obNeu.get());
        (void)obNeu.release();
    }

    // Deleting: marks the object deleted and saves it with fnSave (one of
    // the saves above). Should the save fail, the object keeps the status it
    // had, so the lists still show what is still stored.
    static void Loeschen(TOwnBoBasic* ob, const std::function<void()>& fnSave);
    // The same with the save of the object's class.
    template <class T> void Loeschen(T* ob)
    {
        Loeschen(ob, [this, ob] { Save(ob); });
    }
    void LoadJournalListeWithSQL(TKwBoJournalListe& obListe, const QString& sSQL,
                                 const QVariantList& arParams, bool fWithKinderReferenz,
                                 bool fWithAnhangMeta);
    void LoadPersonListeWithSQL(TKwBoPersonListe& obListe, const QString& sSQL,
                                const QVariantList& arParams = {});
    void LoadQualiListeWithSQL(TKwBoQualiListe& obListe, const QString& sSQL,
                               const QVariantList& arParams = {});
    // (id, count) rows of a counting statement on the main database.
    QList<QPair<qint32, qint32>> LoadAnzahlProIdWithSQL(const QString& sSQL, const QVariantList& arParams);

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
    std::unique_ptr<TKwThreadProfilBildLoad> m_obThreadProfilBildLoad;

    // Writes the default data a new database lacks. False when another
    // workstation wrote them meanwhile: the lists are out of date then.
    bool CreateDefaults();
    void StartProfilBildThread();
    // The list that holds objects of class T.
    template <class T> auto& Liste();
};

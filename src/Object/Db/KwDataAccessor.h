#pragma once

#include "KwAenderungsstand.h"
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
#include "KwThreadProfilBildLoad.h"

#include <functional>
#include <memory>
#include <vector>

class TKwBoAnhang;

// What Aktualisieren changed in the lists, for the views.
struct TKwAktualisierung
{
    // Too much changed, or the home is not the one loaded (another mark, a
    // counter that went back): the lists are as they were; load everything.
    bool fNeuLaden = false;
    // Rows read from the database.
    qint64 iZeilen = 0;
    // New and changed objects of each list, and objects whose rows show
    // something that changed (a child's name in an entry).
    QList<TOwnBoBasic*> arPersonen;
    QList<TOwnBoBasic*> arJournale;
    QList<TOwnBoBasic*> arQualis;
    QList<TOwnBoBasic*> arGruppen;
    bool fWohngruppen = false;
    bool fEinstellungen = false;
    // Persons whose picture was loaded anew.
    QList<qint32> arBilder;
    // Taken out of the lists (a journal that left the twelve months); freed
    // with this, so the views let go of them first.
    std::vector<std::unique_ptr<TOwnBoBasic>> arWeg;
};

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

    // Takes into the loaded lists what other workstations stored since the
    // lists were loaded or last brought up to date: only the changed rows
    // are read; changed objects are updated in place (whoever holds one
    // keeps a valid object), a journal that is no longer in the twelve
    // months leaves its list. Too many changes (more than iHoechstens rows),
    // a counter that went back or a replaced home change nothing and ask for
    // loading everything; so does a write that was noticed (fBemerkt) but
    // left the counter as it was: a program that does not keep it wrote.
    void Aktualisieren(TKwAktualisierung& obErgebnis, bool fBemerkt, qint64 iHoechstens = 2000);
    // The change number the lists are at (-1: not loaded).
    qint64 GetAenderungsstand() const { return m_obStand.iWert; }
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
    TKwAenderungsstand::TStand m_obStand;

    // After an own write: the lists hold it already; when it was the next
    // number, they are at it now.
    void NachEigenemSpeichern();

    // Writes the default data a new database lacks. False when another
    // workstation wrote them meanwhile: the lists are out of date then.
    bool CreateDefaults();
    void StartProfilBildThread();
    void StartProfilBildThread(QList<TKwThreadProfilBildLoad::TAuftrag> arAuftraege);
    // The list that holds objects of class T.
    template <class T> auto& Liste();
};

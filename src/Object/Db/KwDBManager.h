#pragma once

#include "KwAenderungsstand.h"
#include "KwDBQueries.h"
#include "KwDBTables.h"
#include "KwUebertragungsVermerk.h"
#include "OwnDb.h"
#include "OwnNeueDatei.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QRecursiveMutex>

#include <functional>
#include <memory>
#include <type_traits>

class TKwDataAccessor;

// What other workstations changed since a change number, loaded fresh: each
// list holds only the changed objects (journals whatever their date; the
// caller applies the window).
struct TKwAenderungen
{
    TKwBoPersonListe personen;
    TKwBoJournalListe journale;
    TKwBoQualiListe qualis;
    TKwBoGruppeListe gruppen;
    TKwBoJournalVorlageListe journalVorlagen;
    TKwBoQualiVorlageListe qualiVorlagen;
    TKwBoNotizTitelListe titel;
    TKwBoEinstufungListe einstufungen;
    TKwBoWohngruppeListe wohngruppen;
    TKwBoEulaListe eulas;
    bool fEinstellungen = false;
    // Rows deleted outright: table (as its adapter names it) and key.
    QList<QPair<QString, QString>> arEntfernt;
};

// Owns the connection to the main database and every table adapter; loads
// the lists and writes objects. The attachment databases are attached to the
// main connection only for the piece of work that needs them: a save attaches
// the files it writes before its transaction begins and detaches them after
// it ends, so content and metadata commit together and a save locks nothing
// it does not write.
class TKwDBManager
{
public:
    static TKwDBManager& GetInstance();
    static void DestroyInstance();

    // Opens the main database; creates it only where that is a first start
    // (no file yet). A folder named in the configuration file must exist, an
    // empty or damaged file is refused: nothing is created then. A new home
    // is made under a temporary name, which other workstations do not take
    // for a home, until ErstStartAbschliessen puts it in place; what a first
    // start that was killed left is removed.
    void Initialize();
    // Puts a new home in place once its tables and default data are stored
    // (nothing to do on any other start). False when another workstation's
    // first start put its home there first: the connection is on that one
    // then, and what was loaded from the new one must be loaded again.
    bool ErstStartAbschliessen();
    // Closes the connection; a new home that was never put in place is
    // removed.
    void Finalize();
    bool IsInitialized() const { return m_obDb.IsOpen(); }
    QString GetDatabaseName() const;
    TOwnDbConnection& GetConnection() { return m_obDb; }
    // Serialises the picture thread and the main thread.
    QRecursiveMutex& GetLock() { return m_obLock; }

    // What cannot be saved (a read-only file or folder), one sentence each;
    // empty when everything is writable.
    QStringList GetSchreibschutzWarnungen();

    // Files whose home was moved to a server carry a note of it: every save
    // into them is refused with its text, checked under the write lock, so
    // a workstation that ran on while the home was moved learns it too. The
    // note as last seen (at the start, at each save, when another workstation
    // wrote); none on the server.
    const TKwUebertragungsVermerk& GetUebertragungsVermerk() const { return m_obVermerk; }
    // The System Admin's way back to saving into these files.
    void EntferneUebertragungsVermerk();

    void LoadAll(TKwDataAccessor& boDataAccessor);
    void LoadEinstellungen(TKwBoEinstellungen& obEinstellungen);
    void LoadPersonListe(TKwBoPersonListe& obPersonListe);
    void LoadPersonListeWithSQL(TKwBoPersonListe& obPersonListe, const QString& sSQL,
                                const QVariantList& arParams = {});
    void LoadJournalListe(TKwBoJournalListe& obJournalListe);
    void LoadJournalListeWithSQL(TKwBoJournalListe& obJournalListe, const QString& sSQL,
                                 const QVariantList& arParams, bool fWithKinderReferenz,
                                 bool fWithAnhangMeta);
    void LoadQualiListe(TKwBoQualiListe& obListe) { LoadGesperrt(*m_DbTableQuali, obListe); }
    void LoadQualiListeWithSQL(TKwBoQualiListe& obListe, const QString& sSQL,
                               const QVariantList& arParams = {});
    void LoadQualiVorlageListe(TKwBoQualiVorlageListe& obListe)
    {
        LoadGesperrt(*m_DbTableQualiVorlage, obListe);
    }
    void LoadJournalVorlageListe(TKwBoJournalVorlageListe& obListe)
    {
        LoadGesperrt(*m_DbTableJournalVorlage, obListe);
    }
    void LoadNotizTitelListe(TKwBoNotizTitelListe& obListe) { LoadGesperrt(*m_DbTableNotizTitel, obListe); }
    void LoadEinstufungListe(TKwBoEinstufungListe& obListe) { LoadGesperrt(*m_DbTableEinstufung, obListe); }
    void LoadWohngruppeListe(TKwBoWohngruppeListe& obListe) { LoadGesperrt(*m_DbTableWohngruppe, obListe); }
    void LoadEulaListe(TKwBoEulaListe& obListe) { LoadGesperrt(*m_DbTableEula, obListe); }
    void LoadGruppeListe(TKwBoGruppeListe& obListe);
    // The rows of a counting statement whose first column is an id and whose
    // second a count, in the order the engine returns them; arParams are
    // bound to ?1, ?2, ... (dates as REAL).
    QList<QPair<qint32, qint32>> LoadAnzahlProIdWithSQL(const QString& sSQL, const QVariantList& arParams);
    // The content row iDbId of attachment database iDbNummer; a missing row
    // leaves the object empty with id 0. A missing file is an error: it is
    // never created for reading.
    void LoadAnhang(TKwBoAnhang& boAnhang, qint32 iDbNummer, qint32 iDbId);

    // The size in bytes of the attachment database with that file name (on
    // the server: of its content table), -1 when there is none yet. The
    // settings' size limit starts the next number above it.
    qint64 GetAnhangDbGroesse(const QString& sDbName);

    // Makes sure the attachment database with that file name exists with its
    // table, creating it only when no attachment refers to its number.
    void InitializeAnhang(const QString& sDbName);

    // Each saves the object (and, for a journal, person or group, what
    // belongs to it) as one write: nothing of it is stored unless all is.
    // The objects of the small tables (quali, templates, residential groups,
    // ratings, titles, agreements).
    template <class T> void Save(T* ob) { SaveGesperrt(Tabelle<T>(), ob); }
    // The group, then each membership with the group's id.
    void Save(TKwBoGruppe* ob);
    // The journal row, each child link with the journal's id, and the
    // attachments (metadata and content). New content goes into the
    // attachment database the settings name; where that one is full, into
    // the next, and the settings' new number is stored in the same write.
    void Save(TKwBoJournal* ob, TKwBoEinstellungen& obEinstellungen);
    // The person with its attachments, as the journal.
    void Save(TKwBoPerson* ob, TKwBoEinstellungen& obEinstellungen);
    void SaveGruppePerson(TKwBoGruppePerson* ob) { SaveGesperrt(*m_DbTableGruppePerson, ob); }
    // Writes only the settings that changed since they were loaded or stored.
    void SaveEinstellungen(TKwBoEinstellungen& ob) { SaveGesperrt(*m_DbTableEinstellungen, ob); }

    // The count of wrong passwords per user (on this connection; each call
    // is a read or a write of its own).
    TKwDBTableAnmeldung& GetAnmeldung() { return *m_DbTableAnmeldung; }
    // How new passwords are hashed; tests and benchmarks choose cheaper
    // costs. Checking reads the costs from the stored text.
    const TKwPasswortHasher& GetPasswortHasher() const { return m_obPasswortHasher; }
    void SetPasswortHasher(const TKwPasswortHasher& obHasher);

    // integrity check and re-index; the result is logged.
    QString DbRepair();

    // Number of an attachment database file name ("morvendo_anhang3.abs" -> 3).
    static int AnhangNummerFromName(const QString& sDbName);

    // The change counter as committed now.
    TKwAenderungsstand::TStand LeseAenderungsstand();
    // How many rows carry a change number above iSeit (all tables).
    qint64 ZaehleAenderungen(qint64 iSeit);
    // Loads what changed after iSeit.
    void LadeAenderungen(qint64 iSeit, TKwAenderungen& obZiel);
    // The table name under which deletions of that adapter's rows are traced.
    QString JournalTabelle() const { return m_DbTableJournal->QualifiedName(); }
    // The highest change number the server announced since the last call:
    // 0 none (and always on the files), -1 an announcement without a number
    // (look), kNeuVerbunden when the connection was made anew (announcements
    // may be lost: load everything).
    static constexpr qint64 kNeuVerbunden = -2;
    qint64 TakeAngekuendigteNummer();

    // Whether another workstation committed to the main database since the
    // last call (the first call only takes note). A busy file counts as no
    // news; nothing is asked.
    bool IsVonAnderenGeaendert();

    // Inside the write of a new home's default data: waits until no other
    // workstation writes its own (on the server; the files' write lock does
    // that there), then tells whether the tables named are still empty.
    bool SindLeerFuerErsteinrichtung(const QStringList& arTabellen);

private:
    // Creates or upgrades the main tables on the open connection.
    void InitializeTables();
    TKwDBManager() = default;
    ~TKwDBManager();
    QList<TOwnDBTableBasic*> MainTables() const;
    // One adapter call under the lock, which the picture thread shares.
    template <class TAdapter, class TZiel> void LoadGesperrt(TAdapter& obAdapter, TZiel& obZiel)
    {
        QMutexLocker lock(&m_obLock);
        obAdapter.Load(obZiel);
    }
    // A row another workstation holds longer than the busy time ends the
    // write; the user may let the whole save run again.
    template <class TAdapter, class TOb> void SaveGesperrt(TAdapter& obAdapter, TOb&& ob)
    {
        QMutexLocker lock(&m_obLock);
        TOwnDbWriteKind art = TOwnDbWriteKind::Edit;
        if constexpr (std::is_pointer_v<std::remove_reference_t<TOb>>)
            art = ob && ob->GetDbStatus() == TOwnBoBasic::kDbStatusNeu ? TOwnDbWriteKind::Post
                                                                       : TOwnDbWriteKind::Edit;
        m_obDb.WriteWithLockRetry(art, [&] { obAdapter.Save(ob); });
    }

    struct TAnhangArbeit;
    struct TAnhangPlan;
    class TAnhangAnbindung;
    // The adapter of the small table that stores objects of class T.
    template <class T> auto& Tabelle();
    // Plans, attaches, writes (the owner first) and commits; then removes old
    // contents that did not fit into the same write.
    void SaveMitAnhaengen(TOwnBoBasic* obOwner, TKwBoAnhangMetaListe& obListe, qint32 iObjektTyp,
                          TKwBoEinstellungen& obEinstellungen, const std::function<void()>& fnOwner);
    // What each attachment of the list takes, and the attachment database
    // that receives new content, decided from the settings passed.
    TAnhangPlan PlanAnhaenge(TKwBoAnhangMetaListe& obListe, const TKwBoEinstellungen& obEinstellungen);
    void WriteAnhang(TAnhangArbeit& obArbeit, qint32 iObjektTyp, qint32 iObjektID,
                     const QList<int>& arAngebunden);
    void DeleteInhalte(const QList<QPair<int, qint32>>& arInhalte);
    bool IsAnhangNummerReferenziert(int iNummer);
    QString AnhangPfad(int iNummer) const;
    // How messages name an attachment database: its file, or its schema on the server.
    QString AnhangName(int iNummer) const;
    QByteArray ReadFileContent(const QString& sPfad);

    // Raises when the files carry the note of a move.
    void PruefeUebertragungsVermerk();

    QRecursiveMutex m_obLock;
    TOwnDbConnection m_obDb;
    // The new home of a first start until it is in place.
    std::unique_ptr<TOwnNeueDatei> m_obNeu;
    TKwUebertragungsVermerk m_obVermerk;
    bool m_fVermerkEntfernen = false;
    qint64 m_iDataVersion = -1;
    // When a server that was away is tried again (expired: at once).
    QDeadlineTimer m_obNaechsterVersuch;
    std::unique_ptr<TKwDBTablePerson> m_DbTablePerson;
    std::unique_ptr<TKwDBTableJournal> m_DbTableJournal;
    std::unique_ptr<TKwDBTableJournalKind> m_DbTableJournalKind;
    std::unique_ptr<TKwDBTableJournalVorlage> m_DbTableJournalVorlage;
    std::unique_ptr<TKwDBTableAnhangMeta> m_DbTableAnhangMeta;
    std::unique_ptr<TKwDBTableNotizTitel> m_DbTableNotizTitel;
    std::unique_ptr<TKwDBTableQuali> m_DbTableQuali;
    std::unique_ptr<TKwDBTableQualiVorlage> m_DbTableQualiVorlage;
    std::unique_ptr<TKwDBTableGruppe> m_DbTableGruppe;
    std::unique_ptr<TKwDBTableGruppePerson> m_DbTableGruppePerson;
    std::unique_ptr<TKwDBQueryJournal> m_DbQueryJournal;
    std::unique_ptr<TKwDBQueryQuali> m_DbQueryQuali;
    std::unique_ptr<TKwDBQueryPerson> m_DbQueryPerson;
    std::unique_ptr<TKwDBTableEinstufung> m_DbTableEinstufung;
    std::unique_ptr<TKwDBTableWohngruppe> m_DbTableWohngruppe;
    std::unique_ptr<TKwDBTableEinstellungen> m_DbTableEinstellungen;
    std::unique_ptr<TKwDBTableEula> m_DbTableEula;
    std::unique_ptr<TKwDBTableAnmeldung> m_DbTableAnmeldung;
    TKwPasswortHasher m_obPasswortHasher;
};

template <class T> auto& TKwDBManager::Tabelle()
{
    if constexpr (std::is_same_v<T, TKwBoQuali>)
        return *m_DbTableQuali;
    else if constexpr (std::is_same_v<T, TKwBoQualiVorlage>)
        return *m_DbTableQualiVorlage;
    else if constexpr (std::is_same_v<T, TKwBoJournalVorlage>)
        return *m_DbTableJournalVorlage;
    else if constexpr (std::is_same_v<T, TKwBoWohngruppe>)
        return *m_DbTableWohngruppe;
    else if constexpr (std::is_same_v<T, TKwBoEinstufung>)
        return *m_DbTableEinstufung;
    else if constexpr (std::is_same_v<T, TKwBoEula>)
        return *m_DbTableEula;
    else if constexpr (std::is_same_v<T, TKwBoNotizTitel>)
        return *m_DbTableNotizTitel;
    else
        static_assert(sizeof(T) == 0, "no small table stores this class");
}

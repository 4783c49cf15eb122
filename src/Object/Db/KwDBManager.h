#pragma once

#include "KwDBQueries.h"
#include "KwDBTables.h"
#include "OwnDb.h"

#include <QRecursiveMutex>

#include <map>
#include <memory>

class TKwDataAccessor;

// Owns the connection to the main database and, attached to it, the
// attachment databases in use; creates and upgrades every table, loads the
// lists and writes objects. The attachment databases are attached to the
// main connection so that content and metadata commit together.
class TKwDBManager
{
public:
    static TKwDBManager& GetInstance();
    static void DestroyInstance();

    void Initialize();
    void Finalize();
    bool IsInitialized() const { return m_obDb.IsOpen(); }
    QString GetDatabaseName() const;
    TOwnDbConnection& GetConnection() { return m_obDb; }
    // Serialises the picture thread and the main thread.
    QRecursiveMutex& GetLock() { return m_obLock; }

    void LoadAll(TKwDataAccessor& boDataAccessor);
    void LoadEinstellungen(TKwBoEinstellungen& obEinstellungen);
    void LoadPersonListe(TKwBoPersonListe& obPersonListe);
    void LoadPersonListeWithSQL(TKwBoPersonListe& obPersonListe, const QString& sSQL,
                                const QVariantList& arParams = {});
    void LoadJournalListe(TKwBoJournalListe& obJournalListe);
    void LoadJournalListeWithSQL(TKwBoJournalListe& obJournalListe, const QString& sSQL,
                                 const QVariantList& arParams, bool fWithKinderReferenz,
                                 bool fWithAnhangMeta);
    void LoadQualiListe(TKwBoQualiListe& obListe);
    void LoadQualiListeWithSQL(TKwBoQualiListe& obListe, const QString& sSQL,
                               const QVariantList& arParams = {});
    void LoadQualiVorlageListe(TKwBoQualiVorlageListe& obListe);
    void LoadJournalVorlageListe(TKwBoJournalVorlageListe& obListe);
    void LoadNotizTitelListe(TKwBoNotizTitelListe& obListe);
    void LoadEinstufungListe(TKwBoEinstufungListe& obListe);
    void LoadWohngruppeListe(TKwBoWohngruppeListe& obListe);
    void LoadEulaListe(TKwBoEulaListe& obListe);
    void LoadGruppeListe(TKwBoGruppeListe& obListe);
    void LoadAnhang(TKwBoAnhang& boAnhang, qint32 iDbNummer, qint32 iDbId);

    // Makes the attachment database with that file name reachable.
    void InitializeAnhang(const QString& sDbName);

    void SavePerson(TKwBoPerson* ob);
    void SaveQuali(TKwBoQuali* ob);
    void SaveQualiVorlage(TKwBoQualiVorlage* ob);
    void SaveJournalVorlage(TKwBoJournalVorlage* ob);
    void SaveWohngruppe(TKwBoWohngruppe* ob);
    void SaveEinstellungen(const TKwBoEinstellungen& ob);
    void SaveEinstufung(TKwBoEinstufung* ob);
    void SaveEula(TKwBoEula* ob);
    void SaveGruppe(TKwBoGruppe* ob);
    void SaveGruppePerson(TKwBoGruppePerson* ob);
    void SaveNotizTitel(TKwBoNotizTitel* ob);
    // The journal row, then each child link with the journal's id.
    void SaveJournal(TKwBoJournal* ob);
    // Stores, replaces or removes an attachment's content by the metadata's
    // status; sDbName receives new content.
    void SaveAnhang(TKwBoAnhangMeta* obAnhangMeta, const QString& sDbName);

    // integrity check and re-index; the result is logged.
    QString DbRepair();

    // Number of an attachment database file name ("morvendo_anhang3.abs" -> 3).
    static int AnhangNummerFromName(const QString& sDbName);

private:
    TKwDBManager() = default;
    ~TKwDBManager();
    struct TAnhangDb
    {
        std::unique_ptr<TKwDBTableAnhang> table;
        std::unique_ptr<TKwDBQueryAnhang> query;
    };
    TAnhangDb& AnhangDb(const QString& sDbName);
    QList<TOwnDBTableBasic*> MainTables() const;
    void ReadFileContent(const QString& sPfad, TKwBoAnhang& boAnhang);
    QString StoreNewContent(TKwBoAnhangMeta* obMeta, const QString& sDbName);

    QRecursiveMutex m_obLock;
    TOwnDbConnection m_obDb;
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
    std::map<QString, TAnhangDb> m_arAnhang; // by file name
};

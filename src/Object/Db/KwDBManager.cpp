#include "KwDBManager.h"

#include "KwAnhangManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwServerHeim.h"
#include "OwnDbKeyCache.h"
#include "OwnLogger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {
TKwDBManager* g_instance = nullptr;

QString Leer(const QString& sName)
{
    return QStringLiteral("Die Anhang-Datenbank \"%1\" ist leer und damit beschädigt. Bitte stellen Sie sie "
                          "aus der Datensicherung wieder her.")
        .arg(sName);
}

QString NichtGefunden(const QString& sName)
{
    return QStringLiteral("Die Anhang-Datenbank \"%1\" wurde nicht gefunden. Sie enthält gespeicherte "
                          "Anhänge; bitte stellen Sie sie aus der Datensicherung wieder her.")
        .arg(sName);
}

// The engine attaches ten files at most; one place stays free.
constexpr int kMaxAngebunden = 9;

QString AnhangSchema(int iNummer)
{
    return QStringLiteral("anhang%1").arg(iNummer);
}

void LogZeit(const QString& sText, TOwnLogLevel eLevel = TOwnLogLevel::debug)
{
    TOwnLogger::GetLogger(QStringLiteral("Zeitmessung")).Log(sText, eLevel);
}

void LogAnhang(const QString& sText, TOwnLogLevel eLevel = TOwnLogLevel::info)
{
    TOwnLogger::GetLogger(QStringLiteral("Anhang")).Log(sText, eLevel);
}

TOwnDbWriteKind WriteKindOf(const TOwnBoBasic* ob)
{
    return ob && ob->GetDbStatus() == TOwnBoBasic::kDbStatusNeu ? TOwnDbWriteKind::Post
                                                                : TOwnDbWriteKind::Edit;
}

// Names the attachment file in the messages of what runs meanwhile.
class TFileContext
{
public:
    TFileContext(TOwnDbConnection& obDb, const QString& sPath)
        : m_obDb(obDb), m_sBefore(obDb.SetFileContext(sPath))
    {
    }
    ~TFileContext() { m_obDb.SetFileContext(m_sBefore); }

private:
    TOwnDbConnection& m_obDb;
    QString m_sBefore;
};
} // namespace

// One attachment of a save and what it takes.
struct TKwDBManager::TAnhangArbeit
{
    enum TArt
    {
        Neu,
        Ersetzt,
        Geloescht
    };
    TKwBoAnhangMeta* obMeta = nullptr;
    TArt eArt = Neu;
    int iZiel = 0;     // database receiving the new content
    int iAlt = 0;      // database holding the old content
    qint32 iAltId = 0; // its row there
    QString sQuelle;   // the file read, for the log
    qint64 iMs = 0;
};

// The attachments of one save and where their new content goes.
struct TKwDBManager::TAnhangPlan
{
    QList<TAnhangArbeit> arArbeiten;
    int iZiel = 0;         // the database receiving new content (0: none is written)
    bool fWechsel = false; // the save starts it: its number is stored in the same write
};

// Attaches attachment databases for one piece of work and detaches them when
// it ends, so that no later write locks them.
class TKwDBManager::TAnhangAnbindung
{
public:
    explicit TAnhangAnbindung(TKwDBManager& obManager) : m_obManager(obManager) {}
    ~TAnhangAnbindung()
    {
        try {
            DetachAll();
        } catch (...) {
            // The work is done or undone; a file left attached goes at the next close.
        }
    }
    TAnhangAnbindung(const TAnhangAnbindung&) = delete;
    TAnhangAnbindung& operator=(const TAnhangAnbindung&) = delete;

    // An attachment database (a file; a schema on the server) is created
    // only where fNeuErlaubt and no attachment refers to its number, and
    // then complete with its table before any other workstation can see it.
    // A missing or empty one that attachments refer to is an error naming
    // it. With fOptional one that is missing or empty is skipped (false):
    // it holds no content.
    bool Attach(int iNummer, bool fNeuErlaubt, bool fOptional = false)
    {
        if (m_arNummern.contains(iNummer))
            return true;
        TOwnDbConnection& db = m_obManager.m_obDb;
        const QString pfad = m_obManager.AnhangPfad(iNummer);
        const QString schema = AnhangSchema(iNummer);
        const QString name = db.AttachmentName(pfad, schema);
        const QString key = TKwInstallation::GetInstance().GetDatenbankPasswort();
        const TOwnDbAttachState zustand = db.AttachState(pfad, schema);
        if (zustand != TOwnDbAttachState::Present) {
            if (fOptional)
                return false;
            if (!fNeuErlaubt || m_obManager.IsAnhangNummerReferenziert(iNummer))
                throw EOwnException(zustand == TOwnDbAttachState::Empty ? Leer(name) : NichtGefunden(name));
            // The daily role on a server may not create schemas.
            if (!TKwServerHeim::DarfSchemasAnlegen(db))
                throw EOwnException(TKwServerHeim::AnpassungText(
                    db.GetPath(), QStringLiteral("das Anhang-Schema \"%1\" fehlt").arg(schema)));
            db.CreateAttachment(
                pfad, schema, key,
                [](TOwnDbConnection& obDb, const QString& sSchema) {
                    TKwDBTableAnhang(obDb, sSchema).Initialize();
                },
                [this, iNummer] { return !m_obManager.IsAnhangNummerReferenziert(iNummer); });
            // An empty one is kept where something came to refer to it.
            if (db.AttachState(pfad, schema) == TOwnDbAttachState::Empty)
                throw EOwnException(Leer(name));
        }
        if (db.IsSchemaAttached(schema))
            db.Detach(schema);
        try {
            db.Attach(pfad, schema, key);
        } catch (const EOwnDbError&) {
            // Gone since it was looked at: as if it had been missing then.
            if (db.AttachState(pfad, schema) == TOwnDbAttachState::Missing) {
                if (fOptional)
                    return false;
                throw EOwnException(NichtGefunden(name));
            }
            throw;
        }
        m_arNummern.append(iNummer);
        TFileContext context(db, name);
        if (!db.TableExists(QStringLiteral("Anhang"), schema))
            TKwDBTableAnhang(db, schema).Initialize();
        return true;
    }
    bool IsAttached(int iNummer) const { return m_arNummern.contains(iNummer); }
    qsizetype Count() const { return m_arNummern.size(); }
    void DetachAll()
    {
        while (!m_arNummern.isEmpty()) {
            const int nummer = m_arNummern.takeLast();
            m_obManager.m_obDb.Detach(AnhangSchema(nummer));
        }
    }

private:
    TKwDBManager& m_obManager;
    QList<int> m_arNummern;
};

TKwDBManager& TKwDBManager::GetInstance()
{
    if (!g_instance)
        g_instance = new TKwDBManager();
    return *g_instance;
}

void TKwDBManager::DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TKwDBManager::~TKwDBManager()
{
    m_obDb.Close();
    m_obNeu.reset();
}

QString TKwDBManager::GetDatabaseName() const
{
    return TKwHelper::GetApplName();
}

int TKwDBManager::AnhangNummerFromName(const QString& sDbName)
{
    static const QRegularExpression number(QStringLiteral("(\\d+)(\\.abs)?$"));
    const QRegularExpressionMatch m = number.match(sDbName);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

qint64 TKwDBManager::GetAnhangDbGroesse(const QString& sDbName)
{
    if (!m_obDb.IsServer())
        return TKwAnhangManager::GetFileSize(TKwHelper::GetDBPfad() + sDbName);
    QMutexLocker lock(&m_obLock);
    // A role that may not create schemas (the daily role of a home whose
    // owner is another) keeps filling the attachment schema it has: the
    // server has no files that must stay small.
    if (!TKwServerHeim::DarfSchemasAnlegen(m_obDb))
        return -1;
    const QString schema = AnhangSchema(AnhangNummerFromName(sDbName));
    TOwnDbStatement stmt(m_obDb, QStringLiteral("SELECT pg_total_relation_size(to_regclass(?1))"));
    stmt.Bind(1, schema + QStringLiteral(".anhang"));
    if (!stmt.Step() || stmt.IsNull(0))
        return -1;
    const qint64 groesse = stmt.Int(0);
    // One that holds nothing yet (the first, made with the home) counts as
    // not there: an empty table has a size of its own.
    TOwnDbStatement leer(m_obDb, QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\".anhang);").arg(schema));
    return leer.Step() && leer.Int(0) != 0 ? groesse : -1;
}

QString TKwDBManager::AnhangPfad(int iNummer) const
{
    return TKwHelper::GetDBPfad() + TKwHelper::GetDatabaseAnhangNameSpez(iNummer, true);
}

QString TKwDBManager::AnhangName(int iNummer) const
{
    return m_obDb.AttachmentName(AnhangPfad(iNummer), AnhangSchema(iNummer));
}

QList<TOwnDBTableBasic*> TKwDBManager::MainTables() const
{
    return {m_DbTablePerson.get(),         m_DbTableJournal.get(),      m_DbTableJournalKind.get(),
            m_DbTableJournalVorlage.get(), m_DbTableAnhangMeta.get(),   m_DbTableNotizTitel.get(),
            m_DbTableQuali.get(),          m_DbTableQualiVorlage.get(), m_DbTableGruppe.get(),
            m_DbTableGruppePerson.get(),   m_DbTableEinstufung.get(),   m_DbTableWohngruppe.get(),
            m_DbTableEinstellungen.get(),  m_DbTableEula.get(),         m_DbTableAnmeldung.get()};
}

void TKwDBManager::Initialize()
{
    QMutexLocker lock(&m_obLock);
    m_obDb.Close();
    m_obNeu.reset();
    m_obDb.SetWriteCheck({});
    m_obVermerk = TKwUebertragungsVermerk();
    if (TKwInstallation::GetInstance().IsServerDatenbank()) {
        // A server that cannot be used raises before anything is created.
        m_obDb.OpenServer(TKwInstallation::GetInstance().GetServerDatenbank());
        try {
            // One workstation at a time creates or upgrades the home; the
            // others wait and then find it done. A database that is not a
            // home is refused before anything is changed, and so is an
            // upgrade that the connected role may not make.
            TKwServerHeim heim(m_obDb);
            const QList<TKwServerHeim::TTabelle> tabellen = TKwServerHeim::ProgrammTabellen();
            const bool neu = heim.Pruefen(tabellen);
            heim.PruefeAnpassungErlaubt(tabellen);
            InitializeTables();
            // The attachment schema that new attachments go to comes with
            // the home and is made again by a role that may create schemas
            // (the owner) where it is missing: the daily role cannot.
            if (neu || TKwServerHeim::DarfSchemasAnlegen(m_obDb)) {
                const int nummer = neu ? 1 : TKwServerHeim::AktuelleAnhangNummer(m_obDb);
                if (m_obDb.AttachState(AnhangPfad(nummer), AnhangSchema(nummer)) !=
                        TOwnDbAttachState::Present &&
                    !IsAnhangNummerReferenziert(nummer))
                    TAnhangAnbindung(*this).Attach(nummer, true);
            }
        } catch (...) {
            m_obDb.Close();
            throw;
        }
        return;
    }
    const QString pfad = TKwHelper::GetDBPfad();
    if (!QFileInfo(pfad).isDir()) {
        // A folder the configuration names is where the home's data are: if
        // it is not there (a network drive not connected), a new, empty home
        // in its place would take the entries nobody else sees.
        if (!TKwHelper::GetDBPfadKonfiguriert().isEmpty())
            throw EOwnException(
                QStringLiteral("Der Datenbankordner \"%1\" wurde nicht gefunden. Er ist in der "
                               "Konfigurationsdatei \"%2\" angegeben. Ist das Netzlaufwerk "
                               "verbunden? morvendo wird beendet, ohne etwas anzulegen.")
                    .arg(pfad, TKwHelper::GetConfigFileName()));
        if (!QDir().mkpath(pfad))
            throw EOwnException(
                QStringLiteral("Der Datenbankordner \"%1\" kann nicht angelegt werden.").arg(pfad));
    }
    const QString datei = TKwHelper::GetDBFileName();
    // A first start that was killed left its new home under a temporary
    // name, a save its new attachment database; what another workstation
    // is making right now stays.
    TOwnNeueDatei::RaeumeAuf(datei);
    TOwnNeueDatei::RaeumeAuf(pfad + TKwHelper::GetDatabaseAnhangBasicName() + QStringLiteral("*.abs"));
    const QFileInfo info(datei);
    // Only a missing file is a first start; anything else that is there is
    // the home's data, however it looks.
    if (info.exists() && (!info.isFile() || info.size() == 0))
        throw EOwnDbError(QStringLiteral("Die Datenbank \"%1\" ist leer oder beschädigt. Sie wird nicht "
                                         "überschrieben; bitte stellen Sie die Datei aus der Datensicherung "
                                         "wieder her.")
                              .arg(datei),
                          0);
    const QString passwort = TKwInstallation::GetInstance().GetDatenbankPasswort();
    if (info.exists()) {
        m_obDb.Open(datei, passwort, false);
    } else {
        // Its key comes with a salt of its own, so opening it again under
        // its final name costs no second derivation.
        m_obNeu = std::make_unique<TOwnNeueDatei>(datei);
        m_obDb.Open(m_obNeu->Pfad(), TOwnDbKeyCache::RawKeyForNewFile(passwort), true);
    }
    InitializeTables();
    m_obVermerk = TKwUebertragungsVermerk::Lesen(m_obDb);
    m_obDb.SetWriteCheck([this] { PruefeUebertragungsVermerk(); });
}

void TKwDBManager::PruefeUebertragungsVermerk()
{
    if (m_fVermerkEntfernen)
        return;
    m_obVermerk = TKwUebertragungsVermerk::Lesen(m_obDb);
    if (m_obVermerk.IsGesetzt())
        throw EOwnException(m_obVermerk.SpeichernText());
}

void TKwDBManager::EntferneUebertragungsVermerk()
{
    QMutexLocker lock(&m_obLock);
    if (m_obDb.IsServer())
        return;
    const TKwUebertragungsVermerk vorher = TKwUebertragungsVermerk::Lesen(m_obDb);
    m_fVermerkEntfernen = true;
    try {
        TOwnDbTransaction tx(m_obDb, TOwnDbWriteKind::Delete);
        TKwUebertragungsVermerk::Entfernen(m_obDb);
        tx.Commit();
    } catch (...) {
        m_fVermerkEntfernen = false;
        throw;
    }
    m_fVermerkEntfernen = false;
    m_obVermerk = TKwUebertragungsVermerk();
    if (vorher.IsGesetzt())
        TOwnLogger::GetLogger(QStringLiteral("Datenbank"))
            .Log(QStringLiteral("Vermerk entfernt: %1 In \"%2\" wird wieder gespeichert.")
                     .arg(vorher.Text(), m_obDb.GetPath()),
                 TOwnLogLevel::info);
}

bool TKwDBManager::ErstStartAbschliessen()
{
    QMutexLocker lock(&m_obLock);
    if (!m_obNeu)
        return true;
    // Closed first: the engine names its journal after the file.
    const std::unique_ptr<TOwnNeueDatei> neu = std::move(m_obNeu);
    m_obDb.Close();
    m_iDataVersion = -1;
    const bool eingesetzt = neu->Einsetzen();
    m_obDb.Open(TKwHelper::GetDBFileName(), TKwInstallation::GetInstance().GetDatenbankPasswort(), false);
    if (!eingesetzt)
        InitializeTables();
    return eingesetzt;
}

void TKwDBManager::InitializeTables()
{
    auto init = [](auto& adapter) { adapter->Initialize(); };
    m_DbTablePerson = std::make_unique<TKwDBTablePerson>(m_obDb);
    init(m_DbTablePerson);
    m_DbTableJournal = std::make_unique<TKwDBTableJournal>(m_obDb);
    init(m_DbTableJournal);
    m_DbTableJournalKind = std::make_unique<TKwDBTableJournalKind>(m_obDb);
    init(m_DbTableJournalKind);
    m_DbTableJournalVorlage = std::make_unique<TKwDBTableJournalVorlage>(m_obDb);
    init(m_DbTableJournalVorlage);
    m_DbTableAnhangMeta = std::make_unique<TKwDBTableAnhangMeta>(m_obDb);
    init(m_DbTableAnhangMeta);
    m_DbTableNotizTitel = std::make_unique<TKwDBTableNotizTitel>(m_obDb);
    init(m_DbTableNotizTitel);
    m_DbTableQuali = std::make_unique<TKwDBTableQuali>(m_obDb);
    init(m_DbTableQuali);
    m_DbTableQualiVorlage = std::make_unique<TKwDBTableQualiVorlage>(m_obDb);
    init(m_DbTableQualiVorlage);
    m_DbTableGruppe = std::make_unique<TKwDBTableGruppe>(m_obDb);
    init(m_DbTableGruppe);
    m_DbTableGruppePerson = std::make_unique<TKwDBTableGruppePerson>(m_obDb);
    init(m_DbTableGruppePerson);
    m_DbQueryJournal = std::make_unique<TKwDBQueryJournal>(m_obDb, *m_DbTableJournal, *m_DbTableJournalKind,
                                                           *m_DbTableAnhangMeta);
    m_DbQueryQuali = std::make_unique<TKwDBQueryQuali>(m_obDb, *m_DbTableQuali);
    m_DbQueryPerson = std::make_unique<TKwDBQueryPerson>(m_obDb, *m_DbTablePerson, *m_DbTableAnhangMeta);
    m_DbTableEinstufung = std::make_unique<TKwDBTableEinstufung>(m_obDb);
    init(m_DbTableEinstufung);
    m_DbTableWohngruppe = std::make_unique<TKwDBTableWohngruppe>(m_obDb);
    init(m_DbTableWohngruppe);
    m_DbTableEinstellungen = std::make_unique<TKwDBTableEinstellungen>(m_obDb);
    init(m_DbTableEinstellungen);
    m_DbTableEula = std::make_unique<TKwDBTableEula>(m_obDb);
    init(m_DbTableEula);
    m_DbTableAnmeldung = std::make_unique<TKwDBTableAnmeldung>(m_obDb);
    init(m_DbTableAnmeldung);
    m_DbTablePerson->SetPasswortHasher(m_obPasswortHasher);
    TKwAenderungsstand::Initialize(m_obDb, MainTables());
    m_obDb.SetAenderungsStempel([this](const QList<TOwnDbAenderung>& arAenderungen) {
        return TKwAenderungsstand::Stempeln(m_obDb, arAenderungen);
    });

    bool compact = false;
    for (TOwnDBTableBasic* table : MainTables()) {
        if (table->IsDbRestructed()) {
            compact = true;
            break;
        }
    }
    // The obsolete table goes only on a start that changed nothing else.
    if (!compact && m_obDb.TableExists(QStringLiteral("JournalAnhang"))) {
        m_obDb.Exec(QStringLiteral("DROP TABLE \"JournalAnhang\";"));
        compact = true;
    }
    if (compact) {
        m_obDb.Exec(QStringLiteral("VACUUM;"));
        for (TOwnDBTableBasic* table : MainTables())
            table->Open();
    }
}

void TKwDBManager::Finalize()
{
    QMutexLocker lock(&m_obLock);
    if (!m_obDb.IsOpen())
        return;
    // A start that failed half-way made only some of the adapters.
    for (TOwnDBTableBasic* table : MainTables()) {
        if (table)
            table->Finalize();
    }
    m_obDb.Close();
    m_obNeu.reset();
    m_iDataVersion = -1;
}

QStringList TKwDBManager::GetSchreibschutzWarnungen()
{
    QStringList warnungen;
    const QString pfad = TKwHelper::GetDBPfad();
    const QFileInfo ordner(pfad);
    // The engine writes its journal beside the file: the folder must take it.
    if (ordner.isDir() && !ordner.isWritable())
        warnungen.append(QStringLiteral("Der Datenbankordner \"%1\" ist schreibgeschützt: Änderungen können "
                                        "nicht gespeichert werden.")
                             .arg(pfad));
    const QFileInfo datei(TKwHelper::GetDBFileName());
    if (datei.exists() && !datei.isWritable())
        warnungen.append(QStringLiteral("Die Datenbank \"%1\" ist schreibgeschützt: Änderungen können nicht "
                                        "gespeichert werden.")
                             .arg(datei.absoluteFilePath()));
    const QString muster = TKwHelper::GetDatabaseAnhangBasicName() + QStringLiteral("*.abs");
    for (const QFileInfo& anhang : QDir(pfad).entryInfoList({muster}, QDir::Files, QDir::Name)) {
        if (!anhang.isWritable())
            warnungen.append(QStringLiteral("Die Anhang-Datenbank \"%1\" ist schreibgeschützt: Anhänge darin "
                                            "können nicht geändert oder gelöscht werden.")
                                 .arg(anhang.absoluteFilePath()));
    }
    return warnungen;
}

void TKwDBManager::LoadAll(TKwDataAccessor& boDataAccessor)
{
    QMutexLocker lock(&m_obLock);
    QElapsedTimer total;
    total.start();
    LoadEinstellungen(boDataAccessor.GetEinstellungen());

    QElapsedTimer step;
    step.start();
    LoadPersonListe(boDataAccessor.GetPersonListe());
    LogZeit(QStringLiteral("Alle Personen inkl. AnhangMeta laden: %1ms").arg(step.elapsed()));
    LogZeit(QStringLiteral("Alle Personen (total) laden: %1ms").arg(total.elapsed()));

    step.restart();
    LoadJournalListe(boDataAccessor.GetJournalListe());
    LogZeit(
        QStringLiteral("Alle Journals inkl. Kinder-Referenz und AnhangMeta laden: %1ms").arg(step.elapsed()));

    LoadJournalVorlageListe(boDataAccessor.GetJournalVorlageListe());
    LoadNotizTitelListe(boDataAccessor.GetNotizTitelListe());
    LoadQualiListe(boDataAccessor.GetQualiListe());
    LoadQualiVorlageListe(boDataAccessor.GetQualiVorlageListe());
    LoadGruppeListe(boDataAccessor.GetGruppeListe());
    LoadEinstufungListe(boDataAccessor.GetEinstufungListe());
    LoadWohngruppeListe(boDataAccessor.GetWohngruppeListe());
    LoadEulaListe(boDataAccessor.GetEulaListe());
    LogZeit(QStringLiteral("Das Laden der ganzen Datenbank benötigte %1ms").arg(total.elapsed()),
            TOwnLogLevel::info);
}

void TKwDBManager::LoadEinstellungen(TKwBoEinstellungen& obEinstellungen)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableEinstellungen->Load(obEinstellungen);
    // A number that cannot be used points at the newest database in use,
    // not at the first one, which may long be full.
    if (obEinstellungen.IsAnhangDbNummerUngueltig()) {
        TOwnDbStatement stmt(m_obDb, QStringLiteral("SELECT max(FK_DbNummer) FROM AnhangMeta;"));
        if (stmt.Step() && stmt.Int(0) > 0)
            obEinstellungen.SetAnhangDbNummer(static_cast<qint32>(stmt.Int(0)));
    }
    TKwHelper::SetLoggerConfig(obEinstellungen);
    for (const QString& warnung : obEinstellungen.TakeWarnings())
        TOwnLogger::GetLogger(QStringLiteral("Einstellungen")).Log(warnung, TOwnLogLevel::error);
}

void TKwDBManager::LoadPersonListe(TKwBoPersonListe& obPersonListe)
{
    QMutexLocker lock(&m_obLock);
    m_DbQueryPerson->Load(obPersonListe, m_DbQueryPerson->StartSql(), {}, true);
}

void TKwDBManager::LoadPersonListeWithSQL(TKwBoPersonListe& obPersonListe, const QString& sSQL,
                                          const QVariantList& arParams)
{
    QMutexLocker lock(&m_obLock);
    m_DbQueryPerson->Load(obPersonListe, sSQL, arParams, false);
}

void TKwDBManager::LoadJournalListe(TKwBoJournalListe& obJournalListe)
{
    QMutexLocker lock(&m_obLock);
    TDateTime von = 0;
    TDateTime bis = 0;
    TKwHelper::ConvertDatumIdsToVonBis(7, von, bis);
    // Recording dates carry no time of day, so both end days are included.
    m_DbQueryJournal->Load(obJournalListe, m_DbQueryJournal->StartSql(), {von, bis}, true, true);
}

void TKwDBManager::LoadJournalListeWithSQL(TKwBoJournalListe& obJournalListe, const QString& sSQL,
                                           const QVariantList& arParams, bool fWithKinderReferenz,
                                           bool fWithAnhangMeta)
{
    QMutexLocker lock(&m_obLock);
    m_DbQueryJournal->Load(obJournalListe, sSQL, arParams, fWithKinderReferenz, fWithAnhangMeta);
}

void TKwDBManager::LoadQualiListeWithSQL(TKwBoQualiListe& obListe, const QString& sSQL,
                                         const QVariantList& arParams)
{
    QMutexLocker lock(&m_obLock);
    m_DbQueryQuali->Load(obListe, sSQL, arParams);
}

void TKwDBManager::LoadGruppeListe(TKwBoGruppeListe& obListe)
{
    QMutexLocker lock(&m_obLock);
    m_DbTableGruppe->Load(obListe);
    for (TKwBoGruppe* gruppe : obListe)
        m_DbTableGruppePerson->LoadGruppe(gruppe->GetID(), gruppe->GetGruppePersonListe());
}

QList<QPair<qint32, qint32>> TKwDBManager::LoadAnzahlProIdWithSQL(const QString& sSQL,
                                                                  const QVariantList& arParams)
{
    QMutexLocker lock(&m_obLock);
    TOwnDbStatement stmt(m_obDb, sSQL);
    stmt.BindAll(arParams);
    QList<QPair<qint32, qint32>> rows;
    while (stmt.Step())
        rows.append({static_cast<qint32>(stmt.Int(0)), static_cast<qint32>(stmt.Int(1))});
    return rows;
}

bool TKwDBManager::IsVonAnderenGeaendert()
{
    QMutexLocker lock(&m_obLock);
    if (!m_obDb.IsOpen())
        return false;
    if (TOwnDbServerConnection* server = m_obDb.Server()) {
        // The server announces every committed write; a file has no such
        // announcement and is polled for its data version below. A
        // connection that broke off is made anew here too, so that other
        // workstations' writes appear again without waiting for a save;
        // a server that is still away is tried again after a while, not at
        // every look.
        bool geaendert = server->TakeForeignChanges();
        if (server->IsVerbindungWeg() && m_obDb.TransactionDepth() == 0) {
            if (!m_obNaechsterVersuch.hasExpired())
                return geaendert;
            try {
                m_obDb.Reconnect();
                m_obNaechsterVersuch = QDeadlineTimer();
                TOwnLogger::GetLogger(QStringLiteral("Datenbank"))
                    .Log(QStringLiteral("Verbindung zum Server \"%1\" wiederhergestellt.")
                             .arg(m_obDb.GetPath()),
                         TOwnLogLevel::info);
            } catch (const std::exception& e) {
                m_obNaechsterVersuch = QDeadlineTimer(30000);
                TOwnLogger::GetLogger(QStringLiteral("Datenbank"))
                    .Log(QString::fromUtf8(e.what()), TOwnLogLevel::error);
                return geaendert;
            }
        }
        // After a new connection the lists are loaded once: announcements
        // may have been missed meanwhile.
        return server->TakeForeignChanges() || geaendert;
    }
    qint64 version = m_iDataVersion;
    try {
        const TOwnDbQuietScope quiet;
        TOwnDbStatement stmt(m_obDb, QStringLiteral("PRAGMA data_version;"));
        if (stmt.Step())
            version = stmt.Int(0);
    } catch (const std::exception&) {
        return false;
    }
    const bool geaendert = m_iDataVersion >= 0 && version != m_iDataVersion;
    m_iDataVersion = version;
    if (geaendert) {
        // The write may have been a move's note.
        try {
            const TOwnDbQuietScope quiet;
            m_obVermerk = TKwUebertragungsVermerk::Lesen(m_obDb);
        } catch (const std::exception&) {
            // Seen at the next save.
        }
    }
    return geaendert;
}

TKwAenderungsstand::TStand TKwDBManager::LeseAenderungsstand()
{
    QMutexLocker lock(&m_obLock);
    return TKwAenderungsstand::Lesen(m_obDb);
}

qint64 TKwDBManager::ZaehleAenderungen(qint64 iSeit)
{
    QMutexLocker lock(&m_obLock);
    QStringList teile;
    for (const TOwnDBTableBasic* tabelle : MainTables())
        if (tabelle->HasAenderung())
            teile.append(QStringLiteral("(SELECT count(*) FROM %1 WHERE \"Aenderung\" > ?1)")
                             .arg(tabelle->QualifiedName()));
    teile.append(QStringLiteral("(SELECT count(*) FROM \"main\".\"Entfernt\" WHERE \"Aenderung\" > ?1)"));
    TOwnDbStatement stmt(m_obDb, QStringLiteral("SELECT %1;").arg(teile.join(QStringLiteral(" + "))));
    stmt.Bind(1, iSeit);
    return stmt.Step() ? stmt.Int(0) : 0;
}

void TKwDBManager::LadeAenderungen(qint64 iSeit, TKwAenderungen& obZiel)
{
    QMutexLocker lock(&m_obLock);
    const QVariantList seit{iSeit};
    const QString geaendert = QStringLiteral("\"Aenderung\" > ?1");
    m_DbQueryPerson->Load(obZiel.personen, TKwDBQueryPerson::AenderungSql(m_obDb), seit, true);
    m_DbQueryJournal->Load(obZiel.journale, TKwDBQueryJournal::AenderungSql(m_obDb), seit, true, true);
    m_DbTableQuali->Load(obZiel.qualis, geaendert, seit);
    m_DbTableJournalVorlage->Load(obZiel.journalVorlagen, geaendert, seit);
    m_DbTableQualiVorlage->Load(obZiel.qualiVorlagen, geaendert, seit);
    m_DbTableNotizTitel->Load(obZiel.titel, geaendert, seit);
    m_DbTableEinstufung->Load(obZiel.einstufungen, geaendert, seit);
    m_DbTableWohngruppe->Load(obZiel.wohngruppen, geaendert, seit);
    m_DbTableEula->Load(obZiel.eulas, geaendert, seit);
    // A group changed with its own row or with a membership.
    m_DbTableGruppe->Load(obZiel.gruppen,
                          QStringLiteral("ID IN (SELECT ID FROM Gruppe WHERE Aenderung > ?1 UNION SELECT "
                                         "FK_GruppeID FROM GruppePerson WHERE Aenderung > ?1)"),
                          seit);
    for (TKwBoGruppe* gruppe : obZiel.gruppen)
        m_DbTableGruppePerson->LoadGruppe(gruppe->GetID(), gruppe->GetGruppePersonListe());
    TOwnDbStatement einstellungen(m_obDb,
                                  QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE \"Aenderung\" > ?1);")
                                      .arg(m_DbTableEinstellungen->QualifiedName()));
    einstellungen.Bind(1, iSeit);
    obZiel.arEntfernt = TKwAenderungsstand::Entfernt(m_obDb, iSeit);
    obZiel.fEinstellungen = einstellungen.Step() && einstellungen.Int(0) != 0;
    for (const auto& entfernt : std::as_const(obZiel.arEntfernt))
        obZiel.fEinstellungen =
            obZiel.fEinstellungen || entfernt.first == m_DbTableEinstellungen->QualifiedName();
}

qint64 TKwDBManager::TakeAngekuendigteNummer()
{
    QMutexLocker lock(&m_obLock);
    TOwnDbServerConnection* server = m_obDb.IsOpen() ? m_obDb.Server() : nullptr;
    return server ? server->TakeAngekuendigteNummer() : 0;
}

bool TKwDBManager::SindLeerFuerErsteinrichtung(const QStringList& arTabellen)
{
    QMutexLocker lock(&m_obLock);
    TKwServerHeim::SperreInTransaktion(m_obDb);
    for (const QString& tabelle : arTabellen) {
        TOwnDbStatement stmt(m_obDb, QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\");").arg(tabelle));
        if (stmt.Step() && stmt.Int(0) != 0)
            return false;
    }
    return true;
}

bool TKwDBManager::IsAnhangNummerReferenziert(int iNummer)
{
    TOwnDbStatement stmt(m_obDb,
                         QStringLiteral("SELECT EXISTS (SELECT 1 FROM AnhangMeta WHERE FK_DbNummer = ?1 "
                                        "AND DbStatus <> 3);"));
    stmt.Bind(1, iNummer);
    return stmt.Step() && stmt.Int(0) != 0;
}

void TKwDBManager::InitializeAnhang(const QString& sDbName)
{
    QMutexLocker lock(&m_obLock);
    TAnhangAnbindung anbindung(*this);
    anbindung.Attach(AnhangNummerFromName(sDbName), true);
}

void TKwDBManager::LoadAnhang(TKwBoAnhang& boAnhang, qint32 iDbNummer, qint32 iDbId)
{
    QMutexLocker lock(&m_obLock);
    TAnhangAnbindung anbindung(*this);
    anbindung.Attach(iDbNummer, false);
    const QString schema = AnhangSchema(iDbNummer);
    TFileContext context(m_obDb, AnhangName(iDbNummer));
    TKwDBTableAnhang table(m_obDb, schema);
    TKwDBQueryAnhang(m_obDb, table, schema).Load(boAnhang, iDbId);
}

void TKwDBManager::Save(TKwBoGruppe* ob)
{
    QMutexLocker lock(&m_obLock);
    m_obDb.WriteWithLockRetry(WriteKindOf(ob), [&] {
        TOwnDbTransaction tx(m_obDb, WriteKindOf(ob));
        m_DbTableGruppe->Save(ob);
        for (TKwBoGruppePerson* gp : ob->GetGruppePersonListe()) {
            const qint32 old = gp->GetGruppeID();
            gp->SetGruppeID(ob->GetID());
            m_obDb.AddUndo([gp, old] { gp->SetGruppeID(old); });
            m_DbTableGruppePerson->Save(gp);
        }
        tx.Commit();
    });
}

void TKwDBManager::Save(TKwBoJournal* ob, TKwBoEinstellungen& obEinstellungen)
{
    SaveMitAnhaengen(ob, ob->GetAnhangListe(), TKwBoAnhangMeta::kObjektTypJournal, obEinstellungen,
                     [this, ob] {
                         m_DbTableJournal->Save(ob);
                         for (TKwBoJournalKind* kind : ob->GetJournalKindListe()) {
                             const qint32 old = kind->GetJournalID();
                             kind->SetJournalID(ob->GetID());
                             m_obDb.AddUndo([kind, old] { kind->SetJournalID(old); });
                             m_DbTableJournalKind->Save(kind);
                         }
                     });
}

void TKwDBManager::SetPasswortHasher(const TKwPasswortHasher& obHasher)
{
    QMutexLocker lock(&m_obLock);
    m_obPasswortHasher = obHasher;
    if (m_DbTablePerson)
        m_DbTablePerson->SetPasswortHasher(obHasher);
}

void TKwDBManager::Save(TKwBoPerson* ob, TKwBoEinstellungen& obEinstellungen)
{
    SaveMitAnhaengen(ob, ob->GetAnhangListe(), TKwBoAnhangMeta::kObjektTypPerson, obEinstellungen,
                     [this, ob] { m_DbTablePerson->Save(ob); });
}

TKwDBManager::TAnhangPlan TKwDBManager::PlanAnhaenge(TKwBoAnhangMetaListe& obListe,
                                                     const TKwBoEinstellungen& obEinstellungen)
{
    TAnhangPlan plan;
    bool mitInhalt = false;
    for (TKwBoAnhangMeta* meta : obListe) {
        TAnhangArbeit arbeit;
        arbeit.obMeta = meta;
        const qint32 status = meta->GetDbStatus();
        if (status == TOwnBoBasic::kDbStatusNeu) {
            arbeit.eArt = TAnhangArbeit::Neu;
        } else if (status == TOwnBoBasic::kDbStatusGespeichert && !meta->GetTempPfadOriginal().isEmpty()) {
            arbeit.eArt = TAnhangArbeit::Ersetzt;
            arbeit.iAlt = meta->GetFK_DbNummer();
            arbeit.iAltId = meta->GetFK_DbId();
        } else if (status == TOwnBoBasic::kDbStatusGeloescht && meta->GetID() != 0 &&
                   meta->GetDbStatusStored() != TOwnBoBasic::kDbStatusGeloescht) {
            // A deletion stored long ago is not written again.
            arbeit.eArt = TAnhangArbeit::Geloescht;
            arbeit.iAlt = meta->GetFK_DbNummer();
            arbeit.iAltId = meta->GetFK_DbId();
        } else {
            continue;
        }
        mitInhalt = mitInhalt || arbeit.eArt != TAnhangArbeit::Geloescht;
        plan.arArbeiten.append(arbeit);
    }
    if (!mitInhalt)
        return plan;
    // All new content of one save goes into one database, so that a save
    // never needs more files than the engine can attach at once. Once the
    // current one has grown beyond the limit, the save starts the next one
    // after the newest number any workstation stored.
    plan.iZiel = obEinstellungen.GetAnhangDbNummer();
    // A database that does not exist yet has size -1 and is never full.
    if (GetAnhangDbGroesse(TKwHelper::GetDatabaseAnhangNameSpez(plan.iZiel, true)) >
        obEinstellungen.GetAnhangMaxDbSize()) {
        plan.iZiel = qMax(plan.iZiel + 1, m_DbTableEinstellungen->LoadAnhangDbNummer());
        plan.fWechsel = true;
    }
    for (TAnhangArbeit& arbeit : plan.arArbeiten) {
        if (arbeit.eArt != TAnhangArbeit::Geloescht)
            arbeit.iZiel = plan.iZiel;
    }
    return plan;
}

QByteArray TKwDBManager::ReadFileContent(const QString& sPfad)
{
    QFile file(sPfad);
    if (!file.open(QIODevice::ReadOnly))
        throw EOwnException(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(sPfad, file.errorString()));
    QByteArray content;
    constexpr qint64 kBlock = 1048576;
    while (!file.atEnd()) {
        const QByteArray block = file.read(kBlock);
        if (block.isEmpty() && file.error() != QFileDevice::NoError)
            throw EOwnException(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                                    .arg(sPfad, file.errorString()));
        content.append(block);
    }
    return content;
}

void TKwDBManager::WriteAnhang(TAnhangArbeit& obArbeit, qint32 iObjektTyp, qint32 iObjektID,
                               const QList<int>& arAngebunden)
{
    QElapsedTimer timer;
    timer.start();
    TKwBoAnhangMeta* meta = obArbeit.obMeta;
    if (iObjektTyp != 0) {
        const qint32 oldTyp = meta->GetObjektTyp();
        const qint32 oldId = meta->GetObjektID();
        meta->SetObjektTyp(iObjektTyp);
        meta->SetObjektID(iObjektID);
        m_obDb.AddUndo([meta, oldTyp, oldId] {
            meta->SetObjektTyp(oldTyp);
            meta->SetObjektID(oldId);
        });
    }
    if (obArbeit.iAlt != 0 && arAngebunden.contains(obArbeit.iAlt)) {
        const QString schema = AnhangSchema(obArbeit.iAlt);
        TFileContext context(m_obDb, AnhangName(obArbeit.iAlt));
        TKwDBTableAnhang table(m_obDb, schema);
        TKwDBQueryAnhang(m_obDb, table, schema).Delete(obArbeit.iAltId);
    }
    if (obArbeit.eArt != TAnhangArbeit::Geloescht) {
        obArbeit.sQuelle = meta->GetQuellPfad();
        const QByteArray daten = ReadFileContent(obArbeit.sQuelle);
        const QString sha =
            QString::fromLatin1(QCryptographicHash::hash(daten, QCryptographicHash::Sha256).toHex());
        qint32 contentId = 0;
        {
            TFileContext context(m_obDb, AnhangName(obArbeit.iZiel));
            contentId = TKwDBTableAnhang(m_obDb, AnhangSchema(obArbeit.iZiel)).InsertContent(daten);
        }
        const qint32 oldId = meta->GetFK_DbId();
        const qint32 oldNummer = meta->GetFK_DbNummer();
        const QString oldPfad = meta->GetTempPfadOriginal();
        const QString oldQuelle = meta->GetQuellDateiname();
        const QString oldSha = meta->GetSha256();
        m_obDb.AddUndo([meta, oldId, oldNummer, oldPfad, oldQuelle, oldSha] {
            meta->SetFK_DbId(oldId);
            meta->SetFK_DbNummer(oldNummer);
            meta->SetTempPfadOriginal(oldPfad);
            meta->SetQuellDateiname(oldQuelle);
            meta->SetSha256(oldSha);
        });
        meta->SetFK_DbId(contentId);
        meta->SetFK_DbNummer(obArbeit.iZiel);
        meta->SetSha256(sha);
        meta->SetTempPfadOriginal(QString());
        meta->SetQuellDateiname(QString());
    }
    m_DbTableAnhangMeta->Save(meta);
    obArbeit.iMs = timer.elapsed();
}

void TKwDBManager::SaveMitAnhaengen(TOwnBoBasic* obOwner, TKwBoAnhangMetaListe& obListe, qint32 iObjektTyp,
                                    TKwBoEinstellungen& obEinstellungen, const std::function<void()>& fnOwner)
{
    QMutexLocker lock(&m_obLock);
    TAnhangPlan anhangPlan = PlanAnhaenge(obListe, obEinstellungen);
    QList<TAnhangArbeit>& plan = anhangPlan.arArbeiten;
    if (!plan.isEmpty() && m_obDb.TransactionDepth() > 0)
        throw EOwnException(
            QStringLiteral("Anhänge können nicht innerhalb einer anderen Änderung gespeichert "
                           "werden."));

    // The files this write needs, attached before it begins: first those
    // receiving content, then those losing content, as far as they fit.
    TAnhangAnbindung anbindung(*this);
    QList<QPair<int, qint32>> spaeter;
    for (const TAnhangArbeit& arbeit : std::as_const(plan)) {
        if (arbeit.iZiel != 0)
            anbindung.Attach(arbeit.iZiel, true);
    }
    for (const TAnhangArbeit& arbeit : std::as_const(plan)) {
        if (arbeit.iAlt == 0 || anbindung.IsAttached(arbeit.iAlt))
            continue;
        if (anbindung.Count() < kMaxAngebunden) {
            // Content in a file that is gone or empty needs no removing.
            if (!anbindung.Attach(arbeit.iAlt, false, true))
                LogAnhang(QStringLiteral("Anhang-Datenbank \"%1\" fehlt oder ist leer; der alte Inhalt ist "
                                         "schon entfernt.")
                              .arg(AnhangPfad(arbeit.iAlt)),
                          TOwnLogLevel::error);
        }
    }
    QList<int> angebunden;
    for (const TAnhangArbeit& arbeit : std::as_const(plan)) {
        for (const int n : {arbeit.iZiel, arbeit.iAlt}) {
            if (n != 0 && anbindung.IsAttached(n) && !angebunden.contains(n))
                angebunden.append(n);
        }
    }

    const TOwnDbWriteKind art = WriteKindOf(obOwner);
    m_obDb.WriteWithLockRetry(art, [&] {
        spaeter.clear();
        TOwnDbTransaction tx(m_obDb, art);
        // The new database's number commits with its first content, or not
        // at all.
        if (anhangPlan.fWechsel)
            m_DbTableEinstellungen->SaveAnhangDbNummer(obEinstellungen, anhangPlan.iZiel);
        fnOwner();
        for (TAnhangArbeit& arbeit : plan) {
            WriteAnhang(arbeit, iObjektTyp, obOwner->GetID(), angebunden);
            if (arbeit.iAlt != 0 && !angebunden.contains(arbeit.iAlt))
                spaeter.append({arbeit.iAlt, arbeit.iAltId});
        }
        tx.Commit();
    });
    anbindung.DetachAll();

    for (const TAnhangArbeit& arbeit : std::as_const(plan)) {
        switch (arbeit.eArt) {
        case TAnhangArbeit::Neu:
            LogAnhang(QStringLiteral("Anhang neu: \"%1\", %2ms").arg(arbeit.sQuelle).arg(arbeit.iMs));
            break;
        case TAnhangArbeit::Ersetzt:
            LogAnhang(QStringLiteral("Anhang ändern: \"%1\", %2ms").arg(arbeit.sQuelle).arg(arbeit.iMs));
            break;
        case TAnhangArbeit::Geloescht:
            LogAnhang(QStringLiteral("Anhang löschen: \"%1\", %2ms")
                          .arg(arbeit.obMeta->GetDateiname())
                          .arg(arbeit.iMs));
            break;
        }
    }
    DeleteInhalte(spaeter);
}

void TKwDBManager::DeleteInhalte(const QList<QPair<int, qint32>>& arInhalte)
{
    // Old contents that did not fit into the save's own write: the metadata
    // no longer point at them, so removing them later loses nothing, and a
    // failure here leaves only unreachable bytes behind.
    QList<QPair<int, qint32>> rest = arInhalte;
    while (!rest.isEmpty()) {
        QList<int> nummern;
        for (const auto& inhalt : std::as_const(rest)) {
            if (!nummern.contains(inhalt.first) && nummern.size() < kMaxAngebunden)
                nummern.append(inhalt.first);
        }
        try {
            TAnhangAnbindung anbindung(*this);
            QList<int> vorhanden;
            for (const int n : std::as_const(nummern)) {
                if (anbindung.Attach(n, false, true))
                    vorhanden.append(n);
            }
            TOwnDbTransaction tx(m_obDb, TOwnDbWriteKind::Delete);
            for (const auto& inhalt : std::as_const(rest)) {
                if (!vorhanden.contains(inhalt.first))
                    continue;
                const QString schema = AnhangSchema(inhalt.first);
                TFileContext context(m_obDb, AnhangName(inhalt.first));
                TKwDBTableAnhang table(m_obDb, schema);
                TKwDBQueryAnhang(m_obDb, table, schema).Delete(inhalt.second);
            }
            tx.Commit();
        } catch (const std::exception& e) {
            LogAnhang(
                QStringLiteral("Alte Anhang-Inhalte nicht entfernt: %1").arg(QString::fromUtf8(e.what())),
                TOwnLogLevel::error);
        } catch (const EOwnAbort&) {
            LogAnhang(QStringLiteral("Alte Anhang-Inhalte nicht entfernt: Datenbank gesperrt."),
                      TOwnLogLevel::error);
        }
        QList<QPair<int, qint32>> next;
        for (const auto& inhalt : std::as_const(rest)) {
            if (!nummern.contains(inhalt.first))
                next.append(inhalt);
        }
        rest = next;
    }
}

QString TKwDBManager::DbRepair()
{
    QMutexLocker lock(&m_obLock);
    QStringList problems;
    if (m_obDb.IsServer()) {
        // The server checks its own pages; what is left to do is rebuilding
        // the indexes of the home's tables.
        m_obDb.Exec(QStringLiteral("REINDEX SCHEMA main;"));
        TOwnLogger::GetLogger(QStringLiteral("Datenbank"))
            .Log(QStringLiteral("RepairDatabase durchgeführt. Resultat: OK"), TOwnLogLevel::info);
        return QStringLiteral("OK");
    }
    {
        TOwnDbStatement check(m_obDb, QStringLiteral("PRAGMA main.integrity_check;"));
        while (check.Step()) {
            const QString line = check.Text(0);
            if (line.compare(QStringLiteral("ok"), Qt::CaseInsensitive) != 0)
                problems.append(line);
        }
    }
    m_obDb.Exec(QStringLiteral("REINDEX;"));
    const QString result = problems.isEmpty() ? QStringLiteral("OK") : problems.join(QStringLiteral("\r\n"));
    TOwnLogger::GetLogger(QStringLiteral("Datenbank"))
        .Log(QStringLiteral("RepairDatabase durchgeführt. Resultat: ") + result, TOwnLogLevel::info);
    return result;
}

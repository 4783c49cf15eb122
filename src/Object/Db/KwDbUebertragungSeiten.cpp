#include "KwDbUebertragungSeiten.h"

#include "KwAenderungsstand.h"
#include "KwDBTables.h"
#include "KwHelper.h"
#include "KwUebertragungsVermerk.h"

#include "KwServerHeim.h"
#include "OwnLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <map>

namespace {

QString AnhangSchema(int iNummer)
{
    return QStringLiteral("anhang%1").arg(iNummer);
}

QString HauptDatei(const QString& sOrdner)
{
    return QDir(sOrdner).filePath(TKwHelper::GetApplName() + QStringLiteral(".abs"));
}

QString AnhangDatei(const QString& sOrdner, int iNummer)
{
    return QDir(sOrdner).filePath(TKwHelper::GetDatabaseAnhangNameSpez(iNummer, true));
}

// Ends a read transaction begun by a statement of its own (the connection's
// transactions begin with the write lock); a failure here loses nothing.
void EndeLesen(TOwnDbConnection& obDb)
{
    if (!obDb.IsOpen())
        return;
    try {
        obDb.Exec(QStringLiteral("ROLLBACK;"));
    } catch (...) {
        // The read transaction ends with the connection anyway.
    }
}

// ------------------------------------------------------------ files

// With fSchreibsperre the write lock is taken at once: other workstations
// still read, none can save, and the note of a move can be written in the
// same transaction at its end, with nothing saved in between.
void OeffneLesend(TOwnDbConnection& obDb, const QString& sPfad, const QString& sPasswort,
                  bool fSchreibsperre = false)
{
    const QFileInfo info(sPfad);
    if (info.exists() && info.isFile() && info.size() == 0)
        throw EOwnException(
            QStringLiteral("Die Datenbank \"%1\" ist leer oder beschädigt. Es wurde nichts übertragen.")
                .arg(sPfad));
    obDb.Open(sPfad, sPasswort, false);
    // Otherwise a deferred read transaction: the first read takes the shared
    // lock, which it keeps until the end, so no workstation commits meanwhile.
    obDb.Exec(fSchreibsperre ? QStringLiteral("BEGIN IMMEDIATE;") : QStringLiteral("BEGIN DEFERRED;"));
    TOwnDbStatement probe(obDb, QStringLiteral("SELECT count(*) FROM \"main\".sqlite_master;"));
    probe.Step();
}

class TDateiQuelle : public TKwDbUebertragung::TQuelle
{
public:
    TDateiQuelle(const QString& sOrdner, const QString& sPasswort)
        : m_sOrdner(sOrdner), m_sPasswort(sPasswort)
    {
        OeffneLesend(m_obDb, HauptDatei(sOrdner), sPasswort, true);
        // A home moved before is on its server; what the files hold is its
        // old state. A second move is for the System Admin to decide.
        const TKwUebertragungsVermerk vermerk = TKwUebertragungsVermerk::Lesen(m_obDb);
        if (vermerk.IsGesetzt())
            throw EOwnException(vermerk.Text() +
                                QStringLiteral(" Soll sie noch einmal übertragen werden, entfernt der System "
                                               "Admin zuerst den Vermerk (\"Extras\" → \"%1\"). Es wurde "
                                               "nichts übertragen.")
                                    .arg(TKwDbUebertragung::VermerkEntfernenText()));
    }

    void VermerkeUebertragen(const QString& sZiel, const QDateTime& dtAm) override
    {
        // Still in the transaction that read the snapshot: nothing was saved
        // in between.
        TKwUebertragungsVermerk::Schreiben(m_obDb, sZiel, dtAm);
        m_obDb.Exec(QStringLiteral("COMMIT;"));
    }
    ~TDateiQuelle() override
    {
        for (auto& [nummer, db] : m_arAnhaenge)
            EndeLesen(*db);
        EndeLesen(m_obDb);
    }

    TKwDbTeil Haupt() override { return {&m_obDb, QStringLiteral("main"), m_obDb.GetPath()}; }

    QList<int> AnhangNummern() override
    {
        const QList<int> referenziert = ReferenzierteNummern();
        const QRegularExpression muster(
            QStringLiteral("^%1(\\d+)\\.abs$")
                .arg(QRegularExpression::escape(TKwHelper::GetDatabaseAnhangBasicName())));
        QList<int> nummern;
        for (const QFileInfo& datei : QDir(m_sOrdner).entryInfoList(QDir::Files, QDir::Name)) {
            const QRegularExpressionMatch m = muster.match(datei.fileName());
            if (!m.hasMatch())
                continue;
            const int nummer = m.captured(1).toInt();
            // An empty file nothing refers to is what an interrupted first
            // write leaves; the program starts it anew when needed.
            if (datei.size() == 0 && !referenziert.contains(nummer))
                continue;
            nummern.append(nummer);
        }
        for (const int nummer : referenziert) {
            if (!nummern.contains(nummer))
                throw EOwnException(FehltText(AnhangDatei(m_sOrdner, nummer)));
        }
        std::sort(nummern.begin(), nummern.end());
        // Every snapshot is taken now, while the main file's lock keeps
        // other workstations from committing.
        QList<int> mitTabelle;
        for (const int nummer : std::as_const(nummern)) {
            auto db = std::make_unique<TOwnDbConnection>();
            OeffneLesend(*db, AnhangDatei(m_sOrdner, nummer), m_sPasswort);
            const bool tabelle = db->TableExists(QStringLiteral("Anhang"));
            m_arAnhaenge[nummer] = std::move(db);
            if (tabelle)
                mitTabelle.append(nummer);
            else if (referenziert.contains(nummer))
                throw EOwnException(FehltText(AnhangDatei(m_sOrdner, nummer)));
        }
        return mitTabelle;
    }

    TKwDbTeil Anhang(int iNummer) override
    {
        TOwnDbConnection* db = m_arAnhaenge.at(iNummer).get();
        return {db, QStringLiteral("main"), db->GetPath()};
    }

    QStringList Tabellen(const TKwDbTeil& obTeil) override
    {
        QStringList namen;
        TOwnDbStatement stmt(*obTeil.obDb,
                             QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type='table' AND "
                                            "name NOT LIKE 'sqlite%';")
                                 .arg(obTeil.sSchema));
        while (stmt.Step())
            namen.append(stmt.Text(0));
        return namen;
    }

    qint64 Zaehlerstand(const TKwDbTeil& obTeil, const QString& sTabelle) override
    {
        if (!obTeil.obDb->TableExists(QStringLiteral("sqlite_sequence"), obTeil.sSchema))
            return 0;
        TOwnDbStatement stmt(
            *obTeil.obDb,
            QStringLiteral("SELECT seq FROM \"%1\".sqlite_sequence WHERE lower(name)=lower(?1);")
                .arg(obTeil.sSchema));
        stmt.Bind(1, sTabelle);
        return stmt.Step() ? stmt.Int(0) : 0;
    }

private:
    QString m_sOrdner;
    QString m_sPasswort;
    TOwnDbConnection m_obDb;
    std::map<int, std::unique_ptr<TOwnDbConnection>> m_arAnhaenge;
};

// Where a copy into files writes until it is checked: a folder of its own
// inside the target folder, so that nothing under a final name exists
// before the whole home does. The files move into place at the end, the
// main file last: a home is there whole or not at all.
QString ArbeitsOrdner(const QString& sOrdner)
{
    return QDir(sOrdner).filePath(TKwHelper::GetApplName() + QStringLiteral("-uebertragung.tmp"));
}

// Keeps a second copy out of the folder while one runs (a killed run's
// lock counts as stale).
QString SperrDatei(const QString& sOrdner)
{
    return QDir(sOrdner).filePath(TKwHelper::GetApplName() + QStringLiteral("-uebertragung.lck"));
}

// The names of the files about to move into place, written before the
// first one moves: a run killed in between is cleaned up by the next.
const QLatin1String kListe("an-ihren-platz.txt");

void LogDatenbank(const QString& sText, TOwnLogLevel eLevel)
{
    TOwnLogger::GetLogger(QStringLiteral("Datenbank")).Log(sText, eLevel);
}

// Makes the names in a folder durable: a rename is only on the disk once
// its folder is.
void SyncOrdner(const QString& sOrdner)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(sOrdner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int fehler = errno;
        if (fd >= 0)
            ::close(fd);
        throw EOwnException(QStringLiteral("Der Ordner \"%1\" kann nicht auf den Datenträger geschrieben "
                                           "werden: %2")
                                .arg(sOrdner, QString::fromLocal8Bit(std::strerror(fehler))));
    }
    ::close(fd);
#else
    Q_UNUSED(sOrdner);
#endif
}

class TDateiZiel : public TKwDbUebertragung::TZiel
{
public:
    TDateiZiel(const QString& sOrdner, const QString& sPasswort)
        : m_sOrdner(sOrdner), m_sArbeit(ArbeitsOrdner(sOrdner)), m_sPasswort(sPasswort)
    {
    }
    ~TDateiZiel() override { Verwerfen(); }

    void PruefeLeer() override
    {
        const QFileInfo ordner(m_sOrdner);
        if (ordner.exists() && !ordner.isDir())
            throw EOwnException(
                QStringLiteral("\"%1\" ist kein Ordner. Es wurde nichts übertragen.").arg(m_sOrdner));
        if (!ordner.exists())
            return;
        Sperren();
        AufraeumenAbgebrochen();
        // A journal left beside a file would be played into a new file of
        // that name: it counts as well.
        const QStringList muster{TKwHelper::GetApplName() + QStringLiteral(".abs*"),
                                 TKwHelper::GetDatabaseAnhangBasicName() + QStringLiteral("*.abs*")};
        const QStringList vorhanden =
            QDir(m_sOrdner).entryList(muster, QDir::Files | QDir::Hidden, QDir::Name);
        if (!vorhanden.isEmpty())
            throw EOwnException(
                QStringLiteral("Der Ordner \"%1\" enthält bereits eine Datenbank (%2). Es wurde "
                               "nichts übertragen und nichts verändert; bitte wählen Sie einen "
                               "leeren Ordner.")
                    .arg(m_sOrdner, vorhanden.join(QStringLiteral(", "))));
    }

    void Beginnen() override
    {
        if (!QFileInfo::exists(m_sOrdner)) {
            if (!QDir().mkpath(m_sOrdner))
                throw EOwnException(
                    QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(m_sOrdner));
            m_fOrdnerAngelegt = true;
        }
        Sperren();
        if (!QDir().mkpath(m_sArbeit))
            throw EOwnException(
                QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(m_sArbeit));
        m_fArbeitAngelegt = true;
        Anlegen(m_obHaupt, TKwHelper::GetApplName() + QStringLiteral(".abs"));
    }

    TKwDbTeil Haupt() override { return {&m_obHaupt, QStringLiteral("main"), m_obHaupt.GetPath()}; }

    void HauptFertig() override
    {
        Fertig();
        m_obHaupt.Close();
    }

    TKwDbTeil AnhangAnlegen(int iNummer) override
    {
        Anlegen(m_obAnhang, TKwHelper::GetDatabaseAnhangNameSpez(iNummer, true));
        TKwDBTableAnhang(m_obAnhang, QStringLiteral("main")).CreateDbTable();
        return {&m_obAnhang, QStringLiteral("main"), m_obAnhang.GetPath()};
    }

    void AnhangFertig() override
    {
        Fertig();
        m_obAnhang.Close();
    }

    void SetzeZaehler(const TKwDbTeil& obTeil, const QString& sTabelle, qint64 iWert) override
    {
        // Rows inserted with their ids moved the counter to the highest of
        // them; a higher count of the source is kept, so no id comes again.
        TOwnDbStatement lesen(*obTeil.obDb,
                              QStringLiteral("SELECT seq FROM \"main\".sqlite_sequence WHERE name=?1;"));
        lesen.Bind(1, sTabelle);
        if (lesen.Step()) {
            if (lesen.Int(0) >= iWert)
                return;
            TOwnDbStatement setzen(
                *obTeil.obDb, QStringLiteral("UPDATE \"main\".sqlite_sequence SET seq=?2 WHERE name=?1;"));
            setzen.BindAll({sTabelle, iWert});
            setzen.Execute();
        } else if (iWert > 0) {
            TOwnDbStatement setzen(
                *obTeil.obDb,
                QStringLiteral("INSERT INTO \"main\".sqlite_sequence (name, seq) VALUES (?1, ?2);"));
            setzen.BindAll({sTabelle, iWert});
            setzen.Execute();
        }
    }

    TKwDbTeil ZumPruefen(int iNummer) override
    {
        // Read back through a new connection: what a later start will find.
        const QString name = iNummer == 0 ? TKwHelper::GetApplName() + QStringLiteral(".abs")
                                          : TKwHelper::GetDatabaseAnhangNameSpez(iNummer, true);
        const QString pfad = QDir(m_sArbeit).filePath(name);
        m_obPruefen.Open(pfad, m_sPasswort, false);
        return {&m_obPruefen, QStringLiteral("main"), pfad};
    }

    void Abschliessen(const std::function<void(const QString&)>& fnSchritt) override
    {
        m_obPruefen.Close();
        // The attachment databases first, the main file last: until it is
        // in place the folder holds no home.
        QStringList namen = m_arDateien;
        const QString haupt = TKwHelper::GetApplName() + QStringLiteral(".abs");
        namen.removeAll(haupt);
        namen.append(haupt);
        for (const QString& name : std::as_const(namen)) {
            if (QFileInfo::exists(QDir(m_sArbeit).filePath(name + QStringLiteral("-journal"))))
                throw EOwnException(
                    QStringLiteral("Die Datei \"%1\" wurde nicht vollständig geschrieben. Es wurde nichts "
                                   "übertragen.")
                        .arg(QDir(m_sArbeit).filePath(name)));
        }
        QSaveFile liste(QDir(m_sArbeit).filePath(kListe));
        if (!liste.open(QIODevice::WriteOnly) ||
            liste.write(namen.join(QLatin1Char('\n')).toUtf8() + '\n') < 0 || !liste.commit())
            throw EOwnException(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                    .arg(liste.fileName(), liste.errorString()));
        SyncOrdner(m_sArbeit);
        for (const QString& name : std::as_const(namen)) {
            fnSchritt(QStringLiteral("Abschliessen: %1").arg(name));
            const QString von = QDir(m_sArbeit).filePath(name);
            const QString nach = QDir(m_sOrdner).filePath(name);
            // Never over a file that appeared meanwhile: rename refuses.
            if (!QFile::rename(von, nach))
                throw EOwnException(
                    QStringLiteral("Die Datei \"%1\" kann nicht nach \"%2\" verschoben werden. Es wurde "
                                   "nichts übertragen.")
                        .arg(von, nach));
            m_arAmPlatz.append(nach);
            if (name == haupt)
                m_fFertig = true;
        }
        // The home is there; what follows only tidies up.
        try {
            SyncOrdner(m_sOrdner);
        } catch (const EOwnException& e) {
            LogDatenbank(e.Message(), TOwnLogLevel::error);
        }
        Entsperren();
    }

    void Verwerfen() noexcept override
    {
        m_obTransaktion.reset();
        m_obHaupt.Close();
        m_obAnhang.Close();
        m_obPruefen.Close();
        if (!m_fFertig) {
            // Moved into place, but the home never was: they go too.
            for (const QString& pfad : std::as_const(m_arAmPlatz))
                QFile::remove(pfad);
        }
        m_arAmPlatz.clear();
        Entsperren();
        if (!m_fFertig && m_fOrdnerAngelegt)
            QDir().rmdir(m_sOrdner);
        m_fOrdnerAngelegt = false;
    }

private:
    void Sperren()
    {
        if (m_obSperre)
            return;
        auto sperre = std::make_unique<QLockFile>(SperrDatei(m_sOrdner));
        // A copy may run for long; only a lock whose process is gone is stale.
        sperre->setStaleLockTime(0);
        if (!sperre->tryLock(0)) {
            // A lock of another machine cannot be checked for its process.
            if (sperre->error() == QLockFile::LockFailedError)
                throw EOwnException(
                    QStringLiteral(
                        "In den Ordner \"%1\" wird gerade von einem anderen Programm übertragen. Es "
                        "wurde nichts übertragen. Läuft dort keine Übertragung mehr, löschen Sie "
                        "die Datei \"%2\" und versuchen Sie es noch einmal.")
                        .arg(m_sOrdner, SperrDatei(m_sOrdner)));
            throw EOwnException(QStringLiteral("Im Ordner \"%1\" kann nicht geschrieben werden. Es wurde "
                                               "nichts übertragen.")
                                    .arg(m_sOrdner));
        }
        m_obSperre = std::move(sperre);
    }

    void Entsperren() noexcept
    {
        if (!m_obSperre)
            return;
        // What this run wrote and left is gone or in place; its folder goes.
        if (m_fArbeitAngelegt || m_fFertig)
            QDir(m_sArbeit).removeRecursively();
        m_obSperre.reset();
    }

    // What a copy that was killed left: its working folder, and the
    // attachment databases it had moved into place before its main file.
    void AufraeumenAbgebrochen()
    {
        if (!QFileInfo(m_sArbeit).isDir())
            return;
        QStringList entfernt;
        const QString haupt = QDir(m_sOrdner).filePath(TKwHelper::GetApplName() + QStringLiteral(".abs"));
        QFile liste(QDir(m_sArbeit).filePath(kListe));
        if (!QFileInfo::exists(haupt) && liste.open(QIODevice::ReadOnly)) {
            const QRegularExpression anhang(
                QStringLiteral("^%1\\d+\\.abs$")
                    .arg(QRegularExpression::escape(TKwHelper::GetDatabaseAnhangBasicName())));
            for (const QByteArray& zeile : liste.readAll().split('\n')) {
                const QString name = QString::fromUtf8(zeile).trimmed();
                // Only what has left the working folder was moved by that run.
                if (!anhang.match(name).hasMatch() || QFileInfo::exists(QDir(m_sArbeit).filePath(name)))
                    continue;
                const QString pfad = QDir(m_sOrdner).filePath(name);
                if (QFileInfo::exists(pfad)) {
                    if (!QFile::remove(pfad))
                        throw EOwnException(QStringLiteral("Die Datei \"%1\" einer abgebrochenen Übertragung "
                                                           "kann nicht entfernt werden. Es wurde nichts "
                                                           "übertragen.")
                                                .arg(pfad));
                    entfernt.append(name);
                }
            }
        }
        liste.close();
        if (!QDir(m_sArbeit).removeRecursively())
            throw EOwnException(QStringLiteral("Der Ordner \"%1\" einer abgebrochenen Übertragung kann nicht "
                                               "entfernt werden. Es wurde nichts übertragen.")
                                    .arg(m_sArbeit));
        entfernt.prepend(QFileInfo(m_sArbeit).fileName());
        LogDatenbank(QStringLiteral("Reste einer abgebrochenen Übertragung in \"%1\" entfernt: %2")
                         .arg(m_sOrdner, entfernt.join(QStringLiteral(", "))),
                     TOwnLogLevel::info);
    }

    void Anlegen(TOwnDbConnection& obDb, const QString& sName)
    {
        m_arDateien.append(sName);
        obDb.Open(QDir(m_sArbeit).filePath(sName), m_sPasswort, true);
        m_obTransaktion = std::make_unique<TOwnDbTransaction>(obDb, TOwnDbWriteKind::Post);
    }
    void Fertig()
    {
        m_obTransaktion->Commit();
        m_obTransaktion.reset();
    }

    QString m_sOrdner;
    QString m_sArbeit;
    QString m_sPasswort;
    TOwnDbConnection m_obHaupt;
    TOwnDbConnection m_obAnhang;
    TOwnDbConnection m_obPruefen;
    std::unique_ptr<TOwnDbTransaction> m_obTransaktion;
    std::unique_ptr<QLockFile> m_obSperre;
    // File names written in the working folder, and final paths already moved.
    QStringList m_arDateien;
    QStringList m_arAmPlatz;
    bool m_fOrdnerAngelegt = false;
    bool m_fArbeitAngelegt = false;
    bool m_fFertig = false;
};

// ------------------------------------------------------------ server

QString SequenzName(const TKwDbTeil& obTeil, const QString& sTabelle)
{
    return obTeil.sSchema.toLower() + QLatin1Char('.') + sTabelle.toLower();
}

class TServerQuelle : public TKwDbUebertragung::TQuelle
{
public:
    explicit TServerQuelle(const TOwnDbServerConfig& obServer)
    {
        m_obDb.OpenServer(obServer);
        // One snapshot for every table and attachment schema: a save on
        // another workstation meanwhile is not seen, nor half seen.
        m_obDb.Exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY;"));
        if (!m_obDb.TableExists(QStringLiteral("Person")))
            throw EOwnException(
                QStringLiteral("In der Datenbank auf dem Server \"%1\" ist kein Heim gespeichert. Es wurde "
                               "nichts übertragen.")
                    .arg(obServer.DisplayName()));
    }
    ~TServerQuelle() override { EndeLesen(m_obDb); }

    TKwDbTeil Haupt() override { return {&m_obDb, QStringLiteral("main"), m_obDb.GetPath()}; }

    QList<int> AnhangNummern() override
    {
        QList<int> nummern;
        {
            TOwnDbStatement stmt(m_obDb, QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname ~ "
                                                        "'^anhang[0-9]+$';"));
            while (stmt.Step())
                nummern.append(stmt.Text(0).mid(6).toInt());
        }
        std::sort(nummern.begin(), nummern.end());
        QList<int> mitTabelle;
        for (const int nummer : std::as_const(nummern)) {
            if (m_obDb.TableExists(QStringLiteral("Anhang"), AnhangSchema(nummer)))
                mitTabelle.append(nummer);
        }
        for (const int nummer : ReferenzierteNummern()) {
            if (!mitTabelle.contains(nummer))
                throw EOwnException(FehltText(m_obDb.GetPath() + QLatin1Char('/') + AnhangSchema(nummer)));
        }
        return mitTabelle;
    }

    TKwDbTeil Anhang(int iNummer) override
    {
        return {&m_obDb, AnhangSchema(iNummer), m_obDb.GetPath() + QLatin1Char('/') + AnhangSchema(iNummer)};
    }

    QStringList Tabellen(const TKwDbTeil& obTeil) override
    {
        QStringList namen;
        TOwnDbStatement stmt(m_obDb, QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                                    "table_schema=?1;"));
        stmt.Bind(1, obTeil.sSchema.toLower());
        while (stmt.Step())
            namen.append(stmt.Text(0));
        return namen;
    }

    qint64 Zaehlerstand(const TKwDbTeil& obTeil, const QString& sTabelle) override
    {
        TOwnDbStatement stmt(m_obDb,
                             QStringLiteral("SELECT pg_sequence_last_value(CAST(pg_get_serial_sequence(?1, "
                                            "'id') AS regclass));"));
        stmt.Bind(1, SequenzName(obTeil, sTabelle));
        return stmt.Step() && !stmt.IsNull(0) ? stmt.Int(0) : 0;
    }

private:
    TOwnDbConnection m_obDb;
};

class TServerZiel : public TKwDbUebertragung::TZiel
{
public:
    explicit TServerZiel(const TOwnDbServerConfig& obServer) { m_obDb.OpenServer(obServer); }
    ~TServerZiel() override { Verwerfen(); }

    void PruefeLeer() override
    {
        QStringList vorhanden;
        for (const auto& tabelle : TKwDbUebertragungSeiten::HauptTabellen(m_obDb)) {
            if (m_obDb.TableExists(tabelle->GetTableName()))
                vorhanden.append(tabelle->GetTableName());
        }
        TOwnDbStatement stmt(m_obDb, QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname ~ "
                                                    "'^anhang[0-9]+$' ORDER BY nspname;"));
        while (stmt.Step())
            vorhanden.append(stmt.Text(0));
        if (!vorhanden.isEmpty())
            throw EOwnException(
                QStringLiteral("Die Datenbank auf dem Server \"%1\" ist nicht leer (%2). Es wurde "
                               "nichts übertragen und nichts verändert; bitte geben Sie eine "
                               "leere Datenbank an.")
                    .arg(m_obDb.GetPath(), vorhanden.join(QStringLiteral(", "))));
    }

    void Beginnen() override
    {
        // Everything in one transaction: it commits whole after the check,
        // or not at all.
        m_obTransaktion = std::make_unique<TOwnDbTransaction>(m_obDb, TOwnDbWriteKind::Post);
        // A workstation starting on the database meanwhile waits for the
        // copy and then finds the home, marked as one, instead of making
        // one of its own.
        TKwServerHeim::SperreInTransaktion(m_obDb);
        TKwServerHeim::Anlegen(m_obDb);
    }

    TKwDbTeil Haupt() override { return {&m_obDb, QStringLiteral("main"), m_obDb.GetPath()}; }

    TKwDbTeil AnhangAnlegen(int iNummer) override
    {
        const QString schema = AnhangSchema(iNummer);
        m_obDb.Exec(QStringLiteral("CREATE SCHEMA \"%1\";").arg(schema));
        TKwDBTableAnhang(m_obDb, schema).CreateDbTable();
        return {&m_obDb, schema, m_obDb.GetPath() + QLatin1Char('/') + schema};
    }

    void AktuellenAnhangAnlegen(int iNummer) override { AnhangAnlegen(iNummer); }

    void SetzeZaehler(const TKwDbTeil& obTeil, const QString& sTabelle, qint64 iWert) override
    {
        // Rows inserted with their ids leave the identity counter where it
        // was: the next save would take an id that is there.
        if (iWert <= 0)
            return;
        TOwnDbStatement stmt(
            m_obDb, QStringLiteral("SELECT setval(CAST(pg_get_serial_sequence(?1, 'id') AS regclass), ?2);"));
        stmt.BindAll({SequenzName(obTeil, sTabelle), iWert});
        stmt.Execute();
    }

    TKwDbTeil ZumPruefen(int iNummer) override
    {
        // Inside the transaction: what it will commit.
        if (iNummer == 0)
            return Haupt();
        const QString schema = AnhangSchema(iNummer);
        return {&m_obDb, schema, m_obDb.GetPath() + QLatin1Char('/') + schema};
    }

    void Abschliessen(const std::function<void(const QString&)>&) override
    {
        m_obTransaktion->Commit();
        m_obTransaktion.reset();
    }

    void Verwerfen() noexcept override { m_obTransaktion.reset(); }

private:
    TOwnDbConnection m_obDb;
    std::unique_ptr<TOwnDbTransaction> m_obTransaktion;
};
} // namespace

QList<int> TKwDbUebertragung::TQuelle::ReferenzierteNummern()
{
    QList<int> nummern;
    TOwnDbStatement stmt(*Haupt().obDb,
                         QStringLiteral("SELECT DISTINCT \"FK_DbNummer\" FROM \"main\".\"AnhangMeta\" WHERE "
                                        "\"DbStatus\" <> 3 AND \"FK_DbNummer\" > 0;"));
    while (stmt.Step())
        nummern.append(static_cast<int>(stmt.Int(0)));
    return nummern;
}

QString TKwDbUebertragung::TQuelle::FehltText(const QString& sName)
{
    return QStringLiteral("Die Anhang-Datenbank \"%1\" wurde nicht gefunden. Sie enthält gespeicherte "
                          "Anhänge; bitte stellen Sie sie aus der Datensicherung wieder her. Es wurde "
                          "nichts übertragen.")
        .arg(sName);
}

std::vector<std::unique_ptr<TOwnDBTableBasic>> TKwDbUebertragungSeiten::HauptTabellen(TOwnDbConnection& obDb)
{
    std::vector<std::unique_ptr<TOwnDBTableBasic>> tabellen;
    tabellen.push_back(std::make_unique<TKwDBTablePerson>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableJournal>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableJournalKind>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableJournalVorlage>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableAnhangMeta>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableNotizTitel>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableQuali>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableQualiVorlage>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableGruppe>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableGruppePerson>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableEinstufung>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableWohngruppe>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableEinstellungen>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableEula>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableAnmeldung>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableAenderungsstand>(obDb));
    tabellen.push_back(std::make_unique<TKwDBTableEntfernt>(obDb));
    return tabellen;
}

std::unique_ptr<TKwDbUebertragung::TQuelle> TKwDbUebertragungSeiten::DateiQuelle(const QString& sOrdner,
                                                                                 const QString& sPasswort)
{
    return std::make_unique<TDateiQuelle>(sOrdner, sPasswort);
}

std::unique_ptr<TKwDbUebertragung::TQuelle>
TKwDbUebertragungSeiten::ServerQuelle(const TOwnDbServerConfig& obServer)
{
    return std::make_unique<TServerQuelle>(obServer);
}

std::unique_ptr<TKwDbUebertragung::TZiel> TKwDbUebertragungSeiten::DateiZiel(const QString& sOrdner,
                                                                             const QString& sPasswort)
{
    return std::make_unique<TDateiZiel>(sOrdner, sPasswort);
}

std::unique_ptr<TKwDbUebertragung::TZiel>
TKwDbUebertragungSeiten::ServerZiel(const TOwnDbServerConfig& obServer)
{
    return std::make_unique<TServerZiel>(obServer);
}

// Both storage engines side by side in one run, on the synthetic home: the
// encrypted files and a PostgreSQL server. The server is a throw-away local
// cluster that syncs its commits to disk as a production server does (the
// files sync at commit too), reached over TCP with TLS like a workstation
// reaches it. The home is generated a second time on the server with the
// same seed and scale, through the program's save paths.
//
//   bench_engines [--scale=F] [--seconds=N] [--writers=N] [--runs=N]
//
// Figures per engine: LoadAll (median; on the server beside its floor, the
// same SELECTs stepped with bare libpq, every column read), saving one
// journal entry with two children (median), and N writer processes saving
// journal entries for N seconds through the normal save path: saves per
// second and the 99th percentile of the save time over all attempts.
//
// A writer is this program started with --writer=FOLDER: it opens the home
// of that program folder as the program does, reports "bereit", waits for a
// line on its input, saves until its time is up, writes every save time to
// --out=FILE (nanoseconds, negative for a refused save) and prints one
// result line. It never asks a question: a save refused because the
// database stays locked is counted as refused, not retried.

#include "BenchHome.h"
#include "KwSeedGenerator.h"
#include "TestPostgres.h"

#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwInstallation.h"
#include "OwnDb.h"
#include "OwnUserPrompt.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Settings of one run. The same executable also runs as a writer process when sSchreiberOrdner is
// set.
struct TOptionen
{
    int iSekunden = 30;
    int iSchreiber = 8;
    int iLaeufe = 7;
    // Number of single saves whose median is reported; an odd count makes the median a single
    // measured value.
    int iSpeichern = 101;
    QString sSchreiberOrdner; // writer mode when set
    // Any value other than "notify" that is not empty selects the bare libpq save without NOTIFY;
    // an empty value uses the program's save path.
    QString sBoden;           // writer: "notify" or "ohne" for bare libpq
    QString sAusgabe;
    bool fSqlZeigen = false; // prints the captured SELECTs with their times
};

// Unknown arguments are ignored; --scale is read by TBenchHome. Counts below 1, or text that is
// not a number (read as 0), become 1. Example: "--seconds=0" gives 1.
TOptionen LeseOptionen(int argc, char** argv)
{
    TOptionen o;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Everything after the first '=' is the value, so "--floor=" gives an empty value.
        const QString wert = arg.section(QLatin1Char('='), 1);
        if (arg.startsWith(QStringLiteral("--seconds=")))
            o.iSekunden = qMax(1, wert.toInt());
        else if (arg.startsWith(QStringLiteral("--writers=")))
            o.iSchreiber = qMax(1, wert.toInt());
        else if (arg.startsWith(QStringLiteral("--runs=")))
            o.iLaeufe = qMax(1, wert.toInt());
        else if (arg.startsWith(QStringLiteral("--saves=")))
            o.iSpeichern = qMax(1, wert.toInt());
        else if (arg.startsWith(QStringLiteral("--writer=")))
            o.sSchreiberOrdner = wert;
        else if (arg == QStringLiteral("--print-sql"))
            o.fSqlZeigen = true;
        else if (arg.startsWith(QStringLiteral("--floor=")))
            o.sBoden = wert;
        else if (arg.startsWith(QStringLiteral("--out=")))
            o.sAusgabe = wert;
    }
    return o;
}

// Sorts a copy. Example: {3, 1, 2, 4} gives (2 + 3) / 2 = 2.5; an empty list gives 0.
double Median(std::vector<double> ar)
{
    if (ar.empty())
        return 0;
    std::sort(ar.begin(), ar.end());
    const size_t n = ar.size();
    return n % 2 ? ar[n / 2] : (ar[n / 2 - 1] + ar[n / 2]) / 2;
}

double Ms(qint64 iNs)
{
    // Example: 1500000 ns gives 1.5 ms.
    return double(iNs) / 1e6;
}

// Opens the home of a program folder as the program's start does.
void OeffneHeim(const QString& sOrdner)
{
    TBenchHome::SetAppFolder(sOrdner);
    TKwDBManager::GetInstance().Initialize();
    TKwDataAccessor::GetInstance().LoadAll();
    TKwDataAccessor::GetInstance().WaitForProfilBildThread();
}

void SchliesseHeim()
{
    // Finalize runs only on an initialised manager, so this also works after a failed open.
    if (TKwDBManager::GetInstance().IsInitialized())
        TKwDBManager::GetInstance().Finalize();
    TBenchHome::CloseAll();
}

// A bare libpq connection to the server database of the current program
// folder, reached the same way as the program reaches it.
PGconn* BodenVerbindung()
{
    // The connection uses the same server settings as the program's configuration. The search_path
    // option makes unqualified names such as journal resolve in the schema main.
    const TOwnDbServerConfig cfg = TKwInstallation::GetInstance().GetServerDatenbank();
    const QByteArray port = QByteArray::number(cfg.iPort);
    const QByteArray host = cfg.sServer.toUtf8();
    const QByteArray name = cfg.sName.toUtf8();
    const QByteArray user = cfg.sBenutzer.toUtf8();
    const QByteArray pw = cfg.sPasswort.toUtf8();
    const QByteArray ssl = cfg.EffectiveSslModus().toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", "password", "sslmode", "options", nullptr};
    const char* values[] = {host.constData(), port.constData(), name.constData(),      user.constData(),
                            pw.constData(),   ssl.constData(),  "-c search_path=main", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    // The libpq message is copied before PQfinish frees the connection, and is then thrown.
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string fehler = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error(fehler);
    }
    return conn;
}

// Parameters are sent as text. A caller that passes obErgebnis takes the result and must PQclear
// it; otherwise it is cleared here.
void BodenExec(PGconn* obConn, const char* szSql, const std::vector<const char*>& arWerte = {},
               PGresult** obErgebnis = nullptr)
{
    PGresult* res =
        PQexecParams(obConn, szSql, int(arWerte.size()), nullptr, arWerte.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string fehler = PQresultErrorMessage(res);
        PQclear(res);
        // PostgreSQL refuses every statement in a failed transaction until ROLLBACK, so the
        // rollback leaves the connection usable for the next save.
        PQclear(PQexec(obConn, "ROLLBACK"));
        throw std::runtime_error(fehler);
    }
    if (obErgebnis)
        *obErgebnis = res;
    else
        PQclear(res);
}

// The rows of one journal entry with two children written with bare libpq in
// one transaction, with or without the change notice the program sends.
std::function<void()> BodenSpeichern(PGconn* obConn, const QList<qint32>& arKinder, bool fNotify)
{
    // The connection pointer is captured by value; the connection must stay open for as long as
    // the function is called.
    return [obConn, arKinder, fNotify] {
        // The UTF-8 forms are built once per process and reused by every save.
        static const QByteArray titel = QStringLiteral("Gespräch").toUtf8();
        static const QByteArray notiz =
            QStringLiteral("Ein Eintrag wie ein Betreuer ihn im Lauf des Tages schreibt, zwei Sätze lang. "
                           "Beide Kinder waren dabei.")
                .toUtf8();
        BodenExec(obConn, "BEGIN");
        PGresult* res = nullptr;
        // RETURNING id gives the new row's id, which the child rows below refer to. The same
        // literal fills all four date columns.
        BodenExec(
            obConn,
            "INSERT INTO journal (dbstatus, titel, notiz, journaltyp, erfassungdatum, journaldatum, "
            "erfasserid, createdatum, modifydatum) VALUES (1, $1, $2, 1, $3, $3, 1, $3, $3) RETURNING id",
            {titel.constData(), notiz.constData(), "46000"}, &res);
        const QByteArray id(PQgetvalue(res, 0, 0));
        PQclear(res);
        // One journalkind row per child, each with residential group 1.
        for (qint32 kind : arKinder) {
            const QByteArray k = QByteArray::number(kind);
            BodenExec(
                obConn,
                "INSERT INTO journalkind (dbstatus, fk_journalid, fk_kindid, fk_wohngruppeid, createdatum, "
                "modifydatum) VALUES (1, $1, $2, 1, $3, $3)",
                {id.constData(), k.constData(), "46000"});
        }
        if (fNotify)
            BodenExec(obConn, "NOTIFY morvendo_aenderung");
        BodenExec(obConn, "COMMIT");
    };
}

// ---------------------------------------------------------------- writer

int Schreiber(const TOptionen& o)
{
    // The home is opened and loaded before "bereit" is printed, so loading never counts toward the
    // writing time.
    OeffneHeim(o.sSchreiberOrdner);
    const QList<qint32> kinder = TBenchHome::ZweiKinder();
    TOwnDbQuietScope quiet;
    PGconn* boden = nullptr;
    std::function<void()> speichern;
    if (!o.sBoden.isEmpty()) {
        boden = BodenVerbindung();
        // Only "notify" adds the NOTIFY.
        speichern = BodenSpeichern(boden, kinder, o.sBoden == QStringLiteral("notify"));
    }
    std::printf("bereit\n");
    // stdout is a pipe to the parent, so without the flush the parent could wait for "bereit"
    // forever.
    std::fflush(stdout);
    std::string los;
    // Blocks until the parent sends its start line, so all writers begin together; the line's
    // content is ignored.
    std::getline(std::cin, los);

    std::vector<qint64> zeiten;
    zeiten.reserve(100000);
    qint64 abgewiesen = 0;
    qint64 fehler = 0;
    QString ersterFehler;
    const qint64 ende = qint64(o.iSekunden) * 1000000000;
    QElapsedTimer uhr;
    uhr.start();
    // Each entry is built before t0, so only the save itself is timed. The last save can run past
    // the deadline.
    while (uhr.nsecsElapsed() < ende) {
        TKwBoJournal* journal = TBenchHome::NeuesJournal(kinder);
        const qint64 t0 = uhr.nsecsElapsed();
        try {
            if (boden) {
                speichern();
                delete journal;
            } else {
                TKwDataAccessor::GetInstance().Save(journal);
            }
            zeiten.push_back(uhr.nsecsElapsed() - t0);
        } catch (const EOwnDbError& e) {
            delete journal;
            // Failed attempts are stored negated. Example: a refused save of 2.5 ms is written as
            // -2500000.
            zeiten.push_back(-(uhr.nsecsElapsed() - t0));
            // A locked database counts as refused; any other database error counts as a failure,
            // and the first message is kept.
            if (e.IsLocked()) {
                ++abgewiesen;
            } else {
                ++fehler;
                if (ersterFehler.isEmpty())
                    ersterFehler = QString::fromUtf8(e.what());
            }
        } catch (const std::exception& e) {
            delete journal;
            zeiten.push_back(-(uhr.nsecsElapsed() - t0));
            ++fehler;
            if (ersterFehler.isEmpty())
                ersterFehler = QString::fromUtf8(e.what());
        } catch (const EOwnAbort& e) {
            // Without a bound prompt every question gets its safe answer, so
            // a lock the program would ask about ends here, unanswered.
            delete journal;
            zeiten.push_back(-(uhr.nsecsElapsed() - t0));
            if (e.GetReason() == EOwnAbort::TReason::Locked)
                ++abgewiesen;
            else
                ++fehler;
        }
    }
    // The duration, including a last save past the deadline, is reported and used for the saves
    // per second.
    const qint64 dauer = uhr.nsecsElapsed();
    if (boden)
        PQfinish(boden);
    QFile datei(o.sAusgabe);
    if (!datei.open(QIODevice::WriteOnly))
        return 1;
    // The times are written as raw qint64 values in native byte order, which the parent reads back
    // on the same machine.
    datei.write(reinterpret_cast<const char*>(zeiten.data()), qint64(zeiten.size() * sizeof(qint64)));
    datei.close();
    if (!ersterFehler.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(ersterFehler));
    // Prints "ergebnis refused failed nanoseconds"; the parent expects exactly these four tokens.
    std::printf("ergebnis %lld %lld %lld\n", static_cast<long long>(abgewiesen),
                static_cast<long long>(fehler), static_cast<long long>(dauer));
    std::fflush(stdout);
    SchliesseHeim();
    return 0;
}

// Counts are summed over the writers. The median, 99th percentile and maximum come from the
// attempts of all writers pooled together.
struct TSchreiberZahlen
{
    qint64 iGespeichert = 0;
    qint64 iAbgewiesen = 0; // locked, refused
    qint64 iFehler = 0;     // any other failure
    double dProSekunde = 0;
    double dMedianMs = 0;
    double dP99Ms = 0;
    double dMaxMs = 0;
    // Compared with iGespeichert, this shows whether every reported save reached the database.
    qint64 iNeueZeilen = 0; // journal rows the database gained
    QString sFehler;
};

// Opens only the database, without LoadAll, counts every row of Journal and closes again, so the
// writers can open the home afterwards. Returns -1 when no row comes back.
qint64 ZaehleJournale(const QString& sOrdner)
{
    TBenchHome::SetAppFolder(sOrdner);
    TKwDBManager::GetInstance().Initialize();
    qint64 n = -1;
    {
        TOwnDbStatement s(TKwDBManager::GetInstance().GetConnection(),
                          QStringLiteral("SELECT count(*) FROM Journal"));
        if (s.Step())
            n = s.Int(0);
    }
    SchliesseHeim();
    return n;
}

// Starts the writers on the home of that folder, lets them all begin at
// once and sums what they report.
TSchreiberZahlen Schreibe(const QString& sOrdner, const TOptionen& o, const QString& sBoden = QString())
{
    TSchreiberZahlen z;
    const qint64 vorher = ZaehleJournale(sOrdner);
    QTemporaryDir tmp;
    std::vector<std::unique_ptr<QProcess>> prozesse;
    for (int i = 0; i < o.iSchreiber; ++i) {
        auto p = std::make_unique<QProcess>();
        // The writers' errors appear on this program's stderr; their stdout stays readable here
        // for "bereit" and the result line.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each writer is this executable in writer mode, with its own output file named by its
        // index. An empty sBoden is passed on as "--floor=", which keeps the writer on the
        // program's save path.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--writer=") + sOrdner, QStringLiteral("--seconds=%1").arg(o.iSekunden),
                  QStringLiteral("--out=%1/%2").arg(tmp.path()).arg(i), QStringLiteral("--floor=") + sBoden});
        prozesse.push_back(std::move(p));
    }
    for (auto& p : prozesse) {
        bool bereit = false;
        // Other lines are skipped until "bereit" arrives; the loop also ends when the process has
        // exited and no line is left to read.
        while (!bereit && (p->canReadLine() || p->state() != QProcess::NotRunning)) {
            if (p->canReadLine())
                bereit = p->readLine().trimmed() == "bereit";
            else
                p->waitForReadyRead(1000);
        }
        // If one writer never becomes ready, all writers are killed and only sFehler is filled.
        if (!bereit) {
            z.sFehler = QStringLiteral("ein Schreiber ist nicht bereit geworden");
            for (auto& q : prozesse)
                q->kill();
            return z;
        }
    }
    for (auto& p : prozesse)
        p->write("los\n");
    std::vector<double> alle;
    for (int i = 0; i < int(prozesse.size()); ++i) {
        QProcess& p = *prozesse[size_t(i)];
        // The wait allows the writing time plus 600 seconds.
        p.waitForFinished((o.iSekunden + 600) * 1000);
        QList<QByteArray> teile;
        // The last "ergebnis" line wins.
        for (const QByteArray& zeile : p.readAll().split('\n'))
            if (zeile.startsWith("ergebnis "))
                teile = zeile.trimmed().split(' ');
        // A writer without a result is noted and its times are skipped; the others are still
        // counted.
        if (teile.size() != 4) {
            z.sFehler = QStringLiteral("ein Schreiber hat kein Ergebnis gemeldet");
            continue;
        }
        z.iAbgewiesen += teile[1].toLongLong();
        z.iFehler += teile[2].toLongLong();
        const double dauer = teile[3].toDouble() / 1e9;
        QFile datei(QStringLiteral("%1/%2").arg(tmp.path()).arg(i));
        (void)datei.open(QIODevice::ReadOnly);
        const QByteArray roh = datei.readAll();
        const auto* werte = reinterpret_cast<const qint64*>(roh.constData());
        const qsizetype n = roh.size() / qsizetype(sizeof(qint64));
        qint64 gespeichert = 0;
        for (qsizetype k = 0; k < n; ++k) {
            // Failed attempts enter the pooled times by their absolute value, so the percentiles
            // cover all attempts.
            alle.push_back(Ms(werte[k] < 0 ? -werte[k] : werte[k]));
            if (werte[k] >= 0)
                ++gespeichert;
        }
        z.iGespeichert += gespeichert;
        // Each writer's rate uses its own duration, and the rates are summed. Example: two writers
        // with 3000 saves in 30 s each give 200 per second.
        z.dProSekunde += double(gespeichert) / dauer;
    }
    if (!alle.empty()) {
        std::sort(alle.begin(), alle.end());
        // Nearest rank, index ceil(q·n) − 1. Example: n = 1000 and q = 0.99 give index 989, the
        // 990th smallest value; n = 4 and q = 0.5 give index 1.
        const auto rang = [&](double q) {
            return alle[size_t(std::max<double>(0, std::ceil(q * double(alle.size())) - 1))];
        };
        z.dMedianMs = rang(0.5);
        z.dP99Ms = rang(0.99);
        z.dMaxMs = alle.back();
    }
    z.iNeueZeilen = ZaehleJournale(sOrdner) - vorher;
    return z;
}

// ---------------------------------------------------------------- single process

struct TAbfrage
{
    QByteArray sSql;
    QList<QByteArray> arWerte;
    // One flag per value: true means SQL NULL, and arWerte then holds an empty array in that
    // place.
    QList<bool> arNull;
};

// The SELECTs the server saw from one backend since a point in its log, with
// their parameters as the server logged them.
QList<TAbfrage> LeseAbfragen(const QString& sLog, qint64 iAb, qint64 iPid)
{
    QFile datei(sLog);
    (void)datei.open(QIODevice::ReadOnly);
    // Only the part written after offset iAb is read, which is the log written since that point.
    datei.seek(iAb);
    const QString text = QString::fromUtf8(datei.readAll());
    // Only lines carrying "[pid] " belong to the backend being followed.
    const QString marke = QStringLiteral("[%1] ").arg(iPid);
    // Lines without a leading date continue the previous entry; while a SELECT is open they are
    // added to its text.
    static const QRegularExpression zeilenAnfang(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d "));
    // Matches statements logged as "execute <name>:" and as "statement:".
    static const QRegularExpression anweisung(QStringLiteral("LOG:  (?:execute [^:]*|statement): (.*)$"));
    static const QRegularExpression parameter(QStringLiteral("\\$(\\d+) = (NULL|'((?:[^']|'')*)')"));
    QList<TAbfrage> abfragen;
    bool offen = false; // the last entry of this backend was a SELECT
    for (const QString& zeile : text.split(QLatin1Char('\n'))) {
        if (!zeilenAnfang.match(zeile).hasMatch()) {
            if (offen)
                abfragen.last().sSql += "\n" + zeile.toUtf8();
            continue;
        }
        offen = false;
        if (!zeile.contains(marke))
            continue;
        const QRegularExpressionMatch m = anweisung.match(zeile);
        if (m.hasMatch()) {
            const QString sql = m.captured(1);
            if (sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)) {
                abfragen.append({sql.toUtf8(), {}, {}});
                offen = true;
            }
            continue;
        }
        // A parameter line adds its values to the last captured SELECT. Example: "$1 = 'O''Brien',
        // $2 = NULL" gives O'Brien and a null flag.
        if (zeile.contains(QStringLiteral("DETAIL:  parameters: ")) && !abfragen.isEmpty()) {
            auto it = parameter.globalMatch(zeile);
            while (it.hasNext()) {
                const QRegularExpressionMatch p = it.next();
                const bool null = p.captured(2) == QStringLiteral("NULL");
                abfragen.last().arNull.append(null);
                abfragen.last().arWerte.append(
                    null ? QByteArray()
                         : p.captured(3).replace(QStringLiteral("''"), QStringLiteral("'")).toUtf8());
            }
        }
    }
    return abfragen;
}

// Steps through the rows of those SELECTs with bare libpq, every column read
// once in the text form the server sends. Returns the rows, or -1.
qint64 StepAbfragen(PGconn* obConn, const QList<TAbfrage>& arAbfragen, bool fZeigen = false)
{
    // Returns -1 at the first query that does not return rows, after printing the server's
    // message.
    qint64 zeilen = 0;
    qint64 sink = 0;
    for (const TAbfrage& a : arAbfragen) {
        QElapsedTimer uhr;
        uhr.start();
        std::vector<const char*> werte;
        for (int i = 0; i < a.arWerte.size(); ++i)
            werte.push_back(a.arNull[i] ? nullptr : a.arWerte[i].constData());
        PGresult* res = PQexecParams(obConn, a.sSql.constData(), int(werte.size()), nullptr, werte.data(),
                                     nullptr, nullptr, 0);
        if (PQresultStatus(res) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "%s\n", PQresultErrorMessage(res));
            PQclear(res);
            return -1;
        }
        const int n = PQntuples(res);
        const int spalten = PQnfields(res);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < spalten; ++c)
                sink += PQgetvalue(res, r, c)[0] + PQgetlength(res, r, c);
        zeilen += n;
        PQclear(res);
        if (fZeigen)
            std::printf("%8.2f ms %6d Zeilen  %s\n", Ms(uhr.nsecsElapsed()), n, a.sSql.left(150).constData());
    }
    // DoNotOptimize keeps the compiler from dropping the reads.
    benchmark::DoNotOptimize(sink);
    return zeilen;
}

struct TEinzelZahlen
{
    double dLoadAllMs = 0;
    double dBodenMs = 0; // server only
    qint64 iBodenZeilen = 0;
    int iBodenAbfragen = 0;
    double dSpeichernMs = 0;
    qint64 iJournale = 0;
    qint64 iPersonen = 0;
};

// ClearAll makes LoadAll read everything again. The clock stops before the wait, so the picture
// thread is not timed, but it is still waited for so it never overlaps the next measurement.
double LoadAllMs()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    accessor.ClearAll();
    QElapsedTimer uhr;
    uhr.start();
    accessor.LoadAll();
    const qint64 ns = uhr.nsecsElapsed();
    accessor.WaitForProfilBildThread();
    return Ms(ns);
}

double SpeichernMs(int iMal)
{
    const QList<qint32> kinder = TBenchHome::ZweiKinder();
    std::vector<double> zeiten;
    for (int i = 0; i < iMal; ++i) {
        // Each save is a new entry with the same two children, built outside the clock.
        TKwBoJournal* journal = TBenchHome::NeuesJournal(kinder);
        QElapsedTimer uhr;
        uhr.start();
        TKwDataAccessor::GetInstance().Save(journal);
        zeiten.push_back(Ms(uhr.nsecsElapsed()));
    }
    return Median(zeiten);
}

// LoadAll and one save on the open home; on the server LoadAll alternates
// with its floor, so that both see the same state of the machine.
TEinzelZahlen MesseEinzeln(const TOptionen& o, TTestPostgres* obServer)
{
    TEinzelZahlen z;
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    PGconn* boden = nullptr;
    QList<TAbfrage> abfragen;
    if (obServer) {
        TOwnDbConnection& c = TKwDBManager::GetInstance().GetConnection();
        qint64 pid = 0;
        {
            // The backend pid picks this connection's lines out of the server log.
            TOwnDbStatement s(c, QStringLiteral("SELECT pg_backend_pid()"));
            if (s.Step())
                pid = s.Int(0);
        }
        // Statement logging is turned on for this session only, around one LoadAll that is not
        // counted among the runs.
        c.Exec(QStringLiteral("SET log_statement = 'all'"));
        // The log size before the load is the offset from which LeseAbfragen starts reading.
        const qint64 ab = QFileInfo(obServer->LogFile()).size();
        LoadAllMs();
        c.Exec(QStringLiteral("RESET log_statement"));
        abfragen = LeseAbfragen(obServer->LogFile(), ab, pid);
        z.iBodenAbfragen = int(abfragen.size());

        boden = BodenVerbindung();
    }
    std::vector<double> laden;
    std::vector<double> bodenZeiten;
    // LoadAll and the floor alternate in each run, so both see the same state of the machine.
    for (int i = 0; i < o.iLaeufe; ++i) {
        laden.push_back(LoadAllMs());
        if (boden) {
            QElapsedTimer uhr;
            uhr.start();
            // The row count is overwritten in each run, and SQL is printed only in the last run
            // when asked for.
            z.iBodenZeilen = StepAbfragen(boden, abfragen, o.fSqlZeigen && i == o.iLaeufe - 1);
            bodenZeiten.push_back(Ms(uhr.nsecsElapsed()));
        }
    }
    if (boden)
        PQfinish(boden);
    z.dLoadAllMs = Median(laden);
    z.dBodenMs = Median(bodenZeiten);
    z.iJournale = accessor.GetJournalListe().Count();
    z.iPersonen = accessor.GetPersonListe().Count();
    // The saves come last and add entries to this home, which stay for the writer phases.
    z.dSpeichernMs = SpeichernMs(o.iSpeichern);
    return z;
}

// A program folder whose configuration points at the server database.
void SchreibeServerKonfiguration(const QString& sOrdner, const TTestPostgres& obServer)
{
    // Writes the file config/morvendo.ini; the write throws when the file cannot be opened.
    QDir().mkpath(sOrdner + QStringLiteral("/config"));
    QFile ini(sOrdner + QStringLiteral("/config/morvendo.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the configuration");
    ini.write(
        QStringLiteral("[Datenbank]\nServer=127.0.0.1\nPort=%1\nName=morvendo\nBenutzer=%2\nPasswort=%3\n")
            .arg(obServer.Port())
            .arg(obServer.User(), obServer.Password())
            .toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is created, so no display is needed. Writer processes inherit the
    // setting through the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const TOptionen o = LeseOptionen(argc, argv);
    try {
        // Writer mode returns before TBenchHome, so writers never touch the cache or Google
        // Benchmark.
        if (!o.sSchreiberOrdner.isEmpty())
            return Schreiber(o);

        TBenchHome home(argc, argv);
        if (!home.IsReady())
            return 1;
        TTestPostgres server(true);
        if (!server.Start()) {
            std::fprintf(stderr, "kein PostgreSQL: %s\n", qPrintable(server.Error()));
            return 1;
        }
        // The temporary folder holds only the configuration that points at the server.
        QTemporaryDir serverOrdner;
        SchreibeServerKonfiguration(serverOrdner.path(), server);

        std::fprintf(stderr, "Erzeuge das Testheim auf dem Server ...\n");
        QElapsedTimer erzeugen;
        erzeugen.start();
        OeffneHeim(serverOrdner.path());
        // The run goes on only when the connection is a server connection, so the second home is
        // surely on PostgreSQL.
        if (!TKwDBManager::GetInstance().GetConnection().IsServer())
            throw std::runtime_error("the home did not open on the server");
        // The same options as the cached home, with the same seed and scale, so both engines hold
        // a home generated the same way.
        TKwSeedGenerator(TKwSeedOptions::Benchmark(home.Scale())).Fill();
        SchliesseHeim();
        std::fprintf(stderr, "... fertig nach %.1f s\n", erzeugen.elapsed() / 1000.0);

        std::fprintf(stderr, "Dateien: LoadAll, Speichern ...\n");
        // The file home is closed before the server home is opened, because both use the same
        // singleton services.
        home.Open();
        const TEinzelZahlen dateien = MesseEinzeln(o, nullptr);
        home.Close();
        std::fprintf(stderr, "Server: LoadAll, Boden, Speichern ...\n");
        OeffneHeim(serverOrdner.path());
        const TEinzelZahlen srv = MesseEinzeln(o, &server);
        SchliesseHeim();

        std::fprintf(stderr, "Dateien: %d Schreiber, %d s ...\n", o.iSchreiber, o.iSekunden);
        // File writers use the working copy, which already holds the entries from the single
        // saves.
        const TSchreiberZahlen dateienSchreiber = Schreibe(home.ArbeitsPfad(), o);
        std::fprintf(stderr, "Server: %d Schreiber, %d s ...\n", o.iSchreiber, o.iSekunden);
        const TSchreiberZahlen srvSchreiber = Schreibe(serverOrdner.path(), o);
        std::fprintf(stderr, "Server, blankes libpq: %d Schreiber, %d s, mit und ohne NOTIFY ...\n",
                     o.iSchreiber, o.iSekunden);
        // The bare libpq phases run after the program's own server phase, on the same database.
        const TSchreiberZahlen bodenNotify = Schreibe(serverOrdner.path(), o, QStringLiteral("notify"));
        const TSchreiberZahlen bodenOhne = Schreibe(serverOrdner.path(), o, QStringLiteral("ohne"));

        std::printf("\nHeim: --scale=%g, %lld Journale der letzten 12 Monate geladen (Server: %lld), "
                    "%lld Personen\n",
                    home.Scale(), static_cast<long long>(dateien.iJournale),
                    static_cast<long long>(srv.iJournale), static_cast<long long>(dateien.iPersonen));
        std::printf("%-44s %12s %12s\n", "Messung", "Dateien", "Server");
        std::printf("%-44s %9.1f ms %9.1f ms\n", "LoadAll (Median)", dateien.dLoadAllMs, srv.dLoadAllMs);
        std::printf("%-44s %12s %9.1f ms  (%d SELECTs, %lld Zeilen)\n",
                    "  Boden: dieselben SELECTs, blankes libpq", "", srv.dBodenMs, srv.iBodenAbfragen,
                    static_cast<long long>(srv.iBodenZeilen));
        // Prints 0 when no floor time was measured.
        std::printf("%-44s %12s %12.2f\n", "  Faktor LoadAll / Boden", "",
                    srv.dBodenMs > 0 ? srv.dLoadAllMs / srv.dBodenMs : 0.0);
        std::printf("%-44s %9.2f ms %9.2f ms\n", "Journal mit zwei Kindern speichern (Median)",
                    dateien.dSpeichernMs, srv.dSpeichernMs);
        const QByteArray titel =
            QStringLiteral("%1 Schreiber, %2 s").arg(o.iSchreiber).arg(o.iSekunden).toUtf8();
        std::printf("%-44s\n", titel.constData());
        std::printf("%-44s %12.1f %12.1f\n", "  Speicherungen pro Sekunde", dateienSchreiber.dProSekunde,
                    srvSchreiber.dProSekunde);
        std::printf("%-44s %9.1f ms %9.1f ms\n", "  Median", dateienSchreiber.dMedianMs,
                    srvSchreiber.dMedianMs);
        std::printf("%-44s %9.1f ms %9.1f ms\n", "  99. Perzentil (alle Versuche)", dateienSchreiber.dP99Ms,
                    srvSchreiber.dP99Ms);
        std::printf("%-44s %9.1f ms %9.1f ms\n", "  längste", dateienSchreiber.dMaxMs, srvSchreiber.dMaxMs);
        std::printf("%-44s %12lld %12lld\n", "  gespeichert",
                    static_cast<long long>(dateienSchreiber.iGespeichert),
                    static_cast<long long>(srvSchreiber.iGespeichert));
        std::printf("%-44s %12lld %12lld\n", "  neue Journal-Zeilen in der Datenbank",
                    static_cast<long long>(dateienSchreiber.iNeueZeilen),
                    static_cast<long long>(srvSchreiber.iNeueZeilen));
        std::printf("%-44s %12lld %12lld\n", "  abgewiesen (gesperrt)",
                    static_cast<long long>(dateienSchreiber.iAbgewiesen),
                    static_cast<long long>(srvSchreiber.iAbgewiesen));
        std::printf("%-44s %12lld %12lld\n", "  andere Fehler",
                    static_cast<long long>(dateienSchreiber.iFehler),
                    static_cast<long long>(srvSchreiber.iFehler));
        // Prints 0 when the files reached no saves per second.
        std::printf("%-44s %12s %12.2f\n", "  Durchsatz Server / Dateien", "",
                    dateienSchreiber.dProSekunde > 0 ? srvSchreiber.dProSekunde / dateienSchreiber.dProSekunde
                                                     : 0.0);
        std::printf("Boden auf dem Server (blankes libpq, dieselben Zeilen je Transaktion):\n");
        std::printf("%-44s %12s %12s\n", "", "mit NOTIFY", "ohne NOTIFY");
        std::printf("%-44s %12.1f %12.1f\n", "  Speicherungen pro Sekunde", bodenNotify.dProSekunde,
                    bodenOhne.dProSekunde);
        std::printf("%-44s %9.1f ms %9.1f ms\n", "  Median", bodenNotify.dMedianMs, bodenOhne.dMedianMs);
        std::printf("%-44s %9.1f ms %9.1f ms\n", "  99. Perzentil", bodenNotify.dP99Ms, bodenOhne.dP99Ms);
        std::printf("%-44s %12lld %12lld\n", "  Fehler", static_cast<long long>(bodenNotify.iFehler),
                    static_cast<long long>(bodenOhne.iFehler));
        // The error notes of all four writer phases are printed after the tables.
        for (const TSchreiberZahlen* z : {&dateienSchreiber, &srvSchreiber, &bodenNotify, &bodenOhne})
            if (!z->sFehler.isEmpty())
                std::printf("Fehler: %s\n", qPrintable(z->sFehler));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// Storage benchmarks on the synthetic ten-year home. Each figure is printed
// beside its floor, measured in the same run with the bare engine, so that
// the ratio rather than a noisy absolute time is what counts.
//
//   bench_storage [--scale=F] [benchmark options]
//
// The generated home is cached in bench-data/ beside the program; every run
// works on a fresh copy of it (BenchHome).

#include "BenchHome.h"

#include "KwAnhangManager.h"
#include "KwAnmeldung.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnAppPaths.h"
#include "OwnLogger.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

// Times loading, saving, attachment storage and login through the program's own classes; all but
// the login are paired with a _Floor benchmark doing the same database work with raw SQLite and
// zlib calls on the same connection. main writes a 1 MB text file to g_sAnhangDatei, opens the
// home once, registers the benchmarks and runs them with TRatioReporter, which prints each figure
// beside its floor with their ratio. The attachment benchmarks rely on run order:
// BM_AnhangSpeichern stores the IDs that BM_AnhangLaden reads back, and BM_AnhangSpeichern_Floor
// fills the BenchBlob table that BM_AnhangLaden_Floor reads.
QString g_sAnhangDatei; // a 1 MB document to attach

void BM_LoadAll(benchmark::State& state)
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    for (auto _ : state) {
        // ClearAll before each load and the wait for the profile picture thread after it are both
        // kept out of the time, so only LoadAll is measured. The wait is still done before the
        // next iteration starts.
        state.PauseTiming();
        accessor.ClearAll();
        state.ResumeTiming();
        accessor.LoadAll();
        state.PauseTiming();
        accessor.WaitForProfilBildThread();
        state.ResumeTiming();
    }
    // The counts come from the last load. VmHWM and VmRSS are read in kB and divided by 1024, so
    // peak_MB is the process's peak resident size so far and rss_MB its current one.
    state.counters["journale"] = double(accessor.GetJournalListe().Count());
    state.counters["personen"] = double(accessor.GetPersonListe().Count());
    state.counters["peak_MB"] = double(TBenchHome::ProcStatusKb("VmHWM:")) / 1024.0;
    state.counters["rss_MB"] = double(TBenchHome::ProcStatusKb("VmRSS:")) / 1024.0;
}

// Steps through the rows LoadAll reads, every column read once, with the
// bare engine API on the same connection.
void BM_LoadAll_Floor(benchmark::State& state)
{
    TOwnDbConnection& connection = TKwDBManager::GetInstance().GetConnection();
    sqlite3* db = connection.Handle();
    TDateTime von = 0;
    TDateTime bis = 0;
    // von and bis are bound below only to the statements that take exactly two parameters.
    TKwHelper::ConvertDatumIdsToVonBis(7, von, bis);
    // The person and journal queries are built by their query classes' StartSql for this
    // connection; the rest read whole tables.
    const QList<QByteArray> sqls = {
        TKwDBQueryPerson::StartSql(connection).toUtf8(),
        TKwDBQueryJournal::StartSql(connection).toUtf8(),
        "SELECT * FROM Einstellungen",
        "SELECT * FROM JournalVorlage",
        "SELECT * FROM NotizTitel",
        "SELECT * FROM Quali",
        "SELECT * FROM QualiVorlage",
        "SELECT * FROM Gruppe LEFT JOIN GruppePerson ON Gruppe.ID = GruppePerson.FK_GruppeID",
        "SELECT * FROM Einstufung",
        "SELECT * FROM Wohngruppe",
        "SELECT * FROM Eula",
    };
    qint64 rows = 0;
    for (auto _ : state) {
        qint64 sink = 0;
        for (const QByteArray& sql : sqls) {
            sqlite3_stmt* stmt = nullptr;
            // A statement that fails to prepare ends the benchmark with SQLite's message.
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(db));
                return;
            }
            if (sqlite3_bind_parameter_count(stmt) == 2) {
                sqlite3_bind_double(stmt, 1, von);
                sqlite3_bind_double(stmt, 2, bis);
            }
            const int columns = sqlite3_column_count(stmt);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                ++rows;
                for (int c = 0; c < columns; ++c) {
                    // Each value is read once in its stored type and folded into sink, so the
                    // reads cannot be optimised away; blobs and NULLs are skipped.
                    switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER:
                        sink += sqlite3_column_int64(stmt, c);
                        break;
                    case SQLITE_FLOAT:
                        sink += qint64(sqlite3_column_double(stmt, c));
                        break;
                    case SQLITE_TEXT:
                        // the stored UTF-8 as it is: no conversion at all
                        sink += reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))[0];
                        // The first byte and the byte count touch the text without copying it.
                        sink += sqlite3_column_bytes(stmt, c);
                        break;
                    default:
                        break;
                    }
                }
            }
            sqlite3_finalize(stmt);
        }
        benchmark::DoNotOptimize(sink);
    }
    // rows keeps growing over all iterations, so dividing gives rows per pass: 30000 rows over 3
    // iterations gives 10000.
    state.counters["zeilen"] = double(rows) / double(state.iterations());
}

void BM_SaveJournal(benchmark::State& state)
{
    // Each iteration saves one new journal linked to the same two children.
    const QList<qint32> kinder = TBenchHome::ZweiKinder();
    for (auto _ : state)
        TKwDataAccessor::GetInstance().Save(TBenchHome::NeuesJournal(kinder));
}

// The same rows written with prepared statements in one transaction.
void BM_SaveJournal_Floor(benchmark::State& state)
{
    TOwnDbConnection& connection = TKwDBManager::GetInstance().GetConnection();
    sqlite3* db = connection.Handle();
    const QList<qint32> kinder = TBenchHome::ZweiKinder();
    sqlite3_stmt* journal = nullptr;
    sqlite3_stmt* kind = nullptr;
    // ?3 fills all four date columns with one value; the other columns are constants in the SQL
    // text.
    sqlite3_prepare_v2(
        db,
        "INSERT INTO Journal (DbStatus, Titel, Notiz, JournalTyp, ErfassungDatum, JournalDatum, "
        "ErfasserID, CreateDatum, ModifyDatum) VALUES (1, ?1, ?2, 1, ?3, ?3, 1, ?3, ?3)",
        -1, &journal, nullptr);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO JournalKind (DbStatus, FK_JournalID, FK_KindID, FK_WohngruppeID, CreateDatum, "
        "ModifyDatum) VALUES (1, ?1, ?2, 1, ?3, ?3)",
        -1, &kind, nullptr);
    // Only the prepares are checked; both statements are then reused in every iteration through
    // reset.
    if (!journal || !kind) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    // These UTF-8 buffers outlive both statements, which SQLITE_STATIC binding requires.
    const QByteArray titel = QStringLiteral("Gespräch").toUtf8();
    const QByteArray notiz =
        QStringLiteral("Ein Eintrag wie ein Betreuer ihn im Lauf des Tages schreibt, zwei Sätze "
                       "lang. Beide Kinder waren dabei.")
            .toUtf8();
    for (auto _ : state) {
        // One IMMEDIATE transaction covers the journal row and its links, so each iteration pays
        // one commit.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(journal, 1, titel.constData(), int(titel.size()), SQLITE_STATIC);
        sqlite3_bind_text(journal, 2, notiz.constData(), int(notiz.size()), SQLITE_STATIC);
        sqlite3_bind_double(journal, 3, 46000.0);
        sqlite3_step(journal);
        sqlite3_reset(journal);
        // The rowid just inserted is the journal ID that every JournalKind row links to.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (qint32 k : kinder) {
            sqlite3_bind_int64(kind, 1, id);
            sqlite3_bind_int(kind, 2, k);
            sqlite3_bind_double(kind, 3, 46000.0);
            sqlite3_step(kind);
            sqlite3_reset(kind);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(journal);
    sqlite3_finalize(kind);
}

// BM_AnhangSpeichern appends each stored attachment's database number and ID here; BM_AnhangLaden
// uses only the first pair.
std::vector<std::pair<qint32, qint32>> g_arGespeicherteAnhaenge; // (db number, id)

void BM_AnhangSpeichern(benchmark::State& state)
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    // One journal is saved once, then each iteration adds one more attachment to its list and
    // saves the journal again.
    TKwBoJournal* journal = TBenchHome::NeuesJournal(TBenchHome::ZweiKinder());
    accessor.Save(journal);
    for (auto _ : state) {
        auto* meta = new TKwBoAnhangMeta;
        TKwAnhangManager::GetInstance().CreateNewAnhangMeta(g_sAnhangDatei, meta,
                                                            TKwBoAnhangMeta::kDokumentTypAnhang);
        journal->GetAnhangListe().Add(meta);
        accessor.Save(journal);
        g_arGespeicherteAnhaenge.emplace_back(meta->GetFK_DbNummer(), meta->GetFK_DbId());
    }
    // Bytes are counted as the source file size per iteration: 5 iterations of the 1,000,000-byte
    // file count as 5,000,000 bytes.
    state.SetBytesProcessed(state.iterations() * QFileInfo(g_sAnhangDatei).size());
}

void BM_AnhangSpeichern_Floor(benchmark::State& state)
{
    TOwnDbConnection& connection = TKwDBManager::GetInstance().GetConnection();
    sqlite3* db = connection.Handle();
    // The floor's blobs go to a separate table, created here if it does not exist yet.
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS BenchBlob (ID INTEGER PRIMARY KEY, Daten BLOB)", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO BenchBlob (Daten) VALUES (?1)", -1, &insert, nullptr);
    // Reading the file and compressing it are both inside the timed loop.
    for (auto _ : state) {
        QFile file(g_sAnhangDatei);
        (void)file.open(QIODevice::ReadOnly);
        const QByteArray daten = file.readAll();
        // compressBound gives the largest size compress2 can produce. compress2 then sets laenge
        // to the real compressed size, and only that length is bound. Level 9 is zlib's strongest
        // setting.
        uLongf laenge = compressBound(uLong(daten.size()));
        QByteArray stream(int(laenge), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef*>(stream.data()), &laenge,
                  reinterpret_cast<const Bytef*>(daten.constData()), uLong(daten.size()), 9);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_blob(insert, 1, stream.constData(), int(laenge), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    state.SetBytesProcessed(state.iterations() * QFileInfo(g_sAnhangDatei).size());
}

void BM_AnhangLaden(benchmark::State& state)
{
    // If no attachment was stored, for instance because BM_AnhangSpeichern was filtered out, the
    // benchmark is skipped with an error.
    if (g_arGespeicherteAnhaenge.empty()) {
        state.SkipWithError("no attachment stored");
        return;
    }
    const auto [nummer, id] = g_arGespeicherteAnhaenge.front();
    for (auto _ : state) {
        TKwBoAnhang anhang;
        TKwDataAccessor::GetInstance().LoadAnhang(anhang, nummer, id);
        benchmark::DoNotOptimize(anhang.GetDaten().size());
    }
}

void BM_AnhangLaden_Floor(benchmark::State& state)
{
    TOwnDbConnection& connection = TKwDBManager::GetInstance().GetConnection();
    sqlite3* db = connection.Handle();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT Daten FROM BenchBlob LIMIT 1", -1, &select, nullptr);
    const qint64 groesse = QFileInfo(g_sAnhangDatei).size();
    for (auto _ : state) {
        // The reset before each step makes the one prepared SELECT return its first row again in
        // every iteration.
        sqlite3_reset(select);
        // No row means BM_AnhangSpeichern_Floor stored nothing, and the loop stops with an error.
        if (sqlite3_step(select) != SQLITE_ROW) {
            state.SkipWithError("no blob stored");
            break;
        }
        // The destination is sized to the original file, the capacity uncompress needs; laenge
        // comes back as the number of bytes written.
        QByteArray daten(int(groesse), Qt::Uninitialized);
        uLongf laenge = uLongf(groesse);
        uncompress(reinterpret_cast<Bytef*>(daten.data()), &laenge,
                   static_cast<const Bytef*>(sqlite3_column_blob(select, 0)),
                   uLong(sqlite3_column_bytes(select, 0)));
        benchmark::DoNotOptimize(daten.data());
    }
    sqlite3_finalize(select);
}

// Prints the usual table and then each figure against its floor.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    // For each function name, keeps the time of each single run and of the median aggregate; mean
    // and the other aggregates are dropped. A later run overwrites an earlier one with the same
    // name.
    void ReportRuns(const std::vector<Run>& arRuns) override
    {
        ConsoleReporter::ReportRuns(arRuns);
        for (const Run& run : arRuns) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            std::string name = run.run_name.function_name;
            m_arZeit[name] = run.GetAdjustedRealTime();
            m_arEinheit[name] = benchmark::GetTimeUnitString(run.time_unit);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // After the usual output, one line for each benchmark that has a _Floor partner: both
        // times and their ratio. For example, 12.00 ms against 3.00 ms gives 4.00. Lines follow
        // the map's name order, and benchmarks without a floor, such as the login, are left out.
        std::printf("\n%-22s %14s %14s %8s\n", "Messung", "morvendo", "Boden", "Faktor");
        for (const auto& [name, zeit] : m_arZeit) {
            if (name.ends_with("_Floor"))
                continue;
            const auto floor = m_arZeit.find(name + "_Floor");
            if (floor == m_arZeit.end())
                continue;
            // c_str() + 3 drops the BM_ prefix. Both times are printed with the figure's unit,
            // which matches because every benchmark here is registered in milliseconds.
            std::printf("%-22s %11.2f %-2s %11.2f %-2s %8.2f\n", name.c_str() + 3, zeit,
                        m_arEinheit[name].c_str(), floor->second, m_arEinheit[name].c_str(),
                        zeit / floor->second);
        }
    }

private:
    // Adjusted real time and unit string per function name; ReportRuns fills them and Finalize
    // reads them.
    std::map<std::string, double> m_arZeit;
    std::map<std::string, std::string> m_arEinheit;
};

// One login as the login dialog checks it: the count of wrong passwords read
// from the database and the password checked at the program's own cost. A
// login must stay under half a second (grenze_ms).
void BM_Anmeldung(benchmark::State& state)
{
    TKwDBManager& manager = TKwDBManager::GetInstance();
    TKwBoPerson person;
    person.SetID(1);
    const QString passwort = QStringLiteral("Sonnenblume-2026!");
    const TKwPasswortHasher hasher; // the program's costs, not the home's
    // The stored password is a hash from the same hasher that Anmelden is given.
    person.SetPasswort(hasher.Hash(passwort));
    // The callback given for the logged-in person does nothing.
    TKwAnmeldung anmeldung(
        manager.GetAnmeldung(), hasher, [](TKwBoPerson*) {},
        TKwInstallation::GetInstance().GetPasswortSalt());
    for (auto _ : state) {
        // A login that does not end as Angemeldet marks the run as failed with this message.
        if (anmeldung.Anmelden(person, passwort).eArt != TKwAnmeldung::TArt::Angemeldet)
            state.SkipWithError("Fehler: die Anmeldung gelingt nicht");
    }
    // grenze_ms is a fixed counter printed beside the measured time for comparison; nothing checks
    // it.
    state.counters["grenze_ms"] = 500;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QGuiApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TBenchHome home(argc, argv);
    if (!home.IsReady())
        return 1;
    try {
        // A 1 MB document: text, which the zlib stream shrinks like office files.
        g_sAnhangDatei = home.ArbeitsPfad() + QStringLiteral("/Dokument.txt");
        {
            QFile file(g_sAnhangDatei);
            (void)file.open(QIODevice::WriteOnly);
            // The fixed seed makes the file the same on every run. Each step appends a number
            // below 100000, followed by CRLF when (x >> 16) % 7 is 0 and by " Bericht " otherwise.
            quint32 x = 12345;
            QByteArray daten;
            while (daten.size() < 1000000) {
                x = x * 1103515245u + 12345u;
                daten += QByteArray::number(x % 100000) + ((x >> 16) % 7 == 0 ? "\r\n" : " Bericht ");
            }
            // The last append overshoots, so truncating makes the file exactly 1,000,000 bytes.
            daten.truncate(1000000);
            file.write(daten);
        }
        // The home is opened once and stays open for every benchmark, so they all share one
        // connection and see what earlier ones stored.
        home.Open();

        // Benchmarks run in registration order, so each attachment store runs before the load that
        // reads its data.
        benchmark::RegisterBenchmark("BM_LoadAll", BM_LoadAll)->Unit(benchmark::kMillisecond)->Repetitions(5);
        benchmark::RegisterBenchmark("BM_LoadAll_Floor", BM_LoadAll_Floor)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("BM_SaveJournal", BM_SaveJournal)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("BM_SaveJournal_Floor", BM_SaveJournal_Floor)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("BM_AnhangSpeichern", BM_AnhangSpeichern)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("BM_AnhangSpeichern_Floor", BM_AnhangSpeichern_Floor)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("BM_AnhangLaden", BM_AnhangLaden)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("BM_AnhangLaden_Floor", BM_AnhangLaden_Floor)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark("BM_Anmeldung", BM_Anmeldung)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3);
        // TRatioReporter prints the normal console table and then the ratio table once all runs
        // are done.
        TRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        home.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

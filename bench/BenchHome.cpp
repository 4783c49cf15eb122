/*
 * Builds the synthetic home a benchmark runs on and opens it the way the program does. The
 * constructor removes --scale=F from the arguments, passes the rest to Google Benchmark, and calls
 * EnsureHome to build or reuse the cached home for that seed and scale. It then copies the main
 * database and the newest attachment database into the temporary working folder. Open and Close
 * load and drop that copy through the program's singleton services. IsReady turns true only after
 * every copy succeeded, so callers check it before Open.
 */
#include "BenchHome.h"

#include "KwSeedGenerator.h"

#include "KwAnhangManager.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnAppPaths.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <vector>

TBenchHome::TBenchHome(int& argc, char** argv)
{
    // The environment variable gives the default; a --scale= argument found by the loop below
    // overrides it.
    double scale = qEnvironmentVariableIsSet("MORVENDO_BENCH_SCALE")
                       ? qEnvironmentVariable("MORVENDO_BENCH_SCALE").toDouble()
                       : 1.0;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // Example: "--scale=0.1" gives mid(8) = "0.1", so the scale is 0.1; text that is not a
        // number becomes 0 and is rejected at the check below.
        if (arg.startsWith("--scale="))
            scale = arg.mid(8).toDouble();
        else
            args.push_back(argv[i]);
    }
    // Only the arguments that remain reach Google Benchmark, so it never parses --scale; the
    // caller's argc and argv stay unchanged.
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    // A scale of zero or below, including an unparsable one, leaves m_fReady false and m_dScale at
    // 1.0.
    if (scale <= 0) {
        std::fprintf(stderr, "--scale muss grösser als 0 sein\n");
        return;
    }
    m_dScale = scale;
    try {
        // Exceptions derived from std::exception, from here to the end of the copying, are printed
        // and leave the object not ready.
        const QString home = EnsureHome(scale);
        // QFile::copy creates no folders, so the Database folder must exist in the working copy
        // first.
        QDir().mkpath(ArbeitsPfad() + QStringLiteral("/Database"));
        if (!QFile::copy(home + QStringLiteral("/Database/morvendo.abs"),
                         ArbeitsPfad() + QStringLiteral("/Database/morvendo.abs"))) {
            std::fprintf(stderr, "Die Datenbank kann nicht kopiert werden\n");
            return;
        }
        // The attachment database new content goes into (the one with the
        // highest number): attachments stored there refer to it, and the
        // program never makes such a database anew.
        int aktuell = 0;
        // Example: with morvendo_anhang1.abs and morvendo_anhang3.abs in the cache, aktuell ends
        // as 3 and only number 3 is copied; with no such files it stays 0.
        for (const QString& name : QDir(home + QStringLiteral("/Database"))
                                       .entryList({QStringLiteral("morvendo_anhang*.abs")}, QDir::Files))
            aktuell = qMax(aktuell, TKwDBManager::AnhangNummerFromName(name));
        const QString anhang = QStringLiteral("/Database/morvendo_anhang%1.abs").arg(aktuell);
        // When aktuell is 0, no attachment database is copied and the run still becomes ready.
        if (aktuell > 0 && !QFile::copy(home + anhang, ArbeitsPfad() + anhang)) {
            std::fprintf(stderr, "Die Anhang-Datenbank kann nicht kopiert werden\n");
            return;
        }
        m_fReady = true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

// Only the singletons are destroyed here; an open database is finalised only through Close.
TBenchHome::~TBenchHome()
{
    CloseAll();
}

void TBenchHome::Open()
{
    // The folder must be set before Initialize so that the database manager opens the working copy
    // and not the cached home.
    SetAppFolder(ArbeitsPfad());
    TKwDBManager::GetInstance().Initialize();
    TKwDataAccessor::GetInstance().LoadAll();
    // Waiting here keeps the profile picture thread from running on into whatever the caller
    // measures next.
    TKwDataAccessor::GetInstance().WaitForProfilBildThread();
}

void TBenchHome::Close()
{
    // Finalize runs only on an initialised manager, so Close also works after a failed or missing
    // Open.
    if (TKwDBManager::GetInstance().IsInitialized())
        TKwDBManager::GetInstance().Finalize();
    CloseAll();
}

// Returns the first number after the field name, or -1 when the file cannot be opened or no line
// starts with szFeld. Example: for "VmRSS:" and the line "VmRSS:   123456 kB", the rest trims to
// "123456 kB" and gives 123456. The match is a prefix, so the field name should include its colon.
qint64 TBenchHome::ProcStatusKb(const char* szFeld)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(szFeld))
            return line.mid(int(qstrlen(szFeld))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void TBenchHome::SetAppFolder(const QString& sPfad)
{
    TOwnAppPaths::SetApplPfad(sPfad);
    TOwnAppPaths::SetApplName(QStringLiteral("morvendo"));
    // Reload comes after both the path and the name are set, so it sees the new folder.
    TKwInstallation::Reload();
}

void TBenchHome::CloseAll()
{
    TKwDataAccessor::DestroyInstance();
    TKwAnhangManager::DestroyInstance();
    TKwDBManager::DestroyInstance();
    TKwUserManager::DestroyInstance();
}

// The cache folder name holds the seed and the scale. Example: seed 4711 at scale 0.5 gives
// bench-data/home-4711-0.5 beside the executable, so each pair gets its own home.
QString TBenchHome::EnsureHome(double fScale)
{
    const TKwSeedOptions options = TKwSeedOptions::Benchmark(fScale);
    const QString pfad = QCoreApplication::applicationDirPath() +
                         QStringLiteral("/bench-data/home-%1-%2").arg(options.iSeed).arg(fScale);
    // The "complete" marker is written only after a full generation, so a folder left by an
    // interrupted run is deleted below and generated again.
    if (QFile::exists(pfad + QStringLiteral("/complete")))
        return pfad;
    QDir(pfad).removeRecursively();
    QDir().mkpath(pfad);
    std::fprintf(stderr, "Erzeuge das Testheim (%d Journale) in %s ...\n", options.iJournale,
                 qPrintable(pfad));
    QElapsedTimer timer;
    timer.start();
    // Generation runs directly in the cache folder, so the databases it writes are the ones later
    // copied.
    SetAppFolder(pfad);
    TKwDBManager::GetInstance().Initialize();
    TKwDataAccessor::GetInstance().LoadAll();
    TKwDataAccessor::GetInstance().WaitForProfilBildThread();
    TKwSeedGenerator(options).Fill();
    // The database is finalised before the marker is written, so the marker never stands for a
    // home whose writes are still open.
    TKwDBManager::GetInstance().Finalize();
    CloseAll();
    QFile marker(pfad + QStringLiteral("/complete"));
    (void)marker.open(QIODevice::WriteOnly);
    std::fprintf(stderr, "... fertig nach %.1f s\n", timer.elapsed() / 1000.0);
    return pfad;
}

// Returns a new, unsaved entry with type 1 and one child link per id; an empty list gives an entry
// with no children.
TKwBoJournal* TBenchHome::NeuesJournal(const QList<qint32>& arKinder)
{
    auto* journal = new TKwBoJournal;
    journal->SetTitel(QStringLiteral("Gespräch"));
    journal->SetNotiz(
        QStringLiteral("Ein Eintrag wie ein Betreuer ihn im Lauf des Tages schreibt, zwei Sätze lang. "
                       "Beide Kinder waren dabei."));
    journal->SetTyp(1);
    for (qint32 kind : arKinder) {
        auto* link = new TKwBoJournalKind;
        link->SetKindID(kind);
        journal->GetJournalKindListe().Add(link);
    }
    return journal;
}

QList<qint32> TBenchHome::ZweiKinder()
{
    QList<qint32> ids;
    // Only the first two shown clients in list order are taken, so the result can hold fewer than
    // two ids when fewer exist.
    for (const TKwBoPerson* p : TKwDataAccessor::GetInstance().GetPersonListe())
        if (p->IsFunktionSet(kwfKlient) && p->CanShow(false) && ids.size() < 2)
            ids.append(p->GetID());
    return ids;
}

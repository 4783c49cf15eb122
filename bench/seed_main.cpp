// Fills an application folder with a synthetic home:
//   morvendo-seed <folder>            the small demo home
//   morvendo-seed <folder> --scale=F  the benchmark home, F times its size
// A folder that already holds a database is left alone.

#include "KwSeedGenerator.h"

#include "KwAnhangManager.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnAppPaths.h"
#include "OwnLogger.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument is the program itself, so at least the folder must follow; a usage error
    // returns 2, kept apart from the 1 that a failed fill returns.
    if (args.size() < 2) {
        std::fprintf(stderr, "Aufruf: morvendo-seed <Ordner> [--scale=F]\n");
        return 2;
    }
    // The demo home is the default; any --scale= argument after the folder switches to the
    // benchmark home, and the last such argument wins. mid(8) drops the eight characters of
    // "--scale=", so "--scale=0.5" gives 0.5, and text that is not a number gives 0.
    TKwSeedOptions options = TKwSeedOptions::Demo();
    for (const QString& arg : args.mid(2)) {
        if (arg.startsWith(QLatin1String("--scale=")))
            options = TKwSeedOptions::Benchmark(arg.mid(8).toDouble());
    }
    const QString folder = QDir(args.at(1)).absolutePath();
    TOwnAppPaths::SetApplPfad(folder);
    TOwnAppPaths::SetApplName(QStringLiteral("morvendo"));
    TKwInstallation::Reload();
    // An existing database ends the run with 0 and is left untouched, so running the seeder twice
    // on one folder adds nothing.
    if (QFile::exists(TKwHelper::GetDBPfad() + TKwHelper::GetDBFileName())) {
        std::printf("%s enthält schon eine Datenbank.\n", qPrintable(folder));
        return 0;
    }
    int rc = 0;
    try {
        // The profile picture thread is waited for after loading and again after filling, so that
        // Finalize comes only after that work.
        TKwDBManager::GetInstance().Initialize();
        TKwDataAccessor::GetInstance().LoadAll();
        TKwDataAccessor::GetInstance().WaitForProfilBildThread();
        TKwSeedGenerator(options).Fill();
        TKwDataAccessor::GetInstance().WaitForProfilBildThread();
        TKwDBManager::GetInstance().Finalize();
        std::printf("Demo-Heim in %s angelegt.\n", qPrintable(folder));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    // These teardown calls sit outside the try, so they run after both success and failure.
    TKwDataAccessor::DestroyInstance();
    TKwAnhangManager::DestroyInstance();
    TKwDBManager::DestroyInstance();
    TKwUserManager::DestroyInstance();
    TOwnLogger::DestroyLogger();
    return rc;
}

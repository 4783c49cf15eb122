/*
 * Gives each test a program folder of its own in a temporary directory. The constructor points the
 * application paths at it, fixes the clock and reloads the installation, and the destructor frees
 * the singletons and resets paths and clock. When MORVENDO_TEST_ENGINE is "server", each folder
 * also gets a fresh database on one shared PostgreSQL cluster. Its connection section is appended
 * by WriteFile to every settings file that names no database, so tests write their settings as
 * usual.
 */
#include "TestEnv.h"

#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnAppPaths.h"
#include "OwnClock.h"
#include "OwnDb.h"
#include "OwnLogger.h"
#include "TestPostgres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <cstdlib>

namespace {
const QString kIni = QStringLiteral("config/morvendo.ini");

// One cluster for the whole test program, started by the first program
// folder that needs it and stopped when the application object goes.
TTestPostgres& Cluster()
{
    // Created lazily on first use and deleted by a post routine when the application object goes.
    // If it fails to start, the whole test program exits, because no server test could run.
    static TTestPostgres* cluster = nullptr;
    if (cluster == nullptr) {
        cluster = new TTestPostgres;
        if (!cluster->Start()) {
            std::fprintf(stderr, "PostgreSQL-Cluster nicht gestartet: %s\n", qPrintable(cluster->Error()));
            std::exit(1);
        }
        qAddPostRoutine([] {
            delete cluster;
            cluster = nullptr;
        });
    }
    return *cluster;
}

// The [Datenbank] section of the current program folder's home.
QByteArray g_arServerSection;

// Produces the text WriteFile appends to the settings file, for example "Name=heim3" for the third
// database created.
QByteArray NewServerHome()
{
    const TOwnDbServerConfig server = TTestEnv::NewServerDatabase();
    return QStringLiteral("\n[Datenbank]\nServer=%1\nPort=%2\nName=%3\nBenutzer=%4\n")
        .arg(server.sServer)
        .arg(server.iPort)
        .arg(server.sName, server.sBenutzer)
        .toUtf8();
}
} // namespace

TOwnDbServerConfig TTestEnv::NewServerDatabase()
{
    // Numbers databases across the whole run, so each program folder gets a new, empty database:
    // heim1, heim2 and so on.
    static int counter = 0;
    TTestPostgres& cluster = Cluster();
    TOwnDbServerConfig server;
    server.sServer = cluster.SocketDir();
    server.iPort = cluster.Port();
    server.sName = QStringLiteral("heim%1").arg(++counter);
    server.sBenutzer = cluster.User();
    if (!cluster.CreateDatabase(server.sName)) {
        std::fprintf(stderr, "Datenbank %s nicht angelegt: %s\n", qPrintable(server.sName),
                     qPrintable(cluster.Error()));
        std::exit(1);
    }
    return server;
}

bool TTestEnv::IsServer()
{
    // Read once per process; any value other than exactly "server" selects the database files.
    static const bool server = qgetenv("MORVENDO_TEST_ENGINE") == "server";
    return server;
}

void TTestEnv::OpenHome(TOwnDbConnection& obDb)
{
    if (IsServer())
        obDb.OpenServer(TKwInstallation::GetInstance().GetServerDatenbank());
    else
        obDb.Open(TKwHelper::GetDBFileName(), TKwInstallation::GetInstance().GetDatenbankPasswort(), false);
}

TTestEnv::TTestEnv(const QDateTime& now)
{
    TOwnAppPaths::SetApplPfad(m_obDir.path());
    TOwnAppPaths::SetApplName(QStringLiteral("morvendo"));
    TOwnClock::SetFixed(now);
    TOwnLogger::DestroyLogger();
    // The section is kept before the empty settings file is written, so the file ends up holding
    // just that section. Reload comes afterwards, so the installation reads it.
    if (IsServer()) {
        g_arServerSection = NewServerHome();
        WriteFile(kIni, QByteArray());
    }
    TKwInstallation::Reload();
    // A lock held by the other workstation of a test is reported at once.
    TOwnDbConnection::SetBusyTimeoutMs(100);
}

TTestEnv::~TTestEnv()
{
    TKwDataAccessor::DestroyInstance();
    TKwUserManager::DestroyInstance();
    TOwnLogger::DestroyLogger();
    TOwnClock::ResetToSystem();
    TOwnAppPaths::Reset();
}

QString TTestEnv::Pfad() const
{
    // Ends in a delimiter, so FilePath can append a relative path directly.
    return TOwnAppPaths::WithDelimiter(m_obDir.path());
}

QString TTestEnv::FilePath(const QString& sRelative) const
{
    return Pfad() + sRelative;
}

void TTestEnv::WriteFile(const QString& sRelative, const QByteArray& arContent) const
{
    const QString path = FilePath(sRelative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(arContent);
    // A test's own settings keep the home on the server unless they name
    // a database themselves (or are not UTF-8 text).
    if (IsServer() && sRelative == kIni && !arContent.contains("[Datenbank]") &&
        !arContent.startsWith("\xff\xfe") && !arContent.startsWith("\xfe\xff"))
        file.write(g_arServerSection);
}

QString TTestEnv::LogText() const
{
    QFile file(FilePath(QStringLiteral("Logs/morvendo.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    // The first two bytes are dropped before decoding as UTF-16LE; a missing log file gives an
    // empty string.
    return decoder.decode(file.readAll().mid(2));
}

#include "KwStartup.h"

#include "KwAnhangManager.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnLogger.h"

#include <QApplication>
#include <QLabel>

TKwStartup::TKwStartup() = default;

TKwStartup::~TKwStartup() = default;

void TKwStartup::InitApplication()
{
    QApplication::setApplicationDisplayName(QStringLiteral("morvendo"));
    QApplication::setQuitOnLastWindowClosed(true);
}

void TKwStartup::OpenDatabase()
{
    TKwDBManager::GetInstance().Initialize();
}

void TKwStartup::LoadData()
{
    TKwDataAccessor::GetInstance().LoadAll();
}

bool TKwStartup::Login()
{
    // The login dialog comes with the user interface.
    return true;
}

bool TKwStartup::ValidateEula()
{
    // The agreement check comes with the user interface.
    return true;
}

void TKwStartup::CreateWindows()
{
    m_obWinMain = std::make_unique<QMainWindow>();
    m_obWinMain->setWindowTitle(QStringLiteral("morvendo"));
    auto* label = new QLabel(QStringLiteral("morvendo"), m_obWinMain.get());
    label->setAlignment(Qt::AlignCenter);
    m_obWinMain->setCentralWidget(label);
    m_obWinMain->resize(1024, 700);
}

void TKwStartup::CloseDatabase()
{
    TKwDBManager::GetInstance().Finalize();
}

int TKwStartup::Run()
{
    InitApplication();
    OpenDatabase();
    LoadData();
    // The picture thread walks the persons; the windows read them after it.
    TKwDataAccessor::GetInstance().WaitForProfilBildThread();

    int exitCode = 0;
    if (Login() && ValidateEula()) {
        QElapsedTimer timer;
        timer.start();
        QApplication::setApplicationName(QStringLiteral("morvendo"));
        CreateWindows();
        TOwnLogger::GetLogger(QStringLiteral("Zeitmessung"))
            .Log(QStringLiteral("Alle Formulare erzeugen: %1ms").arg(timer.elapsed()), TOwnLogLevel::debug);
        m_obWinMain->show();
        exitCode = QApplication::exec();
        m_obWinMain.reset();
    }
    CloseDatabase();
    return exitCode;
}

void TKwStartup::DestroySingletons()
{
    // The accessor first waits for its picture thread, then frees its lists;
    // the manager frees its adapters, then the connections.
    TKwDataAccessor::DestroyInstance();
    TKwAnhangManager::DestroyInstance();
    TKwDBManager::DestroyInstance();
    TKwUserManager::DestroyInstance();
    TOwnLogger::DestroyLogger();
}

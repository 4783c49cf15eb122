#include "KwStartup.h"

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
    // Opening or creating the encrypted database comes with the persistence layer.
}

void TKwStartup::LoadData()
{
    // Loading every list into memory comes with the persistence layer.
    TKwDataAccessor::GetInstance();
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
    // Closing every table comes with the persistence layer.
}

int TKwStartup::Run()
{
    InitApplication();
    OpenDatabase();
    LoadData();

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
    TKwDataAccessor::DestroyInstance();
    TKwUserManager::DestroyInstance();
    TOwnLogger::DestroyLogger();
}

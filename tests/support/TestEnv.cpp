#include "TestEnv.h"

#include "KwDataAccessor.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnAppPaths.h"
#include "OwnClock.h"
#include "OwnDb.h"
#include "OwnLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

TTestEnv::TTestEnv(const QDateTime& now)
{
    TOwnAppPaths::SetApplPfad(m_obDir.path());
    TOwnAppPaths::SetApplName(QStringLiteral("morvendo"));
    TOwnClock::SetFixed(now);
    TOwnLogger::DestroyLogger();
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
    if (file.open(QIODevice::WriteOnly))
        file.write(arContent);
}

QString TTestEnv::LogText() const
{
    QFile file(FilePath(QStringLiteral("Logs/morvendo.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    return decoder.decode(file.readAll().mid(2));
}

/*
 * Answers where the program lives and prepares folders and files only the current user can use.
 * The folder and name overrides are shared, guarded by one mutex, and an empty value means no
 * override. While no override is set, the getters fall back to what QCoreApplication reports.
 * SetApplPfad stores the folder with a trailing delimiter, and Reset drops both overrides. On
 * Unix, MakePrivateFolder creates the folder, checks with lstat that it is a real directory owned
 * by the current user, and only then narrows its mode.
 */
#include "OwnAppPaths.h"

#include "OwnException.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
QMutex g_mutex;
QString g_sPfad;
QString g_sName;
} // namespace

QString TOwnAppPaths::WithDelimiter(const QString& sPfad)
{
    if (sPfad.endsWith(QLatin1Char('/')) || sPfad.endsWith(QLatin1Char('\\')))
        return sPfad;
    return sPfad + QLatin1Char('/');
}

QString TOwnAppPaths::GetApplPfad()
{
    QMutexLocker lock(&g_mutex);
    if (!g_sPfad.isEmpty())
        return g_sPfad;
    return WithDelimiter(QCoreApplication::applicationDirPath());
}

QString TOwnAppPaths::GetApplName()
{
    QMutexLocker lock(&g_mutex);
    if (!g_sName.isEmpty())
        return g_sName;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString TOwnAppPaths::GetApplExeName()
{
    return QCoreApplication::applicationFilePath();
}

void TOwnAppPaths::SetApplPfad(const QString& sPfad)
{
    QMutexLocker lock(&g_mutex);
    // An empty path clears the override instead of becoming "/"; "/opt/app" is stored as
    // "/opt/app/".
    g_sPfad = sPfad.isEmpty() ? QString() : WithDelimiter(sPfad);
}

void TOwnAppPaths::SetApplName(const QString& sName)
{
    QMutexLocker lock(&g_mutex);
    g_sName = sName;
}

void TOwnAppPaths::Reset()
{
    QMutexLocker lock(&g_mutex);
    g_sPfad.clear();
    g_sName.clear();
}

qint64 TOwnAppPaths::GetUserId()
{
#ifdef Q_OS_UNIX
    return static_cast<qint64>(::getuid());
#else
    return 0;
#endif
}

void TOwnAppPaths::MakePrivateFolder(const QString& sPfad)
{
    QDir().mkpath(sPfad);
#ifdef Q_OS_UNIX
    QString pfad = sPfad;
    // Trailing slashes are cut (a lone "/" is kept) because a path ending in "/" makes lstat
    // follow a link to a directory, which would then pass as a directory.
    while (pfad.size() > 1 && pfad.endsWith(QLatin1Char('/')))
        pfad.chop(1);
    const QByteArray native = QFile::encodeName(pfad);
    struct stat info
    {
    };
    // lstat does not follow a link, so a link fails S_ISDIR; a folder mkpath could not create
    // fails here as well.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        throw EOwnException(QStringLiteral("Der temporäre Ordner \"%1\" kann nicht verwendet werden: er ist "
                                           "kein eigener Ordner des angemeldeten Benutzers.")
                                .arg(sPfad));
    // chmod runs only when the permission bits differ from 0700, which leaves read, write and
    // enter to the owner alone.
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        throw EOwnException(
            QStringLiteral("Der temporäre Ordner \"%1\" kann nicht geschützt werden.").arg(sPfad));
#endif
}

void TOwnAppPaths::MakePrivateFile(const QString& sPfad)
{
    QFile::setPermissions(sPfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

#include "OwnAppPaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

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

#include "OwnFileVersionInfo.h"

#include <QStringList>

#ifndef MORVENDO_VERSION
#define MORVENDO_VERSION "0.0.0.0"
#endif

TOwnFileVersionInfo::TOwnFileVersionInfo() : TOwnFileVersionInfo(QStringLiteral(MORVENDO_VERSION)) {}

TOwnFileVersionInfo::TOwnFileVersionInfo(const QString& sVersion)
{
    const QStringList teile = sVersion.split(QLatin1Char('.'));
    int* ziele[] = {&m_iVersionMajor, &m_iVersionMinor, &m_iVersionRelease, &m_iVersionBuild};
    for (int i = 0; i < 4 && i < teile.size(); ++i)
        *ziele[i] = teile.at(i).trimmed().toInt();
}

QString TOwnFileVersionInfoQuickAccess::GetVersionLong()
{
    const TOwnFileVersionInfo info;
    return QStringLiteral("%1.%2.%3.%4")
        .arg(info.m_iVersionMajor)
        .arg(info.m_iVersionMinor)
        .arg(info.m_iVersionRelease)
        .arg(info.m_iVersionBuild);
}

QString TOwnFileVersionInfoQuickAccess::GetVersion()
{
    // Cutting a fixed number of characters from the long form would only fit
    // one-digit numbers; the first three numbers are meant.
    return GetVersionLong().split(QLatin1Char('.')).mid(0, 3).join(QLatin1Char('.'));
}

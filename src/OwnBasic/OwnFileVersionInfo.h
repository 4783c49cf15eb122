#pragma once

#include <QString>

// The running program's version. Windows reads it from the version resource
// of the program file; here it is compiled in from the project version, so
// the four numbers of a build are fixed by the build. A version given with
// fewer than four numbers has the missing ones as 0.
class TOwnFileVersionInfo
{
public:
    TOwnFileVersionInfo();
    // Reads the four numbers from a text like "4.2.0.10" (tests, and the
    // offered version of an update).
    explicit TOwnFileVersionInfo(const QString& sVersion);

    int m_iVersionMajor = 0;
    int m_iVersionMinor = 0;
    int m_iVersionRelease = 0;
    int m_iVersionBuild = 0;
};

class TOwnFileVersionInfoQuickAccess
{
public:
    // "%d.%d.%d.%d" of the running program.
    static QString GetVersionLong();
    // The first three numbers joined by dots ("4.12.0" also when a number has
    // two digits).
    static QString GetVersion();
};

#pragma once

#include <QString>

// Where the program lives: its folder (with a trailing delimiter) and its name
// (the program file's name without extension). Everything the program reads
// or writes is placed relative to this folder. Tests and the demo mode point
// it at another folder.
class TOwnAppPaths
{
public:
    static QString GetApplPfad();
    static QString GetApplName();
    // Full file name of the running program.
    static QString GetApplExeName();

    static void SetApplPfad(const QString& sPfad);
    static void SetApplName(const QString& sName);
    static void Reset();

    // The folder with exactly one trailing delimiter ("/" or "\" kept).
    static QString WithDelimiter(const QString& sPfad);
};

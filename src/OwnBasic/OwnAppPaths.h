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

    // The id of the user running the program (0 where there is none).
    static qint64 GetUserId();
    // Creates the folder (with parents) readable by the user alone, or makes
    // an existing one so. A folder that is a link or belongs to another user
    // raises EOwnException: files written there could be read by others.
    static void MakePrivateFolder(const QString& sPfad);
    // Makes a file readable and writable by the user alone.
    static void MakePrivateFile(const QString& sPfad);
};

#pragma once

#include "OwnDateTime.h"

#include <QString>
#include <QtGlobal>

class TKwBoAnhangMeta;
class TKwBoEinstellungen;
class TKwDataAccessor;

// Checks files before they are attached, fills the metadata of new
// attachments and formats sizes and icons for the attachment lists. Holds no
// state; one instance for the whole run.
class TKwAnhangManager
{
public:
    static TKwAnhangManager& GetInstance();
    static void DestroyInstance();

    // False, after telling the user why, when the file is missing or larger
    // than obEinstellungen allow.
    bool IsAnhangOk(const QString& sPfad, const TKwBoEinstellungen& obEinstellungen);
    // Fills the metadata of a file about to be attached; its content is read
    // only when the owner is saved.
    void CreateNewAnhangMeta(const QString& sPfad, TKwBoAnhangMeta* obAnhangMeta, qint32 iDokumentTyp);

    // Writes the content to the temporary folder and opens it with the
    // program the system associates with it; returns the written path. The
    // content is loaded through obAccessor; an attachment not stored yet is
    // opened from its original file.
    QString OpenAnhang(TKwDataAccessor& obAccessor, const TKwBoAnhangMeta* obAnhangMeta,
                       bool fMitSystemOeffnen = true);

    // A file name shortened to at most iMax characters, keeping its
    // extension (the name the attachment is stored and shown under).
    static QString KuerzeDateiname(const QString& sName, int iMax);

    // Size in bytes, links followed; -1 when there is no such file.
    static qint64 GetFileSize(const QString& sPfad);
    // Last modification as local date and time; 0 when it cannot be read.
    static TDateTime GetFileAge(const QString& sPfad);

    // Whole kilobytes (of 1000 bytes), at least 1, e.g. "1’234 KB".
    static QString FormatFileSizeToString(qint64 iSize);
    // Index 0 to 7 of the attachment icon for the file name's extension.
    static int GetExtensionIconIndex(const QString& sDateiname);

private:
    TKwAnhangManager() = default;
};

#include "KwAnhangManager.h"

#include "KwBoAnhangMeta.h"
#include "KwBoEinstellungen.h"
#include "OwnAppPaths.h"
#include "OwnUserPrompt.h"

#include <QFileInfo>
#include <QLocale>

#include <limits>

namespace {
TKwAnhangManager* g_instance = nullptr;

// Sizes are shown the Swiss way whatever the system locale: 2’000’000.
QString FormatZahl(qint64 iZahl)
{
    static const QLocale locale(QLocale::German, QLocale::Switzerland);
    return locale.toString(iZahl);
}

struct TIconEintrag
{
    const char* sExtension;
    int iIndex;
};

// One icon kind per line. ".jpge" and ".cvs" (not ".jpeg" and ".csv") are the
// mapping existing installations have always shown; it is kept as it is.
// clang-format off
constexpr TIconEintrag kIconTabelle[] = {
    {".doc", 1},  {".docx", 1}, {".docm", 1}, {".dotx", 1}, {".dotm", 1}, {".rtf", 1},  {".wps", 1},
    {".xls", 2},  {".xlsx", 2}, {".xlsm", 2},
    {".ppt", 3},  {".pptx", 3}, {".pptm", 3}, {".potx", 3}, {".potm", 3}, {".pot", 3},  {".ppsx", 3}, {".pps", 3},
    {".msg", 4},
    {".pdf", 5},  {".xps", 5},
    {".jpg", 6},  {".jpge", 6}, {".png", 6},  {".tif", 6},  {".gif", 6},  {".bmp", 6},  {".heic", 6}, {".heif", 6},
    {".txt", 7},  {".cvs", 7},
};
// clang-format on
} // namespace

TKwAnhangManager& TKwAnhangManager::GetInstance()
{
    if (!g_instance)
        g_instance = new TKwAnhangManager();
    return *g_instance;
}

void TKwAnhangManager::DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

bool TKwAnhangManager::IsAnhangOk(const QString& sPfad, const TKwBoEinstellungen& obEinstellungen)
{
    const qint64 size = GetFileSize(sPfad);
    if (size < 0) {
        TOwnUserPrompt::Error(
            QStringLiteral("Auf die Datei kann nicht zugegriffen werden. Entweder ist sie soeben "
                           "gelöscht worden oder ein anderes Programm blockiert sie!"));
        return false;
    }
    const qint64 maximum = obEinstellungen.GetAnhangMaxFileSize();
    if (size > maximum) {
        TOwnUserPrompt::Error(
            QStringLiteral(
                "Die Datei ist grösser als die vom Administrator zugelassene maximale Dateigrösse!\r\n\r\n"
                "Maximale Grösse: ") +
            FormatZahl(maximum) + QStringLiteral(" Bytes") + QStringLiteral("\r\n") + QStringLiteral("\r\n") +
            QStringLiteral("Aktuelle Grösse: ") + FormatZahl(size) + QStringLiteral(" Bytes"));
        return false;
    }
    return true;
}

void TKwAnhangManager::CreateNewAnhangMeta(const QString& sPfad, TKwBoAnhangMeta* obAnhangMeta,
                                           qint32 iDokumentTyp)
{
    if (!obAnhangMeta)
        return;
    const QFileInfo info(sPfad);
    // A name too long for its column is stored shortened; the file itself
    // is still read under its own name.
    const QString name = KuerzeDateiname(info.fileName(), TKwBoAnhangMeta::kDateinameLaenge);
    obAnhangMeta->SetDateiname(name);
    obAnhangMeta->SetQuellDateiname(name == info.fileName() ? QString() : info.fileName());
    // The stored size is 32 bits; files that large are refused by IsAnhangOk
    // long before, but a wrapped number must never reach the lists.
    obAnhangMeta->SetDateigroesse(
        static_cast<qint32>(qMin<qint64>(GetFileSize(sPfad), std::numeric_limits<qint32>::max())));
    obAnhangMeta->SetDateidatum(GetFileAge(sPfad));
    // Absolute, so that a later change of the working folder cannot lose the
    // file before its content is stored.
    obAnhangMeta->SetTempPfadOriginal(TOwnAppPaths::WithDelimiter(info.absolutePath()));
    obAnhangMeta->SetDokumentTyp(iDokumentTyp);
}

QString TKwAnhangManager::KuerzeDateiname(const QString& sName, int iMax)
{
    if (sName.size() <= iMax)
        return sName;
    const qsizetype dot = sName.lastIndexOf(QLatin1Char('.'));
    // An "extension" longer than a fifth of the room is part of the name.
    const QString extension = dot > 0 && sName.size() - dot <= iMax / 5 ? sName.mid(dot) : QString();
    QString stamm = sName.left(iMax - extension.size());
    // never half a character
    if (!stamm.isEmpty() && stamm.back().isHighSurrogate())
        stamm.chop(1);
    return stamm.trimmed() + extension;
}

qint64 TKwAnhangManager::GetFileSize(const QString& sPfad)
{
    // QFileInfo follows links; a folder or a dangling link is no file.
    const QFileInfo info(sPfad);
    if (!info.isFile())
        return -1;
    return info.size();
}

TDateTime TKwAnhangManager::GetFileAge(const QString& sPfad)
{
    const QFileInfo info(sPfad);
    if (!info.exists())
        return OwnDateTime::kNotSet;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return OwnDateTime::kNotSet;
    return OwnDateTime::FromDateTime(modified.toLocalTime());
}

QString TKwAnhangManager::FormatFileSizeToString(qint64 iSize)
{
    const qint64 kb = iSize <= 1000 ? 1 : iSize / 1000;
    return FormatZahl(kb) + QStringLiteral(" KB");
}

int TKwAnhangManager::GetExtensionIconIndex(const QString& sDateiname)
{
    const qsizetype dot = sDateiname.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    // A full stop in a folder name is no extension of the file.
    const qsizetype delimiter =
        qMax(sDateiname.lastIndexOf(QLatin1Char('/')), sDateiname.lastIndexOf(QLatin1Char('\\')));
    if (dot < delimiter)
        return 0;
    const QString extension = sDateiname.mid(dot).toLower();
    for (const TIconEintrag& eintrag : kIconTabelle) {
        if (extension == QLatin1String(eintrag.sExtension))
            return eintrag.iIndex;
    }
    return 0;
}

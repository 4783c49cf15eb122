/*
 * Finds, fetches and installs a newer release described by a signed INI-style file on a web
 * server. CheckForUpdates downloads the description and its signature, verifies the signature,
 * parses the sections and probes every fileNNN entry with HEAD. It keeps accepted files in
 * m_arFiles and the first rejection in m_iAbgelehntFehler, then compares versions and calls
 * OnUpdateFound or OnNoUpdateFound. DownloadStart refuses an incomplete release and starts
 * TDownloadThread. DownloadFertig waits for that thread, checks the program folder again and may
 * call Restart, which writes a script that installs after the program ends. m_fAbbrechen is shared
 * with every request and with the threads, and Abbrechen sets it.
 */
#include "WebUpdater.h"

#include "DownloadThread.h"
#include "KwHelper.h"
#include "KwHttpRequest.h"
#include "KwInstallation.h"
#include "KwUpdateSignatur.h"
#include "OwnFileVersionInfo.h"
#include "OwnLogger.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace {
void Log(const QString& sText, TOwnLogLevel eLevel = TOwnLogLevel::info)
{
    TOwnLogger::GetLogger(QStringLiteral("WebUpdate")).Log(sText, eLevel);
}

// The description file as its sections; names in lower case, the first
// occurrence of a key counts.
using TIniSektionen = QHash<QString, QHash<QString, QString>>;

// A leading UTF-8 byte order mark is dropped before decoding. If decoding reports an error, the
// whole original bytes are decoded again as Windows-1252. Example: "a\r\nb\r\n" splits into "a\r",
// "b\r" and "", and ends as "a" and "b".
QStringList Zeilen(const QByteArray& arIni)
{
    // The maker writes the file on Windows (Windows-1252); a file saved as
    // UTF-8 is read as such.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(arIni.startsWith("\xEF\xBB\xBF") ? arIni.mid(3) : arIni);
    if (utf8.hasError())
        text = QStringDecoder("windows-1252").decode(arIni);
    QStringList zeilen = text.split(QLatin1Char('\n'));
    for (QString& zeile : zeilen) {
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
    }
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

// Keys before any header go into the section with the empty name. A header is stored even without
// keys, so an empty [File002] still exists and is later rejected instead of ending the file list.
TIniSektionen Sektionen(const QStringList& arZeilen)
{
    TIniSektionen sektionen;
    QString sektion;
    for (const QString& roh : arZeilen) {
        const QString zeile = roh.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';')))
            continue;
        if (zeile.startsWith(QLatin1Char('[')) && zeile.endsWith(QLatin1Char(']'))) {
            sektion = zeile.mid(1, zeile.size() - 2).trimmed().toLower();
            sektionen[sektion];
            continue;
        }
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        // Skips lines with no '=' and lines that start with '=', since these have no key.
        if (gleich <= 0)
            continue;
        auto& werte = sektionen[sektion];
        const QString key = zeile.left(gleich).trimmed().toLower();
        if (!werte.contains(key))
            werte.insert(key, zeile.mid(gleich + 1).trimmed());
    }
    return sektionen;
}

// A missing or non-numeric value counts as 0.
int Zahl(const QHash<QString, QString>& arWerte, const char* szKey)
{
    bool ok = false;
    const int wert = arWerte.value(QLatin1String(szKey)).toInt(&ok);
    return ok ? wert : 0;
}

// Accepts exactly 64 characters of digits and lowercase a to f; the caller lowercases the value
// first.
bool IstSha256(const QString& s)
{
    if (s.size() != 64)
        return false;
    for (const QChar c : s) {
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    }
    return true;
}

// A host of the reserved ".invalid" domain never resolves: the maker has not
// set its address yet, so there is nobody to ask.
bool IstUnbenutzt(const QString& sURL)
{
    const QString host = QUrl(sURL).host();
    return host.isEmpty() || host.endsWith(QStringLiteral(".invalid"), Qt::CaseInsensitive) ||
           host.compare(QStringLiteral("invalid"), Qt::CaseInsensitive) == 0;
}

// Percent-encodes everything except '/', so "sub dir/a b.txt" becomes "sub%20dir/a%20b.txt" and
// keeps its folders.
QString Encoded(const QString& sTeil)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(sTeil, "/"));
}

// Wraps the text in single quotes and turns each quote inside into '\'' (close, escaped quote,
// reopen), so "it's" becomes 'it'\''s' and the shell takes it as one word.
QString ShellWort(const QString& s)
{
    QString wort = s;
    wort.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + wort + QLatin1Char('\'');
}
} // namespace

TWebUpdater::TWebUpdater(QObject* obOwner) : QObject(obOwner)
{
    m_sProgrammPfad = TKwHelper::GetApplPfad();
    m_sDownloadPfad = TKwHelper::GetUpdatePfad();
#ifdef Q_OS_WIN
    m_sSkriptName = m_sProgrammPfad + QStringLiteral("Update__.bat");
#else
    m_sSkriptName = m_sProgrammPfad + QStringLiteral("Update__.sh");
#endif
    m_sProgrammVersion = TOwnFileVersionInfoQuickAccess::GetVersionLong();
    // The install script waits until the process with this id has ended.
    m_iWartenAufProzess = QCoreApplication::applicationPid();
    // The script of the last update has done its work when the program runs
    // again.
    if (QFile::exists(m_sSkriptName))
        QFile::remove(m_sSkriptName);
}

TWebUpdater::~TWebUpdater()
{
    Abbrechen();
    WaitForDownload();
}

void TWebUpdater::SetIniName(const QString& sIniName)
{
    if (sIniName != m_sIniName)
        m_sIniName = sIniName;
}

void TWebUpdater::SetUpdateURL(const QString& sUpdateURL)
{
    if (sUpdateURL == m_sUpdateURL)
        return;
    m_sUpdateURL = sUpdateURL;
    if (m_sUpdateURL.left(8).toUpper() != QStringLiteral("HTTPS://"))
        m_sUpdateURL.prepend(QStringLiteral("https://"));
    if (!m_sUpdateURL.endsWith(QLatin1Char('/')))
        m_sUpdateURL.append(QLatin1Char('/'));
}

// Each number is padded to 10 digits, so comparing the strings matches numeric order: 1.10 gives
// ...0010 and 1.9 gives ...0009, so 1.10 compares greater.
QString TWebUpdater::VergleichsText(int iMajor, int iMinor, int iRelease, int iBuild)
{
    QString text;
    for (int zahl : {iMajor, iMinor, iRelease, iBuild})
        text += QStringLiteral("%1").arg(zahl, 10, 10, QLatin1Char('0'));
    return text;
}

// Backslashes count as separators. Absolute paths, anything with a colon, "." and ".." and unsafe
// names are rejected with fOk false, while empty segments are dropped. Example: "sub//lib/"
// becomes "sub/lib", and an empty path gives "" with fOk true.
QString TWebUpdater::SicherePfad(const QString& sPath, bool& fOk)
{
    fOk = false;
    QString pfad = sPath.trimmed();
    pfad.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (pfad.startsWith(QLatin1Char('/')) || pfad.contains(QLatin1Char(':')))
        return {};
    QStringList teile;
    for (const QString& teil : pfad.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (teil == QStringLiteral(".") || teil == QStringLiteral("..") || !SichererName(teil))
            return {};
        teile.append(teil);
    }
    fOk = true;
    return teile.join(QLatin1Char('/'));
}

// Rejects empty names, "." and "..", control characters below 0x20, both slashes and the colon.
bool TWebUpdater::SichererName(const QString& sName)
{
    if (sName.isEmpty() || sName == QStringLiteral(".") || sName == QStringLiteral(".."))
        return false;
    for (const QChar c : sName) {
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

void TWebUpdater::SetZeitLimit(int iGrundSekunden, qint64 iBytesProSekunde)
{
    // Both values are at least 1, so ZeitLimit never divides by zero and always returns a positive
    // time.
    m_iZeitGrund = qMax(1, iGrundSekunden);
    m_iZeitRate = qMax<qint64>(1, iBytesProSekunde);
}

long TWebUpdater::ZeitLimit(qint64 iSize) const
{
    // At most a week, which any long fits.
    return long(qMin<qint64>(m_iZeitGrund + iSize / m_iZeitRate, 7 * 24 * 3600));
}

bool TWebUpdater::IstVerweis(const QString& sPfad)
{
    QString pfad = sPfad;
    // With a trailing separator the system would look through the link.
    while (pfad.size() > 1 && pfad.endsWith(QLatin1Char('/')))
        pfad.chop(1);
    const QFileInfo info(pfad);
    return info.isSymbolicLink() || info.isJunction();
}

bool TWebUpdater::EntferneOhneVerweise(const QString& sPfad)
{
    QString pfad = sPfad;
    while (pfad.size() > 1 && pfad.endsWith(QLatin1Char('/')))
        pfad.chop(1);
    // remove_all removes a link itself and never descends through one.
    const std::filesystem::path ziel(pfad.toStdU16String());
    std::error_code fehler;
    std::filesystem::remove_all(ziel, fehler);
    // Returns true when nothing is left at the path, which also holds when nothing was there.
    // symlink_status makes a dangling link count as still present.
    return !fehler && !std::filesystem::exists(std::filesystem::symlink_status(ziel, fehler));
}

// For each accepted file it checks every folder prefix of Path below the program folder and then
// the file itself. It returns the first one that is a link, a folder that exists as something
// else, or a file target that is a folder. Example: Path "a/b" checks "a", then "a/b", then
// "a/b/name". An empty result means every target is acceptable.
QString TWebUpdater::VerweisImZiel() const
{
    for (const TWUFile& datei : m_arFiles) {
        QString weg;
        for (const QString& teil : datei.Path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            weg = weg.isEmpty() ? teil : weg + QLatin1Char('/') + teil;
            const QFileInfo ordner(m_sProgrammPfad + weg);
            if (IstVerweis(ordner.filePath()) || (ordner.exists() && !ordner.isDir()))
                return weg;
        }
        const QString relativ = datei.Relativ();
        if (IstVerweis(m_sProgrammPfad + relativ) || QFileInfo(m_sProgrammPfad + relativ).isDir())
            return relativ;
    }
    return {};
}

void TWebUpdater::EntferneDownload()
{
    if (!EntferneOhneVerweise(m_sDownloadPfad))
        Log(QStringLiteral("Download-Ordner kann nicht entfernt werden: ") + m_sDownloadPfad,
            TOwnLogLevel::error);
}

void TWebUpdater::Fehler(int iErrorNum, const QString& p)
{
    // Without an OnError handler the error is only logged, where the caller logs it at all.
    if (OnError)
        OnError(this, iErrorNum, p);
}

void TWebUpdater::EntferneLeerenDownloadOrdner()
{
    // Never through a link: that would remove a folder outside.
    if (!IstVerweis(m_sDownloadPfad))
        QDir().rmdir(m_sDownloadPfad);
}

void TWebUpdater::Abbrechen()
{
    // Only sets the flag; the running requests and loops poll it and end on their own.
    m_fAbbrechen = true;
}

// The description is limited to 1 MiB and the signature to 4096 bytes. The signature is checked
// over the raw bytes before any parsing, so the parser only ever sees signed content. Both Gets
// reuse one handle, which Get resets each time.
bool TWebUpdater::FetchDescription(QByteArray& arIni)
{
    TKwHttpRequest http(&m_fAbbrechen);
    QBuffer ini(&arIni);
    ini.open(QIODevice::WriteOnly);
    // A description file is a few lines; anything huge is not one.
    if (!http.Get(m_sUpdateURL + Encoded(m_sIniName), ini, {}, 1 << 20)) {
        Log(QStringLiteral("Update-Beschreibung nicht erreichbar: ") + m_sUpdateURL + m_sIniName +
                QStringLiteral(" (") + http.Fehler() + QLatin1Char(')'),
            TOwnLogLevel::error);
        return false;
    }
    QByteArray arSignatur;
    QBuffer signatur(&arSignatur);
    signatur.open(QIODevice::WriteOnly);
    QString fehler;
    if (!http.Get(m_sUpdateURL + Encoded(m_sIniName + QStringLiteral(".sig")), signatur, {}, 4096)) {
        Log(QStringLiteral("Update-Beschreibung ohne Signatur, kein Update: ") + m_sUpdateURL + m_sIniName +
                QStringLiteral(".sig (") + http.Fehler() + QLatin1Char(')'),
            TOwnLogLevel::error);
        return false;
    }
    if (!TKwUpdateSignatur::Verify(arIni, arSignatur, TKwInstallation::GetInstance().GetUpdateSignaturKey(),
                                   fehler)) {
        Log(fehler + QStringLiteral(" Kein Update: ") + m_sUpdateURL + m_sIniName, TOwnLogLevel::error);
        return false;
    }
    return true;
}

void TWebUpdater::CheckForUpdates()
{
    m_iDownloaded = 0;
    // Also true for an empty host, for example when no address has been set.
    if (IstUnbenutzt(m_sUpdateURL)) {
        Log(QStringLiteral("Keine Update-Adresse eingerichtet: ") + m_sUpdateURL);
        Fehler(kwuFehlerIni, m_sIniName);
        return;
    }
    // A link in place of the download folder is removed (the link, not what
    // it points to): the folder is the program's own.
    if ((IstVerweis(m_sDownloadPfad) && !EntferneOhneVerweise(m_sDownloadPfad)) ||
        !QDir().mkpath(m_sDownloadPfad)) {
        Fehler(kwuFehlerOrdner, m_sDownloadPfad);
        return;
    }
    QByteArray ini;
    if (!FetchDescription(ini)) {
        Fehler(kwuFehlerIni, m_sIniName);
        return;
    }
    const QStringList zeilen = Zeilen(ini);
    const TIniSektionen sektionen = Sektionen(zeilen);
    // A missing [Version] section yields 0.0.0.0.
    const auto version = sektionen.value(QStringLiteral("version"));
    const int major = Zahl(version, "major");
    const int minor = Zahl(version, "minor");
    const int release = Zahl(version, "release");
    const int build = Zahl(version, "build");

    // Reset for each check, so files and rejections of an earlier check do not carry over.
    m_arFiles.clear();
    m_sStartFile.clear();
    m_iAbgelehntFehler = 0;
    m_sAbgelehnt.clear();
    // A file left out makes the release incomplete: the first one is what a
    // download names when it refuses to start.
    auto lehneAb = [this](int iErrorNum, const QString& sName) {
        if (m_iAbgelehntFehler == 0) {
            m_iAbgelehntFehler = iErrorNum;
            m_sAbgelehnt = sName;
        }
        Fehler(iErrorNum, sName);
    };
    TKwHttpRequest http(&m_fAbbrechen);
    // Section names are lowercased by Sektionen, hence "file". Numbering stops at the first
    // missing number: with File001 and File003, only File001 is read. The width is 3, so n = 1
    // gives "file001" and n = 1000 gives "file1000".
    for (int n = 1; !m_fAbbrechen; ++n) {
        const QString sektion = QStringLiteral("file%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!sektionen.contains(sektion))
            break;
        const auto werte = sektionen.value(sektion);
        TWUFile datei;
        datei.name = werte.value(QStringLiteral("name"));
        bool pfadOk = false;
        datei.Path = SicherePfad(werte.value(QStringLiteral("path")), pfadOk);
        datei.Sha256 = werte.value(QStringLiteral("sha256")).toLower();
        bool sizeOk = false;
        datei.Size = werte.value(QStringLiteral("size")).toLongLong(&sizeOk);
        // Size must parse as a whole number of at least 0, and Path may be empty, which means the
        // program folder itself.
        if (!SichererName(datei.name) || !pfadOk || !IstSha256(datei.Sha256) || !sizeOk || datei.Size < 0) {
            // Only a plain name in a plain folder below the program folder,
            // with the size and digest it must have, can be installed.
            Log(QStringLiteral("Update-Datei abgelehnt (Name, Pfad, Size oder SHA256 ungültig): ") +
                    datei.name + QStringLiteral(" Pfad: ") + werte.value(QStringLiteral("path")),
                TOwnLogLevel::error);
            lehneAb(kwuFehlerUngueltig, datei.name.isEmpty()
                                            ? QStringLiteral("File%1").arg(n, 3, 10, QLatin1Char('0'))
                                            : datei.name);
            continue;
        }
        long status = 0;
        qint64 laenge = 0;
        // A file counts only when the HEAD answer is 200; a failed request or any other status
        // rejects it as missing.
        if (http.Head(m_sUpdateURL + Encoded(datei.Relativ()), status, laenge) && status == 200) {
            m_arFiles.append(datei);
            bool ok = false;
            // The first accepted file with a nonzero integer "start" value becomes the file the
            // script starts.
            if (m_sStartFile.isEmpty() && werte.value(QStringLiteral("start")).toInt(&ok) != 0 && ok)
                m_sStartFile = datei.Relativ();
        } else {
            Log(QStringLiteral("Update-Datei fehlt auf dem Server: ") + datei.name, TOwnLogLevel::error);
            lehneAb(kwuFehlerDateiFehlt, datei.name);
        }
    }
    // An abort returns without any callback, with m_arFiles possibly only partly filled.
    if (m_fAbbrechen)
        return;

    m_arWhatsNewList = zeilen;
    const TOwnFileVersionInfo programm(m_sProgrammVersion);
    const QString angeboten = VergleichsText(major, minor, release, build);
    const QString laufend = VergleichsText(programm.m_iVersionMajor, programm.m_iVersionMinor,
                                           programm.m_iVersionRelease, programm.m_iVersionBuild);
    m_sNewVersion = QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);

    // When the release is newer, the lines up to and including the first "[NEW]" line are removed,
    // leaving the text after it. Without such a line the list ends up empty.
    if (angeboten > laufend) {
        while (!m_arWhatsNewList.isEmpty() &&
               m_arWhatsNewList.first().compare(QStringLiteral("[NEW]"), Qt::CaseInsensitive) != 0)
            m_arWhatsNewList.removeFirst();
        if (!m_arWhatsNewList.isEmpty())
            m_arWhatsNewList.removeFirst();
        Log(QStringLiteral("Neue Version gefunden: ") + m_sNewVersion);
        bool download = false;
        // download stays false unless the handler sets it.
        if (OnUpdateFound)
            OnUpdateFound(this, download);
        if (download)
            DownloadStart();
        else
            EntferneLeerenDownloadOrdner();
    } else {
        if (OnNoUpdateFound)
            OnNoUpdateFound(this);
        EntferneLeerenDownloadOrdner();
    }
}

void TWebUpdater::DownloadStart()
{
    // Only one download thread at a time.
    if (m_obDownloadThread)
        return;
    // Clears any earlier Abbrechen so the new download can run.
    m_fAbbrechen = false;
    m_fDownloadKomplett = false;
    m_iDownloaded = 0;
    m_iAllFileSize = 0;
    // A release is installed whole or not at all: when the check could not
    // take one of its files, none of them is fetched.
    if (m_iAbgelehntFehler != 0 || m_arFiles.isEmpty()) {
        Log(QStringLiteral("Update nicht gestartet, die Version ist unvollständig: ") +
                (m_iAbgelehntFehler != 0 ? m_sAbgelehnt : m_sIniName),
            TOwnLogLevel::error);
        EntferneDownload();
        if (m_iAbgelehntFehler != 0)
            Fehler(m_iAbgelehntFehler, m_sAbgelehnt);
        else
            Fehler(kwuFehlerLeer, m_sIniName);
        return;
    }
    // The total comes from the sizes in the signed description, not from the server's answers.
    for (const TWUFile& datei : m_arFiles)
        m_iAllFileSize += datei.Size;
    m_obDownloadThread = new TDownloadThread(this);
    m_obDownloadThread->start();
}

void TWebUpdater::WaitForDownload()
{
    if (!m_obDownloadThread)
        return;
    // Blocks until the thread has ended; called again with no thread it does nothing.
    m_obDownloadThread->wait();
    delete m_obDownloadThread;
    m_obDownloadThread = nullptr;
}

void TWebUpdater::DownloadFertig(bool fOk)
{
    // Waits for the thread first, so it is gone before any result is used.
    WaitForDownload();
    if (!fOk)
        return;
    if (!PruefeZiele())
        return;
    m_fDownloadKomplett = true;
    bool start = false;
    if (OnDownloadCompleted)
        OnDownloadCompleted(this, start);
    if (start)
        Restart(true);
}

bool TWebUpdater::PruefeZiele()
{
    // On a problem it removes the download and reports kwuFehlerVerweis with the first bad path.
    const QString verweis = VerweisImZiel();
    if (verweis.isEmpty())
        return true;
    Log(QStringLiteral(
            "Update nicht installiert, im Programmordner ist ein Verweis oder etwas Unerwartetes: ") +
            verweis,
        TOwnLogLevel::error);
    EntferneDownload();
    Fehler(kwuFehlerVerweis, verweis);
    return false;
}

QString TWebUpdater::SkriptText() const
{
#ifdef Q_OS_WIN
    const QString download = QDir::toNativeSeparators(m_sDownloadPfad);
    const QString programm = QDir::toNativeSeparators(m_sProgrammPfad);
    // The ping pauses about two seconds. The download and program paths end with a separator,
    // which the "*.*" patterns and chopped(1) depend on.
    QString text = QStringLiteral("@Echo off\r\nPING -n 3 127.0.0.1>nul\r\n");
    // /s and rd /s: files with a Path lie in sub-folders of the download folder.
    text += QStringLiteral("xcopy \"%1*.*\" \"%2\" /y /d /s\r\n").arg(download, programm);
    text += QStringLiteral("del \"%1*.*\" /q\r\n").arg(download);
    text += QStringLiteral("rd /s /q \"%1\"\r\n").arg(download.chopped(1));
    if (!m_sStartFile.isEmpty())
        text += QStringLiteral("\"%1%2\"\r\n").arg(programm, QDir::toNativeSeparators(m_sStartFile));
    return text;
#else
    QString text =
        QStringLiteral("#!/bin/sh\n"
                       "# Installs the checked update once the program has ended. It writes only\n"
                       "# into real folders below the program folder: when a folder on the way or\n"
                       "# a file to replace is a link (or not what it must be), it installs\n"
                       "# nothing and starts the old program again.\n");
    text += QStringLiteral("pid=%1\n").arg(m_iWartenAufProzess);
    // kill -0 only tests whether the process still exists, so the loop polls until the program has
    // ended.
    text += QStringLiteral("while kill -0 \"$pid\" 2>/dev/null; do sleep 0.2; done\n");
    text += QStringLiteral("prog=%1\ndl=%2\n")
                .arg(ShellWort(m_sProgrammPfad.chopped(1)), ShellWort(m_sDownloadPfad.chopped(1)));
    // The shell functions check, create and copy. ordner accepts a real folder or nothing, and
    // ziel refuses a target or its ".neu" copy that is a link or a folder. Every check runs before
    // anything is written, and ok drops to 0 on the first failure, which skips each later step.
    text += QStringLiteral(
        "ordner() { [ ! -L \"$prog/$1\" ] && { [ -d \"$prog/$1\" ] || [ ! -e \"$prog/$1\" ]; }; }\n"
        "ziel() { for z in \"$prog/$1\" \"$prog/$1.neu\"; do\n"
        "  if [ -L \"$z\" ] || [ -d \"$z\" ]; then return 1; fi; done; }\n"
        "mache() { [ -d \"$prog/$1\" ] || mkdir -- \"$prog/$1\"; }\n"
        // Copy beside the old file and rename afterwards: a copy of the
        // program that still runs elsewhere keeps its file, and nothing is
        // half-written.
        "kopiere() { cp --remove-destination -- \"$dl/$1\" \"$prog/$1.neu\" || return 1\n"
        "  if [ -e \"$prog/$1\" ]; then chmod --reference=\"$prog/$1\" -- \"$prog/$1.neu\"; fi; }\n"
        "ok=1\n");
    // Each folder prefix appears once, parents before children, so plain mkdir works. Example:
    // Paths "a/b" and "a" give "a" and then "a/b".
    QStringList ordner;
    for (const TWUFile& datei : m_arFiles) {
        QString weg;
        for (const QString& teil : datei.Path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            weg = weg.isEmpty() ? teil : weg + QLatin1Char('/') + teil;
            if (!ordner.contains(weg))
                ordner.append(weg);
        }
    }
    for (const QString& weg : ordner)
        text += QStringLiteral("ordner %1 || ok=0\n").arg(ShellWort(weg));
    for (const TWUFile& datei : m_arFiles)
        text += QStringLiteral("ziel %1 || ok=0\n").arg(ShellWort(datei.Relativ()));
    for (const QString& weg : ordner)
        text += QStringLiteral("[ $ok = 1 ] && mache %1 && ordner %1 || ok=0\n").arg(ShellWort(weg));
    for (const TWUFile& datei : m_arFiles)
        text += QStringLiteral("[ $ok = 1 ] && kopiere %1 || ok=0\n").arg(ShellWort(datei.Relativ()));
    text += QStringLiteral("if [ $ok = 1 ]; then\n");
    for (const TWUFile& datei : m_arFiles) {
        const QString ziel = ShellWort(m_sProgrammPfad + datei.Relativ());
        const QString neu = ShellWort(m_sProgrammPfad + datei.Relativ() + QStringLiteral(".neu"));
        // -T makes mv replace the target as a file and never move into a folder of that name.
        text += QStringLiteral("  mv -fT -- %1 %2\n").arg(neu, ziel);
    }
    text += QStringLiteral("else\n");
    // On failure the ".neu" copies are removed, and the old files stay untouched.
    for (const TWUFile& datei : m_arFiles)
        text += QStringLiteral("  rm -f -- %1\n")
                    .arg(ShellWort(m_sProgrammPfad + datei.Relativ() + QStringLiteral(".neu")));
    text += QStringLiteral("fi\n");
    text += QStringLiteral("rm -rf -- \"$dl\"\n");
    if (!m_sStartFile.isEmpty()) {
        const QString start = ShellWort(m_sProgrammPfad + m_sStartFile);
        // The start file runs only if it is a regular file and not a link; exec replaces the
        // script with it.
        text += QStringLiteral("if [ -f %1 ] && [ ! -L %1 ]; then\n"
                               "  chmod u+x -- %1\n  cd -- \"$prog\" && exec %1\nfi\n")
                    .arg(start);
    }
    return text;
#endif
}

bool TWebUpdater::Restart(bool fCloseProgram)
{
    // Only a completed and checked download can be installed.
    if (!m_fDownloadKomplett) {
        Fehler(kwuFehlerSkript, m_sSkriptName);
        return false;
    }
    // The program folder may have changed since the download ended.
    if (!PruefeZiele()) {
        m_fDownloadKomplett = false;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the script only on commit, so a failed
    // write leaves no partial script.
    QSaveFile skript(m_sSkriptName);
    bool ok = skript.open(QIODevice::WriteOnly);
    if (ok) {
#ifdef Q_OS_WIN
        // Uses the local 8-bit encoding for cmd.exe.
        skript.write(SkriptText().toLocal8Bit());
#else
        skript.write(SkriptText().toUtf8());
#endif
        ok = skript.commit();
    }
    if (ok) {
#ifdef Q_OS_WIN
        ok = QProcess::startDetached(QStringLiteral("cmd.exe"), {QStringLiteral("/c"), m_sSkriptName},
                                     m_sProgrammPfad);
#else
        // Only the owner may read, write and run the script.
        QFile::setPermissions(m_sSkriptName, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ok = QProcess::startDetached(QStringLiteral("/bin/sh"), {m_sSkriptName}, m_sProgrammPfad);
#endif
    }
    if (!ok) {
        Log(QStringLiteral("Update-Skript kann nicht geschrieben oder gestartet werden: ") + m_sSkriptName,
            TOwnLogLevel::error);
        Fehler(kwuFehlerSkript, m_sSkriptName);
        return false;
    }
    Log(QStringLiteral("Update-Skript gestartet: ") + m_sSkriptName);
    // Without an OnCloseProgram handler the application is asked to quit, and the script's wait
    // loop then lets it continue.
    if (fCloseProgram) {
        if (OnCloseProgram)
            OnCloseProgram();
        else
            QCoreApplication::quit();
    }
    return true;
}

// Turns an error code and its name or path into a message for the user. Missing and failed files
// share one text, and unknown codes get a generic text with the number.
QString TWebUpdater::FehlerText(int iErrorNum, const QString& p)
{
    switch (iErrorNum) {
    case kwuFehlerIni:
        return QStringLiteral(
            "Die Update-Beschreibung kann nicht gelesen werden oder ist nicht gültig signiert.");
    case kwuFehlerDateiFehlt:
    case kwuFehlerDownload:
        return QStringLiteral("Die Datei \"%1\" ist auf dem Update-Server nicht verfügbar. "
                              "Das Update wurde abgebrochen, es wurde nichts installiert.")
            .arg(p);
    case kwuFehlerOrdner:
        return QStringLiteral("Der Ordner \"%1\" für das Update kann nicht angelegt werden. "
                              "Das Update wurde abgebrochen, es wurde nichts installiert.")
            .arg(p);
    case kwuFehlerAbgebrochen:
        return QStringLiteral("Der Download der Datei \"%1\" wurde unterbrochen oder dauerte zu lange. "
                              "Das Update wurde abgebrochen, es wurde nichts installiert. "
                              "Bitte versuchen Sie es später noch einmal.")
            .arg(p);
    case kwuFehlerPruefsumme:
        return QStringLiteral("Die Datei \"%1\" stimmt nicht mit der signierten Update-Beschreibung überein. "
                              "Das Update wurde abgebrochen, es wurde nichts installiert.")
            .arg(p);
    case kwuFehlerSkript:
        return QStringLiteral("Das Update-Skript \"%1\" kann nicht geschrieben oder gestartet werden. "
                              "Es wurde nichts installiert.")
            .arg(p);
    case kwuFehlerUngueltig:
        return QStringLiteral("Die Datei \"%1\" ist in der Update-Beschreibung nicht zulässig angegeben "
                              "(Name, Ordner, Grösse oder Prüfsumme). "
                              "Das Update wurde abgebrochen, es wurde nichts installiert.")
            .arg(p);
    case kwuFehlerGroesse:
        return QStringLiteral(
                   "Die Datei \"%1\" ist grösser als in der signierten Update-Beschreibung angegeben. "
                   "Der Download wurde gestoppt, das Update abgebrochen, es wurde nichts installiert.")
            .arg(p);
    case kwuFehlerVerweis:
        return QStringLiteral(
                   "Im Programmordner ist \"%1\" eine Verknüpfung (symbolischer Link) oder kein "
                   "gewöhnlicher Ordner bzw. keine gewöhnliche Datei. Das Update schreibt nur in den "
                   "Programmordner selbst; es wurde abgebrochen, es wurde nichts installiert.")
            .arg(p);
    case kwuFehlerLeer:
        return QStringLiteral("Die Update-Beschreibung \"%1\" nennt keine Dateien. "
                              "Das Update wurde abgebrochen, es wurde nichts installiert.")
            .arg(p);
    default:
        return QStringLiteral("Das Update ist fehlgeschlagen (Fehler %1).").arg(iErrorNum);
    }
}

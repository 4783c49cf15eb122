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
#include <QHash>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

namespace {
void Log(const QString& sText, TOwnLogLevel eLevel = TOwnLogLevel::info)
{
    TOwnLogger::GetLogger(QStringLiteral("WebUpdate")).Log(sText, eLevel);
}

// The description file as its sections; names in lower case, the first
// occurrence of a key counts.
using TIniSektionen = QHash<QString, QHash<QString, QString>>;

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
        if (gleich <= 0)
            continue;
        auto& werte = sektionen[sektion];
        const QString key = zeile.left(gleich).trimmed().toLower();
        if (!werte.contains(key))
            werte.insert(key, zeile.mid(gleich + 1).trimmed());
    }
    return sektionen;
}

int Zahl(const QHash<QString, QString>& arWerte, const char* szKey)
{
    bool ok = false;
    const int wert = arWerte.value(QLatin1String(szKey)).toInt(&ok);
    return ok ? wert : 0;
}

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

QString Encoded(const QString& sTeil)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(sTeil, "/"));
}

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

QString TWebUpdater::VergleichsText(int iMajor, int iMinor, int iRelease, int iBuild)
{
    QString text;
    for (int zahl : {iMajor, iMinor, iRelease, iBuild})
        text += QStringLiteral("%1").arg(zahl, 10, 10, QLatin1Char('0'));
    return text;
}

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

void TWebUpdater::Fehler(int iErrorNum, const QString& p)
{
    if (OnError)
        OnError(this, iErrorNum, p);
}

void TWebUpdater::EntferneLeerenDownloadOrdner()
{
    QDir().rmdir(m_sDownloadPfad);
}

void TWebUpdater::Abbrechen()
{
    m_fAbbrechen = true;
}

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
    if (IstUnbenutzt(m_sUpdateURL)) {
        Log(QStringLiteral("Keine Update-Adresse eingerichtet: ") + m_sUpdateURL);
        Fehler(kwuFehlerIni, m_sIniName);
        return;
    }
    if (!QDir().mkpath(m_sDownloadPfad)) {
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
    const auto version = sektionen.value(QStringLiteral("version"));
    const int major = Zahl(version, "major");
    const int minor = Zahl(version, "minor");
    const int release = Zahl(version, "release");
    const int build = Zahl(version, "build");

    m_arFiles.clear();
    m_sStartFile.clear();
    TKwHttpRequest http(&m_fAbbrechen);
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
        if (!SichererName(datei.name) || !pfadOk || !IstSha256(datei.Sha256)) {
            // Only a plain name in a plain folder below the program folder,
            // with the digest it must have, can be installed.
            Log(QStringLiteral("Update-Datei abgelehnt (Name, Pfad oder SHA256 ungültig): ") + datei.name +
                    QStringLiteral(" Pfad: ") + werte.value(QStringLiteral("path")),
                TOwnLogLevel::error);
            Fehler(kwuFehlerDateiFehlt, datei.name);
            continue;
        }
        long status = 0;
        qint64 laenge = 0;
        if (http.Head(m_sUpdateURL + Encoded(datei.Path.isEmpty()
                                                 ? datei.name
                                                 : datei.Path + QLatin1Char('/') + datei.name),
                      status, laenge) &&
            status == 200) {
            m_arFiles.append(datei);
            bool ok = false;
            if (m_sStartFile.isEmpty() && werte.value(QStringLiteral("start")).toInt(&ok) != 0 && ok)
                m_sStartFile = datei.Path.isEmpty() ? datei.name : datei.Path + QLatin1Char('/') + datei.name;
        } else {
            Log(QStringLiteral("Update-Datei fehlt auf dem Server: ") + datei.name, TOwnLogLevel::error);
            Fehler(kwuFehlerDateiFehlt, datei.name);
        }
    }
    if (m_fAbbrechen)
        return;

    m_arWhatsNewList = zeilen;
    const TOwnFileVersionInfo programm(m_sProgrammVersion);
    const QString angeboten = VergleichsText(major, minor, release, build);
    const QString laufend = VergleichsText(programm.m_iVersionMajor, programm.m_iVersionMinor,
                                           programm.m_iVersionRelease, programm.m_iVersionBuild);
    m_sNewVersion = QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);

    if (angeboten > laufend) {
        while (!m_arWhatsNewList.isEmpty() &&
               m_arWhatsNewList.first().compare(QStringLiteral("[NEW]"), Qt::CaseInsensitive) != 0)
            m_arWhatsNewList.removeFirst();
        if (!m_arWhatsNewList.isEmpty())
            m_arWhatsNewList.removeFirst();
        Log(QStringLiteral("Neue Version gefunden: ") + m_sNewVersion);
        bool download = false;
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
    if (m_obDownloadThread)
        return;
    m_fAbbrechen = false;
    m_fDownloadKomplett = false;
    m_iDownloaded = 0;
    m_iAllFileSize = 0;
    m_obDownloadThread = new TDownloadThread(this);
    m_obDownloadThread->start();
}

void TWebUpdater::WaitForDownload()
{
    if (!m_obDownloadThread)
        return;
    m_obDownloadThread->wait();
    delete m_obDownloadThread;
    m_obDownloadThread = nullptr;
}

void TWebUpdater::DownloadFertig(bool fOk)
{
    WaitForDownload();
    if (!fOk)
        return;
    m_fDownloadKomplett = true;
    bool start = false;
    if (OnDownloadCompleted)
        OnDownloadCompleted(this, start);
    if (start)
        Restart(true);
}

QString TWebUpdater::SkriptText() const
{
#ifdef Q_OS_WIN
    const QString download = QDir::toNativeSeparators(m_sDownloadPfad);
    const QString programm = QDir::toNativeSeparators(m_sProgrammPfad);
    QString text = QStringLiteral("@Echo off\r\nPING -n 3 127.0.0.1>nul\r\n");
    // /s and rd /s: files with a Path lie in sub-folders of the download folder.
    text += QStringLiteral("xcopy \"%1*.*\" \"%2\" /y /d /s\r\n").arg(download, programm);
    text += QStringLiteral("del \"%1*.*\" /q\r\n").arg(download);
    text += QStringLiteral("rd /s /q \"%1\"\r\n").arg(download.chopped(1));
    if (!m_sStartFile.isEmpty())
        text += QStringLiteral("\"%1%2\"\r\n").arg(programm, QDir::toNativeSeparators(m_sStartFile));
    return text;
#else
    QString text = QStringLiteral("#!/bin/sh\n"
                                  "# Installs the checked update once the program has ended.\n");
    text += QStringLiteral("pid=%1\n").arg(m_iWartenAufProzess);
    text += QStringLiteral("while kill -0 \"$pid\" 2>/dev/null; do sleep 0.2; done\n");
    for (const TWUFile& datei : m_arFiles) {
        const QString relativ =
            datei.Path.isEmpty() ? datei.name : datei.Path + QLatin1Char('/') + datei.name;
        const QString ziel = m_sProgrammPfad + relativ;
        if (!datei.Path.isEmpty())
            text += QStringLiteral("mkdir -p %1 || exit 1\n").arg(ShellWort(m_sProgrammPfad + datei.Path));
        // Copy beside the old file and rename: a copy of the program that
        // still runs elsewhere keeps its file, and nothing is half-written.
        const QString neu = ShellWort(ziel + QStringLiteral(".neu"));
        text += QStringLiteral("cp -f %1 %2 || exit 1\n").arg(ShellWort(m_sDownloadPfad + relativ), neu);
        text += QStringLiteral("if [ -e %1 ]; then chmod --reference=%1 %2; fi\n").arg(ShellWort(ziel), neu);
        text += QStringLiteral("mv -f %1 %2 || exit 1\n").arg(neu, ShellWort(ziel));
    }
    text += QStringLiteral("rm -rf %1\n").arg(ShellWort(m_sDownloadPfad));
    if (!m_sStartFile.isEmpty()) {
        const QString start = ShellWort(m_sProgrammPfad + m_sStartFile);
        text += QStringLiteral("chmod u+x %1\ncd %2 && exec %1\n").arg(start, ShellWort(m_sProgrammPfad));
    }
    return text;
#endif
}

bool TWebUpdater::Restart(bool fCloseProgram)
{
    if (!m_fDownloadKomplett) {
        Fehler(kwuFehlerSkript, m_sSkriptName);
        return false;
    }
    QSaveFile skript(m_sSkriptName);
    bool ok = skript.open(QIODevice::WriteOnly);
    if (ok) {
#ifdef Q_OS_WIN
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
    if (fCloseProgram) {
        if (OnCloseProgram)
            OnCloseProgram();
        else
            QCoreApplication::quit();
    }
    return true;
}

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
        return QStringLiteral("Der Download der Datei \"%1\" wurde unterbrochen. "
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
    default:
        return QStringLiteral("Das Update ist fehlgeschlagen (Fehler %1).").arg(iErrorNum);
    }
}

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class TDownloadThread;

// One file of an update, as the signed description names it.
struct TWUFile
{
    QString name;
    QString Path;    // a plain relative folder with "/" separators, or empty
    QString Sha256;  // lower-case hex digest the downloaded file must have
    qint64 Size = 0; // bytes the downloaded file has

    // Where the file lies below the program or the download folder.
    QString Relativ() const { return Path.isEmpty() ? name : Path + QLatin1Char('/') + name; }
};

// Keeps the program up to date from the maker's download folder: reads the
// description file "UpdateInfo.ini" and its signature, compares the offered
// version with the running one, downloads the listed files one after the
// other into a download folder beside the program that it makes anew, checks
// each against the size and SHA-256 the signed description names, and only
// when every file of the release is there and matches writes the install
// script that replaces the program after it has ended. A release is
// installed whole or not at all, and nothing is written through a link.
//
// CheckForUpdates runs on whatever thread calls it (the check thread) and
// calls OnUpdateFound / OnNoUpdateFound / OnError there. The download runs on
// a worker; every download event reaches the handlers on the thread the
// updater lives in (the window thread).
class TWebUpdater : public QObject
{
    Q_OBJECT
public:
    // Error numbers for OnError.
    enum
    {
        kwuFehlerIni = 1,         // the description file cannot be fetched or is not signed
        kwuFehlerDateiFehlt = 2,  // a listed file is not on the server
        kwuFehlerOrdner = 3,      // the download folder cannot be created
        kwuFehlerDownload = 4,    // a file to download is missing or its folder cannot be made
        kwuFehlerAbgebrochen = 5, // a download broke off
        kwuFehlerPruefsumme = 6,  // a downloaded file does not match the description
        kwuFehlerSkript = 7,      // the install script cannot be written or started
        kwuFehlerUngueltig = 8,   // the description names a file unsafely or without size or digest
        kwuFehlerGroesse = 9,     // a file is announced or sent larger than the description says
        kwuFehlerVerweis = 10,    // a folder or file on the way to an installed file is a link
        kwuFehlerLeer = 11,       // the description names no file
    };

    explicit TWebUpdater(QObject* obOwner = nullptr);
    ~TWebUpdater() override;

    QString GetIniName() const { return m_sIniName; }
    void SetIniName(const QString& sIniName);
    QString GetUpdateURL() const { return m_sUpdateURL; }
    // Puts "https://" in front unless the address starts with it (any case)
    // and a "/" at the end.
    void SetUpdateURL(const QString& sUpdateURL);

    QString GetNewVersion() const { return m_sNewVersion; }
    const QStringList& GetWhatsNewList() const { return m_arWhatsNewList; }
    const QList<TWUFile>& GetFiles() const { return m_arFiles; }
    qint64 GetAllFileSize() const { return m_iAllFileSize; }
    QString GetStartFile() const { return m_sStartFile; }

    void CheckForUpdates();
    void DownloadStart();
    // Writes the install script and starts it; with fCloseProgram the
    // program then closes. False (and OnError 7) when the script cannot be
    // written or started, or when the download is not complete.
    bool Restart(bool fCloseProgram);

    // Asks a running check or download to stop soon (at shutdown).
    void Abbrechen();
    // Waits until a running download has ended.
    void WaitForDownload();

    // The texts the dialog shows for a download error.
    static QString FehlerText(int iErrorNum, const QString& p);

    // Events; each may be empty.
    std::function<void(TWebUpdater*, bool& download)> OnUpdateFound;
    std::function<void(TWebUpdater*)> OnNoUpdateFound;
    std::function<void(TWebUpdater*, int ErrorNum, const QString& p)> OnError;
    std::function<void(TWebUpdater*, bool& Start)> OnDownloadCompleted;
    std::function<void(QObject* Sender, qint64 AWorkCount)> OnDownloadProgress;
    std::function<void(TWebUpdater*, int FileNum, const QString& FileName)> OnNextFile;
    // How the program closes after the script was started (the main window
    // closes itself); without it the application quits.
    std::function<void()> OnCloseProgram;

    // Folders and the version to compare with; the program's own by
    // default, tests give their own.
    QString GetProgrammPfad() const { return m_sProgrammPfad; }
    QString GetDownloadPfad() const { return m_sDownloadPfad; }
    QString GetSkriptName() const { return m_sSkriptName; }
    void SetProgrammVersion(const QString& sVersion) { m_sProgrammVersion = sVersion; }
    // The process the install script waits for; the program's own by default.
    void SetWartenAufProzess(qint64 iPid) { m_iWartenAufProzess = iPid; }
    // How long one file may take in all: iGrundSekunden plus one second per
    // iBytesProSekunde of its size (by default five minutes plus 32 kB/s,
    // besides the stop after a minute without data).
    void SetZeitLimit(int iGrundSekunden, qint64 iBytesProSekunde);
    long ZeitLimit(qint64 iSize) const;

    // The ten-digit comparison text of four version numbers.
    static QString VergleichsText(int iMajor, int iMinor, int iRelease, int iBuild);
    // A Path of the description as a folder below the program folder ("/"
    // separators, no trailing one); empty when it is not a plain relative
    // folder. A Name must be a plain file name.
    static QString SicherePfad(const QString& sPath, bool& fOk);
    static bool SichererName(const QString& sName);

    // Removes a file or folder tree; a link is removed itself, never what
    // it points to.
    static bool EntferneOhneVerweise(const QString& sPfad);
    // Whether the entry itself is a link (a symbolic link or a junction).
    static bool IstVerweis(const QString& sPfad);
    // The first folder on the way to an installed file, or installed file,
    // that is a link or not what it must be ("/" separators, relative to
    // the program folder); empty when every file of the release would be
    // written to a real place inside the program folder.
    QString VerweisImZiel() const;

private:
    friend class TDownloadThread;
    void Fehler(int iErrorNum, const QString& p);
    void EntferneLeerenDownloadOrdner();
    void EntferneDownload();
    // False (with OnError 10, the download removed) when VerweisImZiel
    // finds something.
    bool PruefeZiele();
    bool FetchDescription(QByteArray& arIni);
    void DownloadFertig(bool fOk);
    QString SkriptText() const;

    QString m_sIniName;
    QString m_sUpdateURL;
    QString m_sNewVersion;
    QStringList m_arWhatsNewList;
    QList<TWUFile> m_arFiles;
    qint64 m_iAllFileSize = 0;

    QString m_sStartFile;
    QString m_sProgrammPfad;
    QString m_sDownloadPfad;
    QString m_sSkriptName;
    QString m_sProgrammVersion;
    qint64 m_iWartenAufProzess = 0;
    qint64 m_iDownloaded = 0;
    // The first file of the description that the check could not accept:
    // the release is then not installed.
    int m_iAbgelehntFehler = 0;
    QString m_sAbgelehnt;
    int m_iZeitGrund = 300;
    qint64 m_iZeitRate = 32768;
    bool m_fDownloadKomplett = false;
    std::atomic<bool> m_fAbbrechen{false};
    TDownloadThread* m_obDownloadThread = nullptr;
};

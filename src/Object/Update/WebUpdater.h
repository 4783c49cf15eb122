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
    QString Path;   // a plain relative folder with "/" separators, or empty
    QString Sha256; // lower-case hex digest the downloaded file must have
};

// Keeps the program up to date from the maker's download folder: reads the
// description file "UpdateInfo.ini" and its signature, compares the offered
// version with the running one, downloads the listed files one after the
// other into the download folder beside the program, checks each against the
// SHA-256 the signed description names, and only when every file is there
// and matches writes the install script that replaces the program after it
// has ended.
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
        kwuFehlerDateiFehlt = 2,  // a listed file is not on the server or not acceptable
        kwuFehlerOrdner = 3,      // the download folder cannot be created
        kwuFehlerDownload = 4,    // a file to download is missing or its folder cannot be made
        kwuFehlerAbgebrochen = 5, // a download broke off
        kwuFehlerPruefsumme = 6,  // a downloaded file does not match the description
        kwuFehlerSkript = 7,      // the install script cannot be written or started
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

    // The ten-digit comparison text of four version numbers.
    static QString VergleichsText(int iMajor, int iMinor, int iRelease, int iBuild);
    // A Path of the description as a folder below the program folder ("/"
    // separators, no trailing one); empty when it is not a plain relative
    // folder. A Name must be a plain file name.
    static QString SicherePfad(const QString& sPath, bool& fOk);
    static bool SichererName(const QString& sName);

private:
    friend class TDownloadThread;
    void Fehler(int iErrorNum, const QString& p);
    void EntferneLeerenDownloadOrdner();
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
    bool m_fDownloadKomplett = false;
    std::atomic<bool> m_fAbbrechen{false};
    TDownloadThread* m_obDownloadThread = nullptr;
};

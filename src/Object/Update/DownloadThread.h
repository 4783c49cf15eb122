#pragma once

#include <QThread>

class TWebUpdater;

// Downloads the files of an update one after the other into a download
// folder it makes anew, each bounded by the size the signed description
// names and by a time limit, and checks each against the description's
// SHA-256. It touches the updater's list and addresses only to read them
// (they do not change while it runs) and reports every event to the
// updater's thread. A download that breaks off, is too large or does not
// match ends the chain: the download folder is removed and nothing further
// is fetched.
class TDownloadThread : public QThread
{
    Q_OBJECT
public:
    explicit TDownloadThread(TWebUpdater* obUpdater);

protected:
    void run() override;

private:
    // Runs fn on the updater's thread.
    template <class F> void Melde(F&& fn);
    void Fehler(int iErrorNum, const QString& p);
    void Fertig(bool fOk);
    // Fetches every file; false after the first failure (reported).
    bool Lade();

    TWebUpdater* m_obUpdater;
};

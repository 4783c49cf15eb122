#pragma once

#include <QThread>

class TWebUpdater;

// Downloads the files of an update one after the other into the download
// folder and checks each against the SHA-256 of the signed description. It
// touches the updater's list and addresses only to read them (they do not
// change while it runs) and reports every event to the updater's thread.
// A download that breaks off or does not match ends the chain: the file is
// removed and nothing further is fetched.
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

    TWebUpdater* m_obUpdater;
};

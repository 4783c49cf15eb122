#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QIODevice;
typedef void CURL;

// One HTTPS client with the program's shared settings (TKwHelperInternet):
// HEAD and GET on https addresses only. Each thread uses its own. A request
// stops early when the flag it was given turns true, so a thread that is
// asked to end never waits for a slow server.
class TKwHttpRequest
{
public:
    explicit TKwHttpRequest(const std::atomic<bool>* pfAbbrechen = nullptr);
    ~TKwHttpRequest();
    TKwHttpRequest(const TKwHttpRequest&) = delete;
    TKwHttpRequest& operator=(const TKwHttpRequest&) = delete;

    // False when no answer came; otherwise the status and the announced
    // length (-1 when the server names none).
    bool Head(const QString& sURL, long& iStatus, qint64& iLaenge);
    // Writes the body of a 200 answer into obZiel. False for any other
    // answer, a connection that broke off, a body longer than iMaxBytes
    // (when > 0) or an abort. fnProgress gets the bytes received so far.
    bool Get(const QString& sURL, QIODevice& obZiel, const std::function<void(qint64)>& fnProgress = {},
             qint64 iMaxBytes = 0);

    // Why the last request failed, for the log (no secrets in it: the
    // addresses are public).
    QString Fehler() const { return m_sFehler; }

private:
    bool Perform(const QString& sURL);

    CURL* m_obCurl;
    const std::atomic<bool>* m_pfAbbrechen;
    QString m_sFehler;
    char m_szFehler[256];
};

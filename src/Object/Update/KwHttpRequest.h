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
    // answer, a connection that broke off, an abort, a body that is
    // announced or turns out longer than iMaxBytes (when >= 0) or a request
    // that takes longer than iMaxSekunden in all (when > 0). fnProgress gets
    // the bytes received so far.
    bool Get(const QString& sURL, QIODevice& obZiel, const std::function<void(qint64)>& fnProgress = {},
             qint64 iMaxBytes = -1, long iMaxSekunden = 0);

    // Why the last request failed, for the log (no secrets in it: the
    // addresses are public).
    QString Fehler() const { return m_sFehler; }
    // Whether the last Get failed because the body was too long.
    bool ZuGross() const { return m_fZuGross; }

    struct TAbruf;

private:
    bool Perform(const QString& sURL, TAbruf& obAbruf);

    CURL* m_obCurl;
    const std::atomic<bool>* m_pfAbbrechen;
    QString m_sFehler;
    bool m_fZuGross = false;
    char m_szFehler[256];
};

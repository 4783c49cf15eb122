/*
 * Wraps one libcurl easy handle for HEAD and GET requests over HTTPS. Head and Get each reset the
 * handle, set their own options and a TAbruf on their own stack, then hand over to Perform, which
 * adds the shared settings and the progress callback and runs the request. Schreiben and
 * Fortschritt read that same TAbruf through libcurl's user pointers, so it must outlive
 * curl_easy_perform; it does, because Perform runs inside the caller's scope. Fehler() and
 * ZuGross() describe only the most recent request.
 */
#include "KwHttpRequest.h"

#include "KwHelperInternet.h"

#include <QIODevice>

#include <curl/curl.h>

namespace {
// Reports every byte as taken, so libcurl never treats the discarded data as a failed write.
size_t Verwerfen(char*, size_t iGroesse, size_t iAnzahl, void*)
{
    return iGroesse * iAnzahl;
}
} // namespace

// What one request writes to and how far it may go.
struct TKwHttpRequest::TAbruf
{
    const std::atomic<bool>* pfAbbrechen = nullptr;
    QIODevice* obZiel = nullptr;
    // Points at the caller's function object, which may be empty; Schreiben checks that before
    // calling it.
    const std::function<void(qint64)>* fnProgress = nullptr;
    // -1 means no limit; 0 refuses any body that is not empty.
    qint64 iMaxBytes = -1;
    qint64 iBytes = 0;
    bool fZuGross = false;
};

namespace {
using TAbruf = TKwHttpRequest::TAbruf;

// Appends one chunk to obZiel. Returning 0 instead of the chunk length makes libcurl abort with a
// write error. Example: with a limit of 1000 and 900 bytes kept, a 200-byte chunk gives 1100 >
// 1000, so the whole chunk is dropped and the request stops with fZuGross set.
size_t Schreiben(char* pDaten, size_t iGroesse, size_t iAnzahl, void* pAbruf)
{
    auto* abruf = static_cast<TAbruf*>(pAbruf);
    const qint64 laenge = qint64(iGroesse * iAnzahl);
    // Whatever the server announced, no byte past the limit is kept.
    if (abruf->iMaxBytes >= 0 && abruf->iBytes + laenge > abruf->iMaxBytes) {
        abruf->fZuGross = true;
        return 0;
    }
    if (abruf->obZiel->write(pDaten, laenge) != laenge)
        return 0;
    abruf->iBytes += laenge;
    if (abruf->fnProgress && *abruf->fnProgress)
        (*abruf->fnProgress)(abruf->iBytes);
    return size_t(laenge);
}

// iGesamt is the announced download total, which is 0 while unknown, so a server that names no
// length passes this check and only Schreiben enforces the limit. Head leaves obZiel null, so an
// announced length never stops a HEAD. A nonzero return aborts the transfer.
int Fortschritt(void* pAbruf, curl_off_t iGesamt, curl_off_t, curl_off_t, curl_off_t)
{
    auto* abruf = static_cast<TAbruf*>(pAbruf);
    // A length announced beyond the limit ends the request before the body.
    if (abruf->obZiel && abruf->iMaxBytes >= 0 && qint64(iGesamt) > abruf->iMaxBytes) {
        abruf->fZuGross = true;
        return 1;
    }
    return abruf->pfAbbrechen && abruf->pfAbbrechen->load() ? 1 : 0;
}
} // namespace

TKwHttpRequest::TKwHttpRequest(const std::atomic<bool>* pfAbbrechen)
    : m_obCurl(nullptr), m_pfAbbrechen(pfAbbrechen), m_szFehler{}
{
    TKwHelperInternet::GetInstance();
    // May be null; every request then fails instead of touching the handle.
    m_obCurl = curl_easy_init();
}

TKwHttpRequest::~TKwHttpRequest()
{
    if (m_obCurl)
        curl_easy_cleanup(m_obCurl);
}

bool TKwHttpRequest::Perform(const QString& sURL, TAbruf& obAbruf)
{
    m_sFehler.clear();
    m_fZuGross = false;
    if (!m_obCurl) {
        m_sFehler = QStringLiteral("libcurl nicht verfügbar");
        return false;
    }
    const QByteArray url = sURL.toUtf8();
    TKwHelperInternet::GetInstance().InitHTTP(m_obCurl, true);
    curl_easy_setopt(m_obCurl, CURLOPT_URL, url.constData());
    // Updates come over HTTPS only, also after a redirect.
    curl_easy_setopt(m_obCurl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(m_obCurl, CURLOPT_ERRORBUFFER, m_szFehler);
    curl_easy_setopt(m_obCurl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_obCurl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops sending without closing ends the request.
    curl_easy_setopt(m_obCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_obCurl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(m_obCurl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_obCurl, CURLOPT_XFERINFOFUNCTION, Fortschritt);
    curl_easy_setopt(m_obCurl, CURLOPT_XFERINFODATA, &obAbruf);
    // libcurl fills the buffer only on failure; clearing it right before the perform keeps an old
    // message from being reported again.
    m_szFehler[0] = '\0';
    const CURLcode rc = curl_easy_perform(m_obCurl);
    // A limit hit in either callback and libcurl's own MAXFILESIZE check, which Get sets, all
    // count as too big, so the caller can tell size from other failures.
    m_fZuGross = obAbruf.fZuGross || rc == CURLE_FILESIZE_EXCEEDED;
    if (rc != CURLE_OK) {
        m_sFehler = m_fZuGross ? QStringLiteral("Antwort zu gross")
                               : QString::fromUtf8(m_szFehler[0] ? m_szFehler : curl_easy_strerror(rc));
        return false;
    }
    return true;
}

bool TKwHttpRequest::Head(const QString& sURL, long& iStatus, qint64& iLaenge)
{
    iStatus = 0;
    iLaenge = -1;
    if (!m_obCurl)
        return false;
    // Reset first, or options of the previous request would stay on the handle, such as a write
    // pointer to a TAbruf that no longer exists.
    curl_easy_reset(m_obCurl);
    curl_easy_setopt(m_obCurl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_obCurl, CURLOPT_WRITEFUNCTION, Verwerfen);
    TAbruf abruf;
    abruf.pfAbbrechen = m_pfAbbrechen;
    if (!Perform(sURL, abruf))
        return false;
    curl_easy_getinfo(m_obCurl, CURLINFO_RESPONSE_CODE, &iStatus);
    curl_off_t laenge = -1;
    // libcurl gives -1 when the length is unknown; the value also stays -1 when the query itself
    // fails.
    if (curl_easy_getinfo(m_obCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &laenge) == CURLE_OK)
        iLaenge = qint64(laenge);
    return true;
}

bool TKwHttpRequest::Get(const QString& sURL, QIODevice& obZiel,
                         const std::function<void(qint64)>& fnProgress, qint64 iMaxBytes, long iMaxSekunden)
{
    if (!m_obCurl)
        return false;
    TAbruf abruf;
    abruf.pfAbbrechen = m_pfAbbrechen;
    abruf.obZiel = &obZiel;
    abruf.fnProgress = &fnProgress;
    abruf.iMaxBytes = iMaxBytes;
    curl_easy_reset(m_obCurl);
    curl_easy_setopt(m_obCurl, CURLOPT_HTTPGET, 1L);
    // With this option a status of 400 or more fails inside Perform; the check below catches other
    // answers that are not 200, such as 204.
    curl_easy_setopt(m_obCurl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(m_obCurl, CURLOPT_WRITEFUNCTION, Schreiben);
    curl_easy_setopt(m_obCurl, CURLOPT_WRITEDATA, &abruf);
    // Only a positive limit is handed to libcurl; a limit of 0 is still enforced by Schreiben.
    if (iMaxBytes > 0)
        curl_easy_setopt(m_obCurl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(iMaxBytes));
    if (iMaxSekunden > 0)
        curl_easy_setopt(m_obCurl, CURLOPT_TIMEOUT, iMaxSekunden);
    if (!Perform(sURL, abruf))
        return false;
    long status = 0;
    curl_easy_getinfo(m_obCurl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        m_sFehler = QStringLiteral("HTTP-Status %1").arg(status);
        return false;
    }
    return true;
}

#include "KwHttpRequest.h"

#include "KwHelperInternet.h"

#include <QIODevice>

#include <curl/curl.h>

namespace {
struct TGetZiel
{
    QIODevice* obZiel;
    const std::function<void(qint64)>* fnProgress;
    qint64 iMaxBytes;
    qint64 iBytes = 0;
    bool fZuGross = false;
};

size_t Schreiben(char* pDaten, size_t iGroesse, size_t iAnzahl, void* pZiel)
{
    auto* ziel = static_cast<TGetZiel*>(pZiel);
    const qint64 laenge = qint64(iGroesse * iAnzahl);
    if (ziel->iMaxBytes > 0 && ziel->iBytes + laenge > ziel->iMaxBytes) {
        ziel->fZuGross = true;
        return 0;
    }
    if (ziel->obZiel->write(pDaten, laenge) != laenge)
        return 0;
    ziel->iBytes += laenge;
    if (*ziel->fnProgress)
        (*ziel->fnProgress)(ziel->iBytes);
    return size_t(laenge);
}

size_t Verwerfen(char*, size_t iGroesse, size_t iAnzahl, void*)
{
    return iGroesse * iAnzahl;
}

int Fortschritt(void* pFlag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* flag = static_cast<const std::atomic<bool>*>(pFlag);
    return flag && flag->load() ? 1 : 0;
}
} // namespace

TKwHttpRequest::TKwHttpRequest(const std::atomic<bool>* pfAbbrechen)
    : m_obCurl(nullptr), m_pfAbbrechen(pfAbbrechen), m_szFehler{}
{
    TKwHelperInternet::GetInstance();
    m_obCurl = curl_easy_init();
}

TKwHttpRequest::~TKwHttpRequest()
{
    if (m_obCurl)
        curl_easy_cleanup(m_obCurl);
}

bool TKwHttpRequest::Perform(const QString& sURL)
{
    m_sFehler.clear();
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
    curl_easy_setopt(m_obCurl, CURLOPT_XFERINFODATA, m_pfAbbrechen);
    m_szFehler[0] = '\0';
    const CURLcode rc = curl_easy_perform(m_obCurl);
    if (rc != CURLE_OK) {
        m_sFehler = QString::fromUtf8(m_szFehler[0] ? m_szFehler : curl_easy_strerror(rc));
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
    curl_easy_reset(m_obCurl);
    curl_easy_setopt(m_obCurl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_obCurl, CURLOPT_WRITEFUNCTION, Verwerfen);
    if (!Perform(sURL))
        return false;
    curl_easy_getinfo(m_obCurl, CURLINFO_RESPONSE_CODE, &iStatus);
    curl_off_t laenge = -1;
    if (curl_easy_getinfo(m_obCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &laenge) == CURLE_OK)
        iLaenge = qint64(laenge);
    return true;
}

bool TKwHttpRequest::Get(const QString& sURL, QIODevice& obZiel,
                         const std::function<void(qint64)>& fnProgress, qint64 iMaxBytes)
{
    if (!m_obCurl)
        return false;
    TGetZiel ziel{&obZiel, &fnProgress, iMaxBytes};
    curl_easy_reset(m_obCurl);
    curl_easy_setopt(m_obCurl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(m_obCurl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(m_obCurl, CURLOPT_WRITEFUNCTION, Schreiben);
    curl_easy_setopt(m_obCurl, CURLOPT_WRITEDATA, &ziel);
    if (!Perform(sURL)) {
        if (ziel.fZuGross)
            m_sFehler = QStringLiteral("Antwort zu gross");
        return false;
    }
    long status = 0;
    curl_easy_getinfo(m_obCurl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        m_sFehler = QStringLiteral("HTTP-Status %1").arg(status);
        return false;
    }
    return true;
}

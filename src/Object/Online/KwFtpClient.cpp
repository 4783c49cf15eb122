#include "KwFtpClient.h"

#include "KwHelperInternet.h"
#include "OwnException.h"

#include <QUrl>

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <cstring>

namespace {

// Waiting longer than this for a server that does not answer helps nobody.
constexpr long kVerbindenSekunden = 20;
constexpr long kAntwortSekunden = 30;
// The longest wait for news on the sockets. Against some servers libcurl 7.88
// waits for no socket before it opens a data connection, and so slept its
// full second each time; now it looks again after this.
constexpr int kWarteMs = 20;

// A server's text goes into a message box: one line, printable, not endless.
QString Bereinigt(const QString& sText)
{
    QString result;
    for (const QChar c : sText)
        result += c.isPrint() ? c : QChar(QLatin1Char(' '));
    return result.simplified().left(300);
}

// The TLS context callback hands over OpenSSL's context only when libcurl
// was built on OpenSSL (elsewhere it is not called, or would get another
// library's object).
bool IstOpenSsl()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && info->ssl_version && std::strncmp(info->ssl_version, "OpenSSL/", 8) == 0;
}

struct TSlist
{
    curl_slist* obListe = nullptr;
    ~TSlist() { curl_slist_free_all(obListe); }
};

} // namespace

TKwFtpClient::TKwFtpClient(const TSettings& stSettings) : m_stSettings(stSettings)
{
    TKwHelperInternet::GetInstance(); // initialises libcurl once
    m_obMulti = curl_multi_init();
    m_obCurl = curl_easy_init();
    if (!m_obMulti || !m_obCurl) {
        curl_easy_cleanup(m_obCurl);
        curl_multi_cleanup(m_obMulti);
        throw EOwnException(QStringLiteral("Die Verbindung zum Server kann nicht vorbereitet werden."));
    }
}

TKwFtpClient::~TKwFtpClient()
{
    // the open connection belongs to the multi handle
    curl_multi_cleanup(m_obMulti);
    curl_easy_cleanup(m_obCurl);
}

bool TKwFtpClient::IsValidName(const QString& sName)
{
    if (sName.isEmpty() || sName == QLatin1String(".") || sName == QLatin1String(".."))
        return false;
    for (const QChar c : sName) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString TKwFtpClient::Url(const QString& sPfad) const
{
    // "%2F" makes the path absolute: without it it would be taken relative
    // to the folder the account starts in.
    QString url = QStringLiteral("ftp://") + m_stSettings.sHost + QStringLiteral("/%2F");
    const QStringList teile = sPfad.split(QLatin1Char('/'));
    for (qsizetype i = 1; i < teile.size(); ++i) {
        if (i > 1)
            url += QLatin1Char('/');
        url += QString::fromLatin1(QUrl::toPercentEncoding(teile[i]));
    }
    return url;
}

void TKwFtpClient::Prepare(const QString& sUrl)
{
    // A reset keeps the open connection and the TLS session.
    curl_easy_reset(m_obCurl);
    CURL* curl = m_obCurl;
    curl_easy_setopt(curl, CURLOPT_URL, sUrl.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_stSettings.sUser.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_stSettings.sPasswort.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kVerbindenSekunden);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kAntwortSekunden);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kAntwortSekunden);
    if (m_stSettings.fTls) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        TKwHelperInternet::GetInstance().InitTls(curl);
        if (IstOpenSsl()) {
            curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &TKwFtpClient::OnSslCtx);
            curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, this);
        }
    }
    m_szFehler[0] = 0;
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_szFehler);
    // The server's replies, for the message when something fails. Only
    // what comes in is kept: what goes out holds the password.
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &TKwFtpClient::OnDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    m_sLetzteAntwort.clear();
}

void TKwFtpClient::Perform(const QString& sWas)
{
    const CURLcode rc = CURLcode(Ausfuehren());
    if (rc == CURLE_OK)
        return;
    QString grund = QString::fromUtf8(m_szFehler).trimmed();
    if (grund.isEmpty())
        grund = QString::fromUtf8(curl_easy_strerror(rc));
    QString text = sWas + QStringLiteral(": ") + Bereinigt(grund);
    if (!m_sLetzteAntwort.isEmpty())
        text += QStringLiteral(" - Antwort des Servers: ") + m_sLetzteAntwort;
    throw EOwnException(text);
}

int TKwFtpClient::Ausfuehren()
{
    if (curl_multi_add_handle(m_obMulti, m_obCurl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    int laufend = 1;
    CURLMcode mrc = CURLM_OK;
    while (mrc == CURLM_OK) {
        mrc = curl_multi_perform(m_obMulti, &laufend);
        if (mrc != CURLM_OK || laufend == 0)
            break;
        mrc = curl_multi_poll(m_obMulti, nullptr, 0, kWarteMs, nullptr);
    }
    CURLcode rc = mrc == CURLM_OK ? CURLE_OK : CURLE_OUT_OF_MEMORY;
    int rest = 0;
    while (const CURLMsg* meldung = curl_multi_info_read(m_obMulti, &rest)) {
        if (meldung->msg == CURLMSG_DONE)
            rc = meldung->data.result;
    }
    curl_multi_remove_handle(m_obMulti, m_obCurl);
    return rc;
}

QStringList TKwFtpClient::ListNames(const QString& sOrdner)
{
    QString ordner = sOrdner;
    if (!ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    Prepare(Url(ordner));
    m_arEmpfangen.clear();
    curl_easy_setopt(m_obCurl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(m_obCurl, CURLOPT_WRITEFUNCTION, &TKwFtpClient::OnWrite);
    curl_easy_setopt(m_obCurl, CURLOPT_WRITEDATA, this);
    Perform(QStringLiteral("Ordner %1 lesen").arg(ordner));
    QStringList namen;
    for (QByteArray zeile : m_arEmpfangen.split('\n')) {
        zeile = zeile.trimmed();
        // some servers answer with paths
        const qsizetype schnitt = zeile.lastIndexOf('/');
        if (schnitt >= 0)
            zeile = zeile.mid(schnitt + 1);
        if (!zeile.isEmpty() && zeile != "." && zeile != "..")
            namen.append(QString::fromUtf8(zeile));
    }
    return namen;
}

void TKwFtpClient::Upload(const QString& sDatei, const QByteArray& arInhalt)
{
    Prepare(Url(sDatei));
    m_arSenden = arInhalt;
    m_iGesendet = 0;
    curl_easy_setopt(m_obCurl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_obCurl, CURLOPT_READFUNCTION, &TKwFtpClient::OnRead);
    curl_easy_setopt(m_obCurl, CURLOPT_READDATA, this);
    curl_easy_setopt(m_obCurl, CURLOPT_INFILESIZE_LARGE, curl_off_t(arInhalt.size()));
    Perform(QStringLiteral("Datei %1 hochladen").arg(sDatei));
}

void TKwFtpClient::Befehle(const QString& sWas, const QStringList& arBefehle)
{
    // Commands alone, without a transfer: on the starting folder, which
    // needs no change of folder, since every path is absolute.
    Prepare(QStringLiteral("ftp://") + m_stSettings.sHost + QLatin1Char('/'));
    TSlist befehle;
    for (const QString& befehl : arBefehle)
        befehle.obListe = curl_slist_append(befehle.obListe, befehl.toUtf8().constData());
    curl_easy_setopt(m_obCurl, CURLOPT_QUOTE, befehle.obListe);
    curl_easy_setopt(m_obCurl, CURLOPT_NOBODY, 1L);
    Perform(sWas);
}

void TKwFtpClient::MakeDir(const QString& sOrdner)
{
    Befehle(QStringLiteral("Ordner %1 anlegen").arg(sOrdner), {QStringLiteral("MKD ") + sOrdner});
}

void TKwFtpClient::RemoveDir(const QString& sOrdner)
{
    Befehle(QStringLiteral("Ordner %1 entfernen").arg(sOrdner), {QStringLiteral("RMD ") + sOrdner});
}

void TKwFtpClient::Delete(const QString& sDatei)
{
    Befehle(QStringLiteral("Datei %1 löschen").arg(sDatei), {QStringLiteral("DELE ") + sDatei});
}

void TKwFtpClient::Rename(const QString& sVon, const QString& sNach)
{
    Befehle(QStringLiteral("%1 in %2 umbenennen").arg(sVon, sNach),
            {QStringLiteral("RNFR ") + sVon, QStringLiteral("RNTO ") + sNach});
}

size_t TKwFtpClient::OnWrite(char* pData, size_t iSize, size_t iCount, void* pClient)
{
    static_cast<TKwFtpClient*>(pClient)->m_arEmpfangen.append(pData, qsizetype(iSize * iCount));
    return iSize * iCount;
}

size_t TKwFtpClient::OnRead(char* pData, size_t iSize, size_t iCount, void* pClient)
{
    auto* client = static_cast<TKwFtpClient*>(pClient);
    const size_t rest = size_t(client->m_arSenden.size() - client->m_iGesendet);
    const size_t anzahl = qMin(rest, iSize * iCount);
    std::memcpy(pData, client->m_arSenden.constData() + client->m_iGesendet, anzahl);
    client->m_iGesendet += qsizetype(anzahl);
    return anzahl;
}

int TKwFtpClient::OnDebug(CURL*, int iTyp, char* pData, size_t iSize, void* pClient)
{
    auto* client = static_cast<TKwFtpClient*>(pClient);
    const QByteArray text = QByteArray::fromRawData(pData, qsizetype(iSize));
    switch (iTyp) {
    case CURLINFO_HEADER_IN: {
        const QString antwort = Bereinigt(QString::fromUtf8(text));
        if (!antwort.isEmpty())
            client->m_sLetzteAntwort = antwort;
        break;
    }
    case CURLINFO_HEADER_OUT:
        // Only the command's name is looked at: "PASS" goes out here too.
        if (text.startsWith("AUTH "))
            client->m_fSteuerHandshake = true;
        break;
    case CURLINFO_TEXT:
        if (text.startsWith("SSL connection using "))
            client->m_sTlsVerbindung = Bereinigt(QString::fromUtf8(text.mid(21)));
        break;
    default:
        break;
    }
    return 0;
}

int TKwFtpClient::OnSslCtx(CURL*, void* pSslCtx, void* pClient)
{
    auto* client = static_cast<TKwFtpClient*>(pClient);
    if (client->m_fSteuerHandshake) {
        // The control connection: libcurl keeps the session tickets it
        // receives and offers the newest on every data connection.
        client->m_fSteuerHandshake = false;
        return CURLE_OK;
    }
    // A data connection must leave that session alone. With OpenSSL's
    // client cache mode on (libcurl's setting), a TLS 1.3 session is marked
    // spent as soon as a connection that resumed it receives a new ticket,
    // and libcurl keeps that connection's ticket instead, unless an upload
    // closed the connection before the ticket was read. A data connection
    // that cannot resume makes a full handshake, which the server refuses
    // ("522 SSL connection failed: session reuse required"). Without the
    // cache, every data connection resumes the control connection's session
    // and leaves it as it was.
    SSL_CTX_set_session_cache_mode(static_cast<SSL_CTX*>(pSslCtx), SSL_SESS_CACHE_OFF);
    return CURLE_OK;
}

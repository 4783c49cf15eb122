/*
 * Supplies one shared instance that puts the program's common libcurl settings on a handle.
 * GetInstance runs libcurl's global initialisation and creates the instance on its first call;
 * DestroyInstance deletes it, and a later GetInstance makes a new one. InitHTTP adds the TLS
 * settings only when asked for them.
 */
#include "KwHelperInternet.h"

#include "KwInstallation.h"

#include <QFile>

#include <curl/curl.h>

namespace {
TKwHelperInternet* g_obInstance = nullptr;
}

// There is no lock, so the first call must come before other threads use the instance.
TKwHelperInternet& TKwHelperInternet::GetInstance()
{
    if (!g_obInstance) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_obInstance = new TKwHelperInternet();
    }
    return *g_obInstance;
}

void TKwHelperInternet::DestroyInstance()
{
    delete g_obInstance;
    g_obInstance = nullptr;
}

TKwHelperInternet::TKwHelperInternet() = default;
TKwHelperInternet::~TKwHelperInternet() = default;

QString TKwHelperInternet::GetCaDatei() const
{
    return TKwInstallation::GetInstance().GetCaDatei();
}

void TKwHelperInternet::InitTls(CURL* obCurl) const
{
    // TLS 1.2 is the lowest version accepted; checking of the peer certificate and of the host
    // name are both on.
    curl_easy_setopt(obCurl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(obCurl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(obCurl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QString ca = GetCaDatei();
    if (!ca.isEmpty()) {
        // The CA file counts besides the system's authorities: it replaces
        // the bundle, the system's folder of authorities stays in use.
        curl_easy_setopt(obCurl, CURLOPT_CAINFO, QFile::encodeName(ca).constData());
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        // When libcurl names no built-in folder of authorities, a fixed system folder is used
        // instead.
        curl_easy_setopt(obCurl, CURLOPT_CAPATH, info && info->capath ? info->capath : "/etc/ssl/certs");
    }
}

void TKwHelperInternet::InitHTTP(CURL* obCurl, bool fTls) const
{
    if (fTls)
        InitTls(obCurl);
    curl_easy_setopt(obCurl, CURLOPT_USERAGENT, "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0)");
    curl_easy_setopt(obCurl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(obCurl, CURLOPT_MAXREDIRS, 15L);
    // A redirect never leaves HTTPS for plain HTTP.
    curl_easy_setopt(obCurl, CURLOPT_REDIR_PROTOCOLS_STR, fTls ? "https" : "http,https");
    // An empty cookie file turns on the cookie engine without reading any file, so cookies set
    // along a redirect chain are sent back on the same handle.
    curl_easy_setopt(obCurl, CURLOPT_COOKIEFILE, "");
}

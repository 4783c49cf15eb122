#pragma once

#include <QString>

typedef void CURL;

// The settings every client of the program that talks to a server over TLS
// shares (updates, the homepage export): TLS 1.2 or newer, the server's
// certificate checked against the system's trusted authorities and the CA
// file the installation names besides them (CaDatei), and its host name
// checked.
class TKwHelperInternet
{
public:
    static TKwHelperInternet& GetInstance();
    static void DestroyInstance();

    // HTTP(S): the TLS settings, the user agent, redirects (at most 15),
    // cookies. fTls false leaves the TLS settings out (a plain address).
    void InitHTTP(CURL* obCurl, bool fTls = true) const;
    // Only the TLS settings (for FTPS).
    void InitTls(CURL* obCurl) const;

    // The CA file from the configuration; empty means the system's store.
    QString GetCaDatei() const;

private:
    TKwHelperInternet();
    ~TKwHelperInternet();
};

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

typedef void CURL;
typedef void CURLM;

// The few FTP operations the homepage export needs, on libcurl. One client
// keeps its connection open from operation to operation. Encrypted unless
// told otherwise: explicit FTPS (AUTH TLS) for the commands and the data,
// the server's certificate and host name checked with the program's shared
// TLS settings. Every path is absolute on the server. A failure raises
// EOwnException whose text names what failed, curl's reason and the
// server's last reply; the password never appears in it.
//
// Servers tie a data connection to the login by asking its TLS session to
// resume the control connection's (vsftpd's require_ssl_reuse, ProFTPD's
// default): every data connection offers the control connection's session.
class TKwFtpClient
{
public:
    struct TSettings
    {
        QString sHost; // "host" or "host:port"
        QString sUser;
        QString sPasswort;
        bool fTls = true;
    };

    explicit TKwFtpClient(const TSettings& stSettings);
    ~TKwFtpClient();
    TKwFtpClient(const TKwFtpClient&) = delete;
    TKwFtpClient& operator=(const TKwFtpClient&) = delete;

    // The names of a folder's entries (a name-only listing, so a name is
    // never confused with a longer one that contains it).
    QStringList ListNames(const QString& sOrdner);
    void Upload(const QString& sDatei, const QByteArray& arInhalt);
    void MakeDir(const QString& sOrdner);
    void RemoveDir(const QString& sOrdner);
    void Delete(const QString& sDatei);
    void Rename(const QString& sVon, const QString& sNach);

    // Whether the name is usable as one path segment on the server: not
    // empty, no "." or "..", no delimiter, no control character.
    static bool IsValidName(const QString& sName);

    // How the last connection is encrypted, as the TLS library says it
    // ("TLSv1.3 / TLS_AES_256_GCM_SHA384"); empty without TLS.
    QString GetTlsVerbindung() const { return m_sTlsVerbindung; }

private:
    void Prepare(const QString& sUrl);
    void Befehle(const QString& sWas, const QStringList& arBefehle);
    void Perform(const QString& sWas);
    int Ausfuehren();
    QString Url(const QString& sPfad) const;

    static size_t OnWrite(char* pData, size_t iSize, size_t iCount, void* pClient);
    static size_t OnRead(char* pData, size_t iSize, size_t iCount, void* pClient);
    static int OnDebug(CURL* obCurl, int iTyp, char* pData, size_t iSize, void* pClient);
    static int OnSslCtx(CURL* obCurl, void* pSslCtx, void* pClient);

    TSettings m_stSettings;
    // The connection lives in the multi handle from operation to operation.
    CURLM* m_obMulti = nullptr;
    CURL* m_obCurl = nullptr;
    QByteArray m_arEmpfangen;
    QByteArray m_arSenden;
    qsizetype m_iGesendet = 0;
    QString m_sLetzteAntwort;
    QString m_sTlsVerbindung;
    // "AUTH TLS" went out: the next TLS connection is the control connection.
    bool m_fSteuerHandshake = false;
    char m_szFehler[256] = {};
};

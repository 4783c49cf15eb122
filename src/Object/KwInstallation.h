#pragma once

#include "OwnDbServer.h"

#include <QString>

// Settings of the installation that must not live in the database: the
// database password, the homepage's FTP account, the password salt, the
// maker's addresses. Read from section "Installation" of the configuration
// file, each with a default. The secrets are never logged, shown or put into
// error texts; Masked() is the only form in which they may be displayed.
class TKwInstallation
{
public:
    static TKwInstallation& GetInstance();
    // Reads the configuration file again (after the program folder changed).
    static void Reload();

    QString GetDatenbankPasswort() const { return m_sDatenbankPasswort; }
    QString GetFtpHost() const { return m_sFtpHost; }
    QString GetFtpUser() const { return m_sFtpUser; }
    QString GetFtpPasswort() const { return m_sFtpPasswort; }
    QString GetKundenKey() const { return m_sKundenKey; }
    QString GetPasswortSalt() const { return m_sPasswortSalt; }
    QString GetHerstellerURL() const { return m_sHerstellerURL; }
    QString GetUpdateURL() const { return m_sUpdateURL; }
    QString GetUpdateSignaturKey() const { return m_sUpdateSignaturKey; }
    QString GetSupportEMail() const { return m_sSupportEMail; }
    // A CA file for every TLS client of the program; empty: the system's.
    QString GetCaDatei() const { return m_sCaDatei; }
    // The homepage export runs encrypted unless FtpTls says "aus".
    bool IsFtpTls() const { return m_fFtpTls; }

    // Section "Datenbank": the server database. Server empty means the
    // encrypted files in the database folder.
    const TOwnDbServerConfig& GetServerDatenbank() const { return m_obServerDatenbank; }
    bool IsServerDatenbank() const { return !m_obServerDatenbank.sServer.isEmpty(); }

    static QString Masked(const QString& sSecret);

    // Writes section [Datenbank] of the configuration file with obServer,
    // leaving every other section and line as it is; raises EOwnException
    // (German, naming the file) when it cannot. The settings read at start
    // stay in force until the next start.
    static void SchreibeServerDatenbank(const TOwnDbServerConfig& obServer);
    // The text of a configuration file with section [Datenbank] replaced
    // (or added) by obServer; line ends as "\n".
    static QString MitServerDatenbank(const QString& sText, const TOwnDbServerConfig& obServer);

private:
    TKwInstallation();
    void Read();

    QString m_sDatenbankPasswort;
    QString m_sFtpHost;
    QString m_sFtpUser;
    QString m_sFtpPasswort;
    QString m_sKundenKey;
    QString m_sPasswortSalt;
    QString m_sHerstellerURL;
    QString m_sUpdateURL;
    QString m_sUpdateSignaturKey;
    QString m_sSupportEMail;
    QString m_sCaDatei;
    bool m_fFtpTls = true;
    TOwnDbServerConfig m_obServerDatenbank;
};

#include "KwInstallation.h"

#include "KwHelper.h"

#include "OwnIniFile.h"

namespace {
TKwInstallation* g_instance = nullptr;
}

TKwInstallation& TKwInstallation::GetInstance()
{
    if (!g_instance)
        g_instance = new TKwInstallation();
    return *g_instance;
}

void TKwInstallation::Reload()
{
    GetInstance().Read();
}

TKwInstallation::TKwInstallation()
{
    Read();
}

void TKwInstallation::Read()
{
    const TOwnIniFile ini(TKwHelper::GetConfigFileName());
    auto value = [&](const char* key, const QString& sDefault) {
        return ini.Value(QStringLiteral("Installation"), QLatin1String(key), sDefault);
    };
    m_sDatenbankPasswort = value("DatenbankPasswort", QStringLiteral("Kx9rtBnEu3w"));
    m_sResetPasswort = value("ResetPasswort", QStringLiteral("kelbrinu74"));
    m_sFtpHost = value("FtpHost", QString());
    m_sFtpUser = value("FtpUser", QString());
    m_sFtpPasswort = value("FtpPasswort", QStringLiteral("63%hRt9p"));
    m_sKundenKey = value("KundenKey", QString());
    m_sPasswortSalt = value("PasswortSalt", QStringLiteral("mvd58tq3"));
    m_sHerstellerURL = value("HerstellerURL", QStringLiteral("https://www.morvendo.invalid"));
    m_sUpdateURL = value("UpdateURL", QStringLiteral("https://www.morvendo.invalid/download/"));
    // The maker's public key for update descriptions (base64 of the DER form,
    // the middle line of "openssl pkey -pubout"). The maker puts its own key
    // here; the matching private key never leaves the maker.
    m_sUpdateSignaturKey = value(
        "UpdateSignaturKey", QStringLiteral("MCowBQYDK2VwAyEApFyi4DunYCaZeduWHg9cY6kkCs7PBx1zdK4vMTiRtFY="));
    m_sSupportEMail = value("SupportEMail", QStringLiteral("support@morvendo.invalid"));
    m_sCaDatei = value("CaDatei", QString());
    m_fFtpTls =
        value("FtpTls", QStringLiteral("an")).trimmed().compare(QStringLiteral("aus"), Qt::CaseInsensitive) !=
        0;

    auto db = [&](const char* key, const QString& sDefault) {
        return ini.Value(QStringLiteral("Datenbank"), QLatin1String(key), sDefault).trimmed();
    };
    m_obServerDatenbank = TOwnDbServerConfig();
    m_obServerDatenbank.sServer = db("Server", QString());
    bool portOk = false;
    const int port = db("Port", QStringLiteral("5432")).toInt(&portOk);
    m_obServerDatenbank.iPort = portOk && port > 0 && port < 65536 ? port : 5432;
    m_obServerDatenbank.sName = db("Name", QStringLiteral("morvendo"));
    m_obServerDatenbank.sBenutzer = db("Benutzer", QStringLiteral("morvendo"));
    // A password is taken as written: blanks may belong to it.
    m_obServerDatenbank.sPasswort =
        ini.Value(QStringLiteral("Datenbank"), QStringLiteral("Passwort"), QString());
    m_obServerDatenbank.sSslModus = db("SslModus", QString());
    m_obServerDatenbank.sSslCa = db("SslCa", QString());
}

QString TKwInstallation::Masked(const QString& sSecret)
{
    return sSecret.isEmpty() ? QString() : QStringLiteral("********");
}

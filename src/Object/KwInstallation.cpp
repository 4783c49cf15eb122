#include "KwInstallation.h"

#include "KwHelper.h"

#include "OwnException.h"
#include "OwnIniFile.h"
#include "OwnLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    // A reset hands out a one-time password now: the key of older
    // configuration files is read no more (and its value never logged).
    if (ini.Contains(QStringLiteral("Installation"), QStringLiteral("ResetPasswort")))
        TOwnLogger::GetLogger(QStringLiteral("Installation"))
            .Log(QStringLiteral("\"ResetPasswort\" in der Konfigurationsdatei wird nicht mehr verwendet und "
                                "ist ohne Wirkung: \"Zurücksetzen\" vergibt ein Einmal-Passwort."),
                 TOwnLogLevel::info);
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
    // A port that is no port number is refused when the server is used,
    // not silently replaced by the usual one (another server may listen there).
    const QString portText = db("Port", QString());
    bool portOk = true;
    const int port = portText.isEmpty() ? 5432 : portText.toInt(&portOk);
    if (portOk && port > 0 && port < 65536) {
        m_obServerDatenbank.iPort = port;
    } else {
        m_obServerDatenbank.sFehler =
            QStringLiteral(
                "Der Port \"%1\" in [Datenbank] der Konfigurationsdatei \"%2\" ist keine gültige "
                "Portnummer (1 bis 65535). Bitte korrigieren Sie ihn; es wurde keine Verbindung zum "
                "Server aufgenommen.")
                .arg(portText, TKwHelper::GetConfigFileName());
    }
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

QString TKwInstallation::MitServerDatenbank(const QString& sText, const TOwnDbServerConfig& obServer)
{
    for (const QString& wert : {obServer.sServer, obServer.sName, obServer.sBenutzer, obServer.sPasswort,
                                obServer.sSslModus, obServer.sSslCa}) {
        if (wert.contains(QLatin1Char('\n')) || wert.contains(QLatin1Char('\r')))
            throw EOwnException(
                QStringLiteral("Ein Wert für [Datenbank] enthält einen Zeilenumbruch und kann nicht in die "
                               "Konfigurationsdatei geschrieben werden."));
    }
    QStringList abschnitt{QStringLiteral("[Datenbank]"), QStringLiteral("Server=") + obServer.sServer,
                          QStringLiteral("Port=%1").arg(obServer.iPort),
                          QStringLiteral("Name=") + obServer.sName,
                          QStringLiteral("Benutzer=") + obServer.sBenutzer};
    // Quoted, so that blanks at either end and quotes belong to it: the
    // reader takes away one pair of enclosing quotes and nothing else.
    if (!obServer.sPasswort.isEmpty())
        abschnitt.append(QStringLiteral("Passwort=\"%1\"").arg(obServer.sPasswort));
    if (!obServer.sSslModus.isEmpty())
        abschnitt.append(QStringLiteral("SslModus=") + obServer.sSslModus);
    if (!obServer.sSslCa.isEmpty())
        abschnitt.append(QStringLiteral("SslCa=") + obServer.sSslCa);

    // Every [Datenbank] section goes (the reader takes the first key it
    // meets); the new one takes the place of the first.
    QStringList zeilen = sText.split(QLatin1Char('\n'));
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    QStringList neu;
    bool drin = false;
    bool geschrieben = false;
    for (const QString& zeile : std::as_const(zeilen)) {
        const QString t = zeile.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype ende = t.indexOf(QLatin1Char(']'));
            const QString name = (ende > 0 ? t.mid(1, ende - 1) : t.mid(1)).trimmed();
            drin = name.compare(QStringLiteral("Datenbank"), Qt::CaseInsensitive) == 0;
            if (drin && !geschrieben) {
                neu.append(abschnitt);
                geschrieben = true;
            }
        }
        if (!drin)
            neu.append(zeile);
    }
    if (!geschrieben) {
        if (!neu.isEmpty() && !neu.last().trimmed().isEmpty())
            neu.append(QString());
        neu.append(abschnitt);
    }
    return neu.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TKwInstallation::SchreibeServerDatenbank(const TOwnDbServerConfig& obServer)
{
    const QString pfad = TKwHelper::GetConfigFileName();
    QByteArray alt;
    {
        QFile datei(pfad);
        if (datei.exists() && !datei.open(QIODevice::ReadOnly))
            throw EOwnException(QStringLiteral("Die Konfigurationsdatei \"%1\" kann nicht gelesen werden: %2")
                                    .arg(pfad, datei.errorString()));
        if (datei.isOpen())
            alt = datei.readAll();
    }
    QString text = MitServerDatenbank(TOwnIniFile::Decode(alt), obServer);
    // The file keeps its kind of line ends; it is written as UTF-8, which
    // the reader prefers, so no value changes its meaning.
    if (alt.contains("\r\n"))
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(text.toUtf8()) < 0 || !datei.commit())
        throw EOwnException(QStringLiteral("Die Konfigurationsdatei \"%1\" kann nicht geschrieben werden: %2")
                                .arg(pfad, datei.errorString()));
}

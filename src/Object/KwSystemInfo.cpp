/*
 * Builds a plain-text system report in a fixed "label | value" layout, plus version and history
 * texts for the information dialogs. GetReport drives everything: a local TBericht collects rows
 * while helpers read the configuration file, /proc/cpuinfo, /sys DMI files and an os-release file
 * below m_sRoot, and ask Qt for host, network and kernel facts. The configuration text passes
 * DecodeKonfiguration and then MaskiereGeheimnisse, which masks line by line through MaskiereZeile
 * and MaskiereWert and afterwards replaces the installation's current secrets anywhere in the
 * text. Facts with no source here are still written as rows with the NichtVerfuegbar() value, so
 * the row list keeps the Windows layout.
 */
#include "KwSystemInfo.h"

#include "KwHelper.h"
#include "KwInstallation.h"
#include "OwnFileVersionInfo.h"
#include "OwnIniFile.h"
#include "OwnResource.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <optional>

#ifndef MORVENDO_VERSION
#define MORVENDO_VERSION "0.0.0"
#endif

namespace {

// The Windows-only questions of the report have a plain answer elsewhere:
// this is no Windows. A Windows build has no source for them here.
#ifdef Q_OS_WIN
const std::optional<bool> kKeinWindows = std::nullopt;
#else
// Ja() prints this false as "False"; in a Windows build the empty optional comes out as "nicht
// verfügbar".
const std::optional<bool> kKeinWindows = false;
#endif

// The report, line by line, in the layout support knows.
class TBericht
{
public:
    // After an empty line, unless nothing is written yet: dashes, title, dashes.
    void Abschnitt(const QString& sTitel)
    {
        // The first section adds no blank line, so the report does not start with an empty line.
        if (!m_arZeilen.isEmpty())
            m_arZeilen.append(QString());
        // Both dash lines are 80 characters wide, see TKwSystemInfo::Trennlinie.
        m_arZeilen << TKwSystemInfo::Trennlinie() << sTitel << TKwSystemInfo::Trennlinie();
    }
    void Trennlinie() { m_arZeilen << TKwSystemInfo::Trennlinie(); }
    void Abschluss() { m_arZeilen << TKwSystemInfo::Abschlusslinie(); }
    void Zeilen(const QStringList& arZeilen) { m_arZeilen << arZeilen; }

    // Ja, Zahl and Fehlt all end here, so an empty value of any origin (unreadable file, missing
    // key, empty optional) is shown as NichtVerfuegbar() instead of a blank.
    void Text(const QString& sLabel, const QString& sWert)
    {
        m_arZeilen << TKwSystemInfo::Zeile(sLabel,
                                           sWert.isEmpty() ? TKwSystemInfo::NichtVerfuegbar() : sWert);
    }
    void Ja(const QString& sLabel, std::optional<bool> fWert)
    {
        // An empty optional passes an empty string, which Text turns into "nicht verfügbar".
        Text(sLabel, fWert ? (*fWert ? QStringLiteral("True") : QStringLiteral("False")) : QString());
    }
    void Zahl(const QString& sLabel, std::optional<qint64> iWert)
    {
        // For example 8 gives "8"; an empty optional gives "nicht verfügbar".
        Text(sLabel, iWert ? QString::number(*iWert) : QString());
    }
    // Rows the platform has no source for.
    void Fehlt(const QStringList& arLabels)
    {
        for (const QString& label : arLabels)
            Text(label, QString());
    }

    // Lines are joined with "\n"; there is no line break after the last one.
    QString Ergebnis() const { return m_arZeilen.join(QLatin1Char('\n')); }

private:
    // Rows in report order; the report only ever appends to this list.
    QStringList m_arZeilen;
};

// As the configuration file itself is read; anything else with NUL bytes is
// no text whose secrets could be found, and is not shown.
QString DecodeKonfiguration(const QByteArray& arBytes)
{
    // NUL bytes are normal in UTF-16 text, so a leading UTF-16 byte order mark in either byte
    // order lets such a file through to the decoder; other content with NUL bytes yields the
    // one-line notice instead of its bytes.
    if (arBytes.contains('\0') && !arBytes.startsWith("\xFF\xFE") && !arBytes.startsWith("\xFE\xFF"))
        return QStringLiteral("(Die Datei ist nicht als Text lesbar und wird nicht gezeigt.)");
    return TOwnIniFile::Decode(arBytes);
}

// Splits text into lines without their CR or LF: "a\r\nb\n" gives ["a","b"], an empty text gives
// an empty list, and "a\n\n" keeps one empty line, ["a",""].
QStringList ZeilenOhneUmbruch(const QString& sText)
{
    QStringList zeilen = sText.split(QLatin1Char('\n'));
    for (QString& zeile : zeilen)
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
    // the line break that ends the last line starts no line of its own
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

// Credentials inside a value, whatever its key is called: the password of an
// address's "user:password@", and parameters whose name says they hold a
// secret ("token=", "key=", "password=", "passwort=", "api_key=" …) in an
// address's query or a connection text.
QString MaskiereWert(const QString& sWert)
{
    // A password may hold "/", "?" or "@" as typed: up to the last "@";
    // masking a little more than the password is the safe side.
    static const QRegularExpression adresse(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://[^:/?#@\\s]*:)\\S+@"));
    // A parameter starts the text or follows "?", "&", ";", a comma or whitespace; its value is a
    // quoted string, taken with its quotes, or runs up to the next "&", ";", comma, whitespace or
    // "#".
    static const QRegularExpression parameter(
        QStringLiteral("(?:^|[?&;,\\s])([A-Za-z_][A-Za-z0-9_.-]*)\\s*=\\s*('[^']*'|\"[^\"]*\"|[^&;,\\s#]*)"));
    QString wert = sWert;
    wert.replace(adresse,
                 QStringLiteral("\\1") + TKwInstallation::Masked(QStringLiteral("x")) + QLatin1Char('@'));
    // The text is rebuilt from the pieces between matches; bis is how far wert has been copied,
    // and only capture group 2 of a secret parameter is replaced.
    QString result;
    qsizetype bis = 0;
    QRegularExpressionMatchIterator it = parameter.globalMatch(wert);
    while (it.hasNext()) {
        const QRegularExpressionMatch treffer = it.next();
        // In "host=db;password=abc" the host value stays and "abc" is masked; an empty value such
        // as "token=" stays empty.
        if (treffer.capturedLength(2) == 0 || !TKwSystemInfo::IstGeheimerSchluessel(treffer.captured(1)))
            continue;
        result +=
            wert.mid(bis, treffer.capturedStart(2) - bis) + TKwInstallation::Masked(treffer.captured(2));
        bis = treffer.capturedEnd(2);
    }
    // Whatever follows the last masked value is copied unchanged.
    return result + wert.mid(bis);
}

QString MaskiereZeile(const QString& sZeile)
{
    // With no "=" at all, or one in the first column, there is no key; the whole line then gets
    // only the value scan.
    const qsizetype gleich = sZeile.indexOf(QLatin1Char('='));
    if (gleich <= 0)
        return MaskiereWert(sZeile);
    QString key = sZeile.left(gleich).trimmed();
    // an old value left in a comment is a secret all the same
    while (key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#')))
        key = key.mid(1).trimmed();
    if (!TKwSystemInfo::IstGeheimerSchluessel(key))
        return sZeile.left(gleich + 1) + MaskiereWert(sZeile.mid(gleich + 1));
    const QString wert = sZeile.mid(gleich + 1);
    // Blanks after "=" are kept for the layout: ";Passwort = geheim" becomes ";Passwort = " plus
    // Masked("geheim"); trailing blanks are not re-added because the value is trimmed.
    qsizetype blanks = 0;
    while (blanks < wert.size() && wert.at(blanks).isSpace())
        ++blanks;
    // An empty value stays empty: that none is set is worth knowing.
    return sZeile.left(gleich + 1) + wert.left(blanks) + TKwInstallation::Masked(wert.trimmed());
}

// The fields of the first processor of /proc/cpuinfo and the number of
// processors listed.
struct TCpuInfo
{
    // Fields of the first processor block only; for a key repeated in that block the first value
    // wins.
    QHash<QString, QString> arFelder;
    // Count of "processor" lines over all blocks; 0 when none, and GetReport then falls back to
    // QThread::idealThreadCount().
    int iAnzahl = 0;
};

TCpuInfo ParseCpuInfo(const QString& sText)
{
    TCpuInfo info;
    // A blank line ends the first block only once a field has been stored, so blank lines before
    // it do not.
    bool ersterBlock = true;
    for (const QString& zeile : ZeilenOhneUmbruch(sText)) {
        if (zeile.trimmed().isEmpty()) {
            if (!info.arFelder.isEmpty())
                ersterBlock = false;
            continue;
        }
        const qsizetype doppelpunkt = zeile.indexOf(QLatin1Char(':'));
        // A line without a colon, or with one in the first column, is no field.
        if (doppelpunkt <= 0)
            continue;
        const QString key = zeile.left(doppelpunkt).trimmed();
        // Counted in every block, but stored only from the first.
        if (key == QLatin1String("processor"))
            ++info.iAnzahl;
        if (ersterBlock && !info.arFelder.contains(key))
            info.arFelder.insert(key, zeile.mid(doppelpunkt + 1).trimmed());
    }
    return info;
}

// Maps Qt's architecture name onto the Windows enumeration names; any name not listed, such as
// "arm64", gives "paUnknown".
QString ProzessorArchitektur()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64"))
        return QStringLiteral("paX64");
    if (arch == QLatin1String("i386"))
        return QStringLiteral("paX86");
    if (arch == QLatin1String("ia64"))
        return QStringLiteral("paIA64");
    return QStringLiteral("paUnknown");
}

// As Windows names the processor: "Intel64 Family 6 Model 158 Stepping 10, GenuineIntel".
QString ProzessorKennung(const QHash<QString, QString>& arCpu)
{
    const QString hersteller = arCpu.value(QStringLiteral("vendor_id"));
    const QString familie = arCpu.value(QStringLiteral("cpu family"));
    // Without vendor_id or cpu family the identifier is empty and the row shows "nicht verfügbar";
    // missing model or stepping leave blanks in the text.
    if (hersteller.isEmpty() || familie.isEmpty())
        return QString();
    // Only x86_64 is renamed, by vendor: "AuthenticAMD" gives AMD64, any other vendor Intel64;
    // other architectures keep Qt's name.
    QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64"))
        arch =
            hersteller == QLatin1String("AuthenticAMD") ? QStringLiteral("AMD64") : QStringLiteral("Intel64");
    return QStringLiteral("%1 Family %2 Model %3 Stepping %4, %5")
        .arg(arch, familie, arCpu.value(QStringLiteral("model")), arCpu.value(QStringLiteral("stepping")),
             hersteller);
}

QString Benutzername()
{
    // USER first, then USERNAME, then on Unix the password database entry of the effective user
    // id; empty when all three fail.
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
#ifdef Q_OS_UNIX
    if (name.isEmpty())
        if (const passwd* pw = getpwuid(geteuid()))
            name = QString::fromLocal8Bit(pw->pw_name);
#endif
    return name;
}

std::optional<bool> IstAdministrator()
{
#ifdef Q_OS_UNIX
    // Effective user id 0, so a process run through sudo also counts as administrator.
    return geteuid() == 0;
#else
    return std::nullopt;
#endif
}

struct TNetzwerk
{
    // Address of the first interface in allInterfaces() order that is up, not loopback and has a
    // non-zero hardware address.
    QString sMac;
    // True only when such an interface is also running.
    bool fVorhanden = false;
};

TNetzwerk Netzwerk()
{
    TNetzwerk netz;
    for (const QNetworkInterface& schnittstelle : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = schnittstelle.flags();
        // Loopback and interfaces that are down give neither address nor presence.
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp))
            continue;
        const QString mac = schnittstelle.hardwareAddress();
        if (mac.isEmpty() || mac == QLatin1String("00:00:00:00:00:00"))
            continue;
        // An interface that is up but not running still supplies the address, but does not count
        // as a network being present.
        if (flags.testFlag(QNetworkInterface::IsRunning))
            netz.fVorhanden = true;
        if (netz.sMac.isEmpty())
            netz.sMac = mac;
    }
    return netz;
}

// "12" gives 12 and "04" gives 4; "" or "4a" give an empty optional, shown as "nicht verfügbar".
std::optional<qint64> Zahl(const QString& sText)
{
    bool ok = false;
    const qint64 zahl = sText.toLongLong(&ok);
    return ok ? std::optional<qint64>(zahl) : std::nullopt;
}

// Two-digit day, month, hour, minute and second fields with a four-digit year.
QString DatumZeit(const QDateTime& dt)
{
    // "Unknown" where the date is zero, as the Windows report writes it.
    return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QStringLiteral("Unknown");
}

} // namespace

// Made absolute once, so a relative test folder is resolved against the current directory at
// construction.
TKwSystemInfo::TKwSystemInfo(const QString& sRoot) : m_sRoot(QDir(sRoot).absolutePath()) {}

QString TKwSystemInfo::Zeile(const QString& sLabel, const QString& sWert)
{
    // leftJustified does not truncate: "Version:" (8 characters) gets 16 spaces, while a
    // 30-character label stays whole and pushes "| " to the right.
    return sLabel.leftJustified(kLabelBreite, QLatin1Char(' ')) + QStringLiteral("| ") + sWert;
}

QString TKwSystemInfo::Trennlinie()
{
    // 24 + 1 + 55 = 80 characters; the "+" stands under the "|" of every row whose label fits in
    // 24 characters.
    return QString(kLabelBreite, QLatin1Char('-')) + QLatin1Char('+') + QString(55, QLatin1Char('-'));
}

QString TKwSystemInfo::Abschlusslinie()
{
    // Same widths as Trennlinie, with "=" to close a section.
    return QString(kLabelBreite, QLatin1Char('=')) + QLatin1Char('+') + QString(55, QLatin1Char('='));
}

QString TKwSystemInfo::NichtVerfuegbar()
{
    return QStringLiteral("nicht verfügbar");
}

bool TKwSystemInfo::IstGeheimerSchluessel(const QString& sKey)
{
    // The parts are matched as substrings of the lower-cased key: "DBPasswort" holds "pass" and
    // "KundenKey" holds "key", so both count as secret.
    static const QStringList teile = {QStringLiteral("pass"),       QStringLiteral("pwd"),
                                      QStringLiteral("kennwort"),   QStringLiteral("key"),
                                      QStringLiteral("schluessel"), QStringLiteral("schlüssel"),
                                      QStringLiteral("salt"),       QStringLiteral("secret"),
                                      QStringLiteral("geheim"),     QStringLiteral("token")};
    // Lower-casing makes "PWD" and "pwd" equal; both spellings "schluessel" and "schlüssel" are
    // listed, as case folding does not map one onto the other.
    const QString key = sKey.toLower();
    return std::any_of(teile.cbegin(), teile.cend(),
                       [&key](const QString& teil) { return key.contains(teil); });
}

QString TKwSystemInfo::MaskiereGeheimnisse(const QString& sKonfiguration)
{
    // Every line end counts, also a lone CR: a key must stand on its line.
    QString normal = sKonfiguration;
    // CRLF has to go before a lone CR, otherwise each "\r\n" would become two breaks and add empty
    // lines; the result uses "\n" throughout.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList zeilen = normal.split(QLatin1Char('\n'));
    for (QString& zeile : zeilen)
        zeile = MaskiereZeile(zeile);
    QString text = zeilen.join(QLatin1Char('\n'));

    // A secret in force may also stand elsewhere, say inside an address. A
    // very short one is left to the key masking above: replacing it
    // everywhere would garble the rest of the text.
    const TKwInstallation& installation = TKwInstallation::GetInstance();
    // Secrets that are empty or shorter than four characters are dropped by the length check
    // below.
    QStringList geheimnisse = {
        installation.GetDatenbankPasswort(), installation.GetFtpPasswort(),
        installation.GetKundenKey(),         installation.GetPasswortSalt(),
        installation.GetUpdateSignaturKey(), installation.GetServerDatenbank().sPasswort};
    // the longer first, so that one containing another is masked whole
    std::sort(geheimnisse.begin(), geheimnisse.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // If a salt "abcd" lies inside a password "abcdefgh", the password is replaced first and so
    // masked whole; a three-character secret like "abc" is masked only where its key marks it.
    for (const QString& geheimnis : geheimnisse)
        if (geheimnis.size() >= 4)
            text.replace(geheimnis, TKwInstallation::Masked(geheimnis));
    return text;
}

QHash<QString, QString> TKwSystemInfo::ParseOsRelease(const QString& sText)
{
    // A key given twice keeps its later value, as QHash::insert replaces.
    QHash<QString, QString> werte;
    for (const QString& roh : ZeilenOhneUmbruch(sText)) {
        const QString zeile = roh.trimmed();
        // Blank lines and "#" comments are skipped, as are lines without "=" or starting with it.
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        if (gleich <= 0)
            continue;
        const QString roherWert = zeile.mid(gleich + 1).trimmed();
        // Shell quoting: within double quotes and unquoted a backslash takes
        // the next character as it is; single quotes take everything as it is.
        QChar quote;
        qsizetype i = 0;
        // A quoted value is read from after its opening quote; an unquoted one from its first
        // character.
        if (roherWert.startsWith(QLatin1Char('"')) || roherWert.startsWith(QLatin1Char('\''))) {
            quote = roherWert.front();
            i = 1;
        }
        QString wert;
        for (; i < roherWert.size(); ++i) {
            const QChar c = roherWert.at(i);
            // The closing quote ends the value and anything after it is dropped; an unclosed quote
            // runs to the end of the line.
            if (!quote.isNull() && c == quote)
                break;
            if (c == QLatin1Char('\\') && quote != QLatin1Char('\'') && i + 1 < roherWert.size())
                wert += roherWert.at(++i);
            else
                wert += c;
        }
        werte.insert(zeile.left(gleich).trimmed(), wert);
    }
    return werte;
}

QString TKwSystemInfo::Datei(const QString& sRelativ) const
{
    // sRelativ must be relative: QDir::filePath returns an absolute argument unchanged, which
    // would bypass m_sRoot. Root "/tmp/t" with "proc/cpuinfo" gives "/tmp/t/proc/cpuinfo".
    return QDir(m_sRoot).filePath(sRelativ);
}

// A one-line file such as those of /sys/class/dmi/id; empty when unreadable.
QString TKwSystemInfo::LiesWert(const QString& sRelativ) const
{
    // Reads at most 4096 bytes as UTF-8, and trimming drops the trailing newline.
    QFile file(Datei(sRelativ));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(4096)).trimmed();
}

QString TKwSystemInfo::GetReport() const
{
    // Sections follow the fixed order of the Windows report; each opens with Abschnitt and closes
    // with Abschluss.
    TBericht bericht;

    bericht.Abschnitt(QStringLiteral("Morvendo Versions und Pfad Info"));
    bericht.Text(QStringLiteral("Version:"), GetVersionLong());
    bericht.Text(QStringLiteral("Programmpfad:"), TKwHelper::GetApplPfad());
    bericht.Text(QStringLiteral("Datenbankpfad:"), TKwHelper::GetDBPfad());
    bericht.Trennlinie();
    const QString konfiguration = TKwHelper::GetConfigFileName();
    // The title shows only the file name, not the full path.
    bericht.Abschnitt(QStringLiteral("Morvendo Detail Info (%1)").arg(QFileInfo(konfiguration).fileName()));
    // If the file cannot be opened, the section keeps only its frame and no rows.
    QFile ini(konfiguration);
    // a configuration file is a few lines; the reader takes no more either
    if (ini.open(QIODevice::ReadOnly))
        bericht.Zeilen(ZeilenOhneUmbruch(MaskiereGeheimnisse(DecodeKonfiguration(ini.read(1 << 20)))));
    bericht.Abschluss();

    QFile cpuDatei(Datei(QStringLiteral("proc/cpuinfo")));
    // Without a readable cpuinfo the empty TCpuInfo sets off the thread-count fallback, and
    // identifier and name show "nicht verfügbar".
    const TCpuInfo cpu = cpuDatei.open(QIODevice::ReadOnly | QIODevice::Text)
                             ? ParseCpuInfo(QString::fromUtf8(cpuDatei.readAll()))
                             : TCpuInfo();
    const TNetzwerk netz = Netzwerk();
    // Read once and reused for "Is 64 Bit?" and "IsWow64".
    const QString cpuArch = QSysInfo::currentCpuArchitecture();
    bericht.Abschnitt(QStringLiteral("Computer Info"));
    bericht.Text(QStringLiteral("Computer Name"), QSysInfo::machineHostName());
    bericht.Text(QStringLiteral("User Name"), Benutzername());
    bericht.Text(QStringLiteral("MAC Address"), netz.sMac);
    bericht.Zahl(QStringLiteral("Processor Count"),
                 cpu.iAnzahl > 0 ? cpu.iAnzahl : QThread::idealThreadCount());
    bericht.Text(QStringLiteral("Processor Architecture"), ProzessorArchitektur());
    bericht.Text(QStringLiteral("Processor Identifier"), ProzessorKennung(cpu.arFelder));
    bericht.Text(QStringLiteral("Processor Name"), cpu.arFelder.value(QStringLiteral("model name")));
    // "x86_64" and "arm64" contain "64", while "i386" does not.
    bericht.Ja(QStringLiteral("Is 64 Bit?"), cpuArch.contains(QLatin1String("64")));
    bericht.Ja(QStringLiteral("Is Network Present?"), netz.fVorhanden);
    // Linux has no safe mode and no UAC.
    bericht.Fehlt({QStringLiteral("Boot Mode")});
    bericht.Ja(QStringLiteral("Is Administrator?"), IstAdministrator());
    bericht.Fehlt({QStringLiteral("Is UAC active?")});
    bericht.Text(QStringLiteral("BIOS Vender"), LiesWert(QStringLiteral("sys/class/dmi/id/bios_vendor")));
    bericht.Text(QStringLiteral("System Manufacturer"),
                 LiesWert(QStringLiteral("sys/class/dmi/id/sys_vendor")));
    bericht.Text(QStringLiteral("System Product Name"),
                 LiesWert(QStringLiteral("sys/class/dmi/id/product_name")));
    bericht.Abschluss();

    bericht.Abschnitt(QStringLiteral("System Ordner Info"));
    bericht.Fehlt({QStringLiteral("CommonFiles"), QStringLiteral("CommonFilesX86"),
                   QStringLiteral("CommonFilesRedirect")});
    bericht.Trennlinie();
    bericht.Fehlt({QStringLiteral("ProgramFiles"), QStringLiteral("ProgramFilesX86"),
                   QStringLiteral("ProgramFilesRedirect")});
    bericht.Trennlinie();
    bericht.Fehlt({QStringLiteral("Windows"), QStringLiteral("System"), QStringLiteral("SystemWow64")});
    bericht.Trennlinie();
    bericht.Text(QStringLiteral("Temp"), QDir::toNativeSeparators(QDir::tempPath()));
    bericht.Abschluss();

    QFile osDatei(Datei(QStringLiteral("etc/os-release")));
    // The fallback applies only when the /etc file does not exist; one that exists but cannot be
    // read yields an empty hash, and every os-release row shows "nicht verfügbar".
    if (!osDatei.exists())
        osDatei.setFileName(Datei(QStringLiteral("usr/lib/os-release")));
    const QHash<QString, QString> os = osDatei.open(QIODevice::ReadOnly | QIODevice::Text)
                                           ? ParseOsRelease(QString::fromUtf8(osDatei.readAll()))
                                           : QHash<QString, QString>();
    // "22.04" gives Major 22 and Minor 4; "12" gives no minor, since value(1) is empty; a missing
    // VERSION_ID splits into [""], so neither number is available.
    const QStringList version = os.value(QStringLiteral("VERSION_ID")).split(QLatin1Char('.'));
    bericht.Abschnitt(QStringLiteral("Betriebssystem Info"));
    bericht.Text(QStringLiteral("BuildNumber"), os.value(QStringLiteral("BUILD_ID")));
    bericht.Text(QStringLiteral("Description"), os.value(QStringLiteral("PRETTY_NAME")));
    bericht.Text(QStringLiteral("Edition"), os.value(QStringLiteral("VARIANT")));
    // The root file system is made when the system is installed.
    bericht.Text(QStringLiteral("InstallationDate"), DatumZeit(QFileInfo(m_sRoot).birthTime()));
    bericht.Fehlt({QStringLiteral("IsServer")});
    bericht.Ja(QStringLiteral("IsWin32s"), kKeinWindows);
    bericht.Ja(QStringLiteral("IsWin9x"), kKeinWindows);
    bericht.Ja(QStringLiteral("IsWinNT"), kKeinWindows);
    // a program built for another architecture than the one it runs on
    bericht.Ja(QStringLiteral("IsWow64"), QSysInfo::buildCpuArchitecture() != cpuArch);
    bericht.Fehlt({QStringLiteral("IsMediaCenter"), QStringLiteral("IsTabletPC")});
    // Only a non-empty SSH_CONNECTION counts as a remote session.
    bericht.Ja(QStringLiteral("IsRemoteSession"), !qEnvironmentVariableIsEmpty("SSH_CONNECTION"));
    bericht.Zahl(QStringLiteral("MajorVersion"), Zahl(version.value(0)));
    bericht.Zahl(QStringLiteral("MinorVersion"), Zahl(version.value(1)));
    bericht.Text(QStringLiteral("Platform"),
                 QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion());
    bericht.Text(QStringLiteral("Product"), os.value(QStringLiteral("ID")));
    // The machine id would be the counterpart, but it identifies the machine
    // for good and is meant to stay on it.
    bericht.Fehlt({QStringLiteral("ProductID")});
    bericht.Text(QStringLiteral("ProductName"), os.value(QStringLiteral("NAME")));
    bericht.Fehlt({QStringLiteral("ServicePack"), QStringLiteral("ServicePackMajor"),
                   QStringLiteral("ServicePackMinor"), QStringLiteral("HasPenExtensions"),
                   QStringLiteral("RegisteredOrganisation"), QStringLiteral("RegisteredOwner")});
    bericht.Trennlinie();
    bericht.Fehlt({QStringLiteral("CanSpoof")});
    // Each Windows version check becomes its own row with the same kKeinWindows answer.
    for (const char* szPruefung :
         {"IsReallyWindows2000OrGreater", "IsReallyWindows2000SP1OrGreater",
          "IsReallyWindows2000SP2OrGreater", "IsReallyWindows2000SP3OrGreater",
          "IsReallyWindows2000SP4OrGreater", "IsReallyWindowsXPOrGreater", "IsReallyWindowsXPSP1OrGreater",
          "IsReallyWindowsXPSP2OrGreater", "IsReallyWindowsXPSP3OrGreater", "IsReallyWindowsVistaOrGreater",
          "IsReallyWindowsVistaSP1OrGreater", "IsReallyWindowsVistaSP2OrGreater", "IsReallyWindows7OrGreater",
          "IsReallyWindows7SP1OrGreater", "IsReallyWindows8OrGreater", "IsReallyWindows8Point1OrGreater",
          "IsWindowsServer"})
        bericht.Ja(QLatin1String(szPruefung), kKeinWindows);
    bericht.Abschluss();

    // The variables of the Windows run-time library have no counterpart.
    bericht.Abschnitt(QStringLiteral("SysUtils Win32XXX Variables"));
    bericht.Fehlt({QStringLiteral("Win32Platform"), QStringLiteral("Win32MajorVersion"),
                   QStringLiteral("Win32MinorVersion"), QStringLiteral("Win32BuildNumber"),
                   QStringLiteral("Win32CSDVersion")});
    bericht.Abschluss();
    bericht.Abschnitt(QStringLiteral("TzSysInfo Win32XXX Variables"));
    bericht.Fehlt({QStringLiteral("Win32PlatformEx"), QStringLiteral("Win32MajorVersionEx"),
                   QStringLiteral("Win32MinorVersionEx"), QStringLiteral("Win32BuildNumberEx"),
                   QStringLiteral("Win32CSDVersionEx")});
    bericht.Trennlinie();
    bericht.Fehlt({QStringLiteral("Win32HaveExInfo"), QStringLiteral("Win32ProductType"),
                   QStringLiteral("Win32ServicePackMajor"), QStringLiteral("Win32ServicePackMinor"),
                   QStringLiteral("Win32SuiteMask"), QStringLiteral("Win32HaveProductInfo"),
                   QStringLiteral("Win32ProductInfo")});
    bericht.Abschluss();

    return bericht.Ergebnis();
}

QString TKwSystemInfo::GetVersionLong()
{
    return TOwnFileVersionInfoQuickAccess::GetVersionLong();
}

QString TKwSystemInfo::GetVersion()
{
    return TOwnFileVersionInfoQuickAccess::GetVersion();
}

QString TKwSystemInfo::GetHistoryText()
{
    // The resource text is decoded as Windows-1252 and its CRLF line ends become "\n".
    QStringDecoder decoder("windows-1252");
    QString text = decoder.decode(LoadCustomResource(10, QStringLiteral("TXT")));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

/*
 * Lists the libraries and the icon theme with the version the running process has, plus author,
 * address and licence, and formats them as text. GetFrameworks builds the list in display order;
 * versions come from run-time calls into the libraries, from /proc/self/maps, from a query on an
 * in-memory SQLite database, from a compiled-in value or from the package manager, and stay empty
 * where nothing is found. GetFrameworkText turns the list into blocks between dash lines.
 */
#include "KwSystemInfo.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gmime/gmime.h>
#include <gsf/gsf-utils.h>
#include <openssl/crypto.h>
#include <sqlite3.h>
#include <zlib.h>
#ifdef MORVENDO_HAVE_CURL
#include <curl/curl.h>
#endif

// The libraries the program uses and the versions the running process has.

namespace {

// "4:5.103.0-1" -> "5.103.0": the upstream part of a Debian package version.
QString UpstreamVersion(QString sVersion)
{
    sVersion = sVersion.trimmed();
    // The epoch runs up to the first colon; "1:2.0-3" loses "1:".
    if (const qsizetype epoch = sVersion.indexOf(QLatin1Char(':')); epoch >= 0)
        sVersion = sVersion.mid(epoch + 1);
    // The revision starts at the last dash, so "2.0-3" becomes "2.0"; a dash in the first position
    // is kept.
    if (const qsizetype revision = sVersion.lastIndexOf(QLatin1Char('-')); revision > 0)
        sVersion.truncate(revision);
    return sVersion;
}

// The version in the file name of a library mapped into this process
// ("libQt6Charts.so.6.4.2"): what runs, not what the build saw.
QString GeladeneVersion(const QString& sBibliothek)
{
    // Each line of this file describes one mapping and ends with the path of the mapped file, if
    // there is one.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // The leading "/" and trailing ".so." anchor the name, so "libQt6Charts" does not match a
    // longer library name that merely ends with it.
    const QString muster = QLatin1Char('/') + sBibliothek + QStringLiteral(".so.");
    for (const QString& zeile : QString::fromLocal8Bit(maps.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype pos = zeile.indexOf(muster);
        // The first matching line decides; the text after ".so." up to the next space is returned,
        // so a file named "libQt6Charts.so.6" gives just "6".
        if (pos >= 0)
            return zeile.mid(pos + muster.size()).section(QLatin1Char(' '), 0, 0);
    }
    return QString();
}

QString SqlCipherVersion()
{
    sqlite3* db = nullptr;
    QString version;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // Only SQLCipher answers cipher_version with a row; plain SQLite returns none, the version
        // stays empty and the list shows "nicht verfügbar".
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // Finalising a null statement is a no-op, so this runs even when prepare failed.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return version;
}

QString OpenSslVersion()
{
#ifdef OPENSSL_VERSION_STRING
    // Where OPENSSL_VERSION_STRING is defined it gives the bare version number; otherwise the full
    // version text is shown.
    return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION_STRING));
#else
    return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION));
#endif
}

QString CurlVersion()
{
#ifdef MORVENDO_HAVE_CURL
    // Without MORVENDO_HAVE_CURL the version stays empty and the row reads "nicht verfügbar".
    if (const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW))
        return QString::fromLatin1(info->version);
#endif
    return QString();
}

// The icons are embedded when the program is built; the version of the theme
// they came from is compiled in. Without it the installed theme is asked.
QString BreezeVersion()
{
#ifdef MORVENDO_BREEZE_VERSION
    return UpstreamVersion(QStringLiteral(MORVENDO_BREEZE_VERSION));
#else
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg-query"),
               {QStringLiteral("-W"), QStringLiteral("-f=${Version}"), QStringLiteral("breeze-icon-theme")});
    // Fails after 3 seconds, on a crash or on a non-zero exit, for example when the package is not
    // installed; the version then stays empty.
    if (!dpkg.waitForFinished(3000) || dpkg.exitStatus() != QProcess::NormalExit || dpkg.exitCode() != 0)
        return QString();
    return UpstreamVersion(QString::fromLocal8Bit(dpkg.readAllStandardOutput()));
#endif
}

QString Punkte(qint64 iMajor, qint64 iMinor, qint64 iMicro)
{
    // For example 2, 80, 0 gives "2.80.0".
    return QStringLiteral("%1.%2.%3").arg(iMajor).arg(iMinor).arg(iMicro);
}

const QString kLgpl21 = QStringLiteral("https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html");

} // namespace

QList<TKwFramework> TKwSystemInfo::GetFrameworks()
{
    // The order here is the order of the text shown; each entry is name, version, author, address
    // and licence.
    return {
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion()),
         QStringLiteral("The Qt Company Ltd. und Mitwirkende"), QStringLiteral("https://www.qt.io"),
         QStringLiteral("GNU Lesser General Public License v3 (LGPL-3.0), "
                        "https://www.gnu.org/licenses/lgpl-3.0.html")},
        {QStringLiteral("Qt Charts"), GeladeneVersion(QStringLiteral("libQt6Charts")),
         QStringLiteral("The Qt Company Ltd. und Mitwirkende"), QStringLiteral("https://www.qt.io"),
         QStringLiteral(
             "GNU General Public License v3 (GPL-3.0), https://www.gnu.org/licenses/gpl-3.0.html")},
        {QStringLiteral("SQLCipher"), SqlCipherVersion(), QStringLiteral("Zetetic LLC"),
         QStringLiteral("https://www.zetetic.net/sqlcipher/"),
         QStringLiteral("BSD 3-Clause License, https://opensource.org/licenses/BSD-3-Clause")},
        {QStringLiteral("SQLite"), QString::fromLatin1(sqlite3_libversion()),
         QStringLiteral("D. Richard Hipp und Mitwirkende"), QStringLiteral("https://www.sqlite.org"),
         QStringLiteral("Gemeinfrei (Public Domain), https://www.sqlite.org/copyright.html")},
        {QStringLiteral("zlib"), QString::fromLatin1(zlibVersion()),
         QStringLiteral("Jean-loup Gailly und Mark Adler"), QStringLiteral("https://zlib.net"),
         QStringLiteral("zlib License, https://zlib.net/zlib_license.html")},
        {QStringLiteral("libcurl"), CurlVersion(), QStringLiteral("Daniel Stenberg und Mitwirkende"),
         QStringLiteral("https://curl.se"),
         QStringLiteral("curl License, https://curl.se/docs/copyright.html")},
        {QStringLiteral("OpenSSL"), OpenSslVersion(), QStringLiteral("The OpenSSL Project Authors"),
         QStringLiteral("https://www.openssl.org"),
         QStringLiteral("Apache License 2.0, https://www.apache.org/licenses/LICENSE-2.0")},
        {QStringLiteral("GMime"), Punkte(gmime_major_version, gmime_minor_version, gmime_micro_version),
         QStringLiteral("Jeffrey Stedfast und Mitwirkende"),
         QStringLiteral("https://github.com/jstedfast/gmime"),
         QStringLiteral("GNU Lesser General Public License v2.1 oder später (LGPL-2.1+), ") + kLgpl21},
        {QStringLiteral("libgsf"), Punkte(libgsf_major_version, libgsf_minor_version, libgsf_micro_version),
         QStringLiteral("Jody Goldberg und Mitwirkende (GNOME)"),
         QStringLiteral("https://gitlab.gnome.org/GNOME/libgsf"),
         QStringLiteral("GNU Lesser General Public License v2.1 (LGPL-2.1), ") + kLgpl21},
        {QStringLiteral("GLib"), Punkte(glib_major_version, glib_minor_version, glib_micro_version),
         QStringLiteral("Die GLib-Entwickler (GNOME)"), QStringLiteral("https://gitlab.gnome.org/GNOME/glib"),
         QStringLiteral("GNU Lesser General Public License v2.1 oder später (LGPL-2.1+), ") + kLgpl21},
        {QStringLiteral("Breeze Icons"), BreezeVersion(),
         QStringLiteral("KDE-Gemeinschaft (Uri Herrera und Mitwirkende)"),
         QStringLiteral("https://invent.kde.org/frameworks/breeze-icons"),
         QStringLiteral("GNU Lesser General Public License v3 oder später (LGPL-3.0+), "
                        "https://www.gnu.org/licenses/lgpl-3.0.html")},
    };
}

QString TKwSystemInfo::GetFrameworkText()
{
    // 80 dashes, the same width as the report lines.
    const QString strich(80, QLatin1Char('-'));
    QStringList zeilen = {QStringLiteral("morvendo verwendet folgende Frameworks und Bibliotheken:"), strich};
    for (const TKwFramework& fw : GetFrameworks()) {
        // Six lines per library: name, version, author, address, licence and a dash line; only an
        // empty version is replaced, by NichtVerfuegbar().
        zeilen << fw.sName
               << QStringLiteral("Version: ") + (fw.sVersion.isEmpty() ? NichtVerfuegbar() : fw.sVersion)
               << QStringLiteral("Autor:   ") + fw.sAutor << QStringLiteral("Adresse: ") + fw.sAdresse
               << QStringLiteral("Lizenz:  ") + fw.sLizenz << strich;
    }
    return zeilen.join(QLatin1Char('\n'));
}

// The information dialogs and the system report behind them.
#include "DlgHistory.h"
#include "DlgSystemInfo.h"
#include "DlgVersion.h"
#include "DlgVersion3rdParty.h"
#include "KwInstallation.h"
#include "KwSystemInfo.h"
#include "ModalDriver.h"
#include "TestEnv.h"

#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A machine of its own for the report: the files below /etc, /proc and /sys
// it reads, with a system manufacturer missing as on many virtual machines.
class TFakeSystem
{
public:
    TFakeSystem()
    {
        Write("etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                "NAME=\"Debian GNU/Linux\"\n"
                                "VERSION_ID=\"12\"\n"
                                "ID=debian\n");
        Write("etc/machine-id", "5f0c1e2d3c4b4a5968778695a4b3c2d1\n");
        const QByteArray prozessor = "vendor_id\t: GenuineIntel\n"
                                     "cpu family\t: 6\n"
                                     "model\t\t: 142\n"
                                     "model name\t: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz\n"
                                     "stepping\t: 10\n";
        Write("proc/cpuinfo", "processor\t: 0\n" + prozessor + "\nprocessor\t: 1\n" + prozessor + "\n");
        Write("sys/class/dmi/id/bios_vendor", "ACME BIOS Inc.\n");
        Write("sys/class/dmi/id/product_name", "Heimserver 3000\n");
    }

    QString Pfad() const { return m_obDir.path(); }

private:
    void Write(const QString& sRelativ, const QByteArray& arInhalt)
    {
        const QString pfad = m_obDir.filePath(sRelativ);
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(arInhalt);
    }

    QTemporaryDir m_obDir;
};

QStringList Zeilen(const QString& sBericht)
{
    return sBericht.split(QLatin1Char('\n'));
}

// The lines of the detail section between its header and its closing line.
QStringList DetailInhalt(const QStringList& arZeilen)
{
    const qsizetype titel = arZeilen.indexOf(QStringLiteral("Morvendo Detail Info (morvendo.ini)"));
    if (titel < 0 || arZeilen.value(titel + 1) != TKwSystemInfo::Trennlinie())
        return {QStringLiteral("<kein Kopf>")};
    const qsizetype ende = arZeilen.indexOf(TKwSystemInfo::Abschlusslinie(), titel);
    return arZeilen.mid(titel + 2, ende - titel - 2);
}

// A configuration file as a home has it: Windows line ends and code page,
// secrets in every spelling the reader accepts, an old password left in a
// comment and the FTP password in force repeated inside an address.
const QStringList kKonfiguration = {
    QStringLiteral("[Pfad]"),
    QStringLiteral("DB=/srv/Gemeinde Zürich/daten"),
    QStringLiteral("[Installation]"),
    QStringLiteral("DatenbankPasswort=Db-Geheim-4711"),
    QStringLiteral(";DatenbankPasswort=Alt-Geheim-2019"),
    QStringLiteral("ftppasswort = \"Ftp Geheim,%1\""),
    QStringLiteral("FtpUser=heim-ftp"),
    QStringLiteral("ResetPasswort=Reset-Geheim-99"),
    QStringLiteral("KundenKey=KK-0815-GEHEIM"),
    QStringLiteral("PasswortSalt=salz1234"),
    QStringLiteral("UpdateSignaturKey=ed25519-schluessel-abc"),
    QStringLiteral("SslKey="),
    QStringLiteral("HerstellerURL=ftp://heim-ftp:Ftp Geheim,%1@www.example.invalid"),
    QStringLiteral("SupportEMail=support@example.invalid"),
};
const QStringList kGeheimnisse = {
    QStringLiteral("Db-Geheim-4711"),        QStringLiteral("Alt-Geheim-2019"), QStringLiteral("Ftp Geheim"),
    QStringLiteral("Reset-Geheim-99"),       QStringLiteral("KK-0815-GEHEIM"),  QStringLiteral("salz1234"),
    QStringLiteral("ed25519-schluessel-abc")};

void SchreibeKonfiguration(const TTestEnv& obEnv, const QStringList& arZeilen)
{
    QStringEncoder ansi("windows-1252");
    obEnv.WriteFile(QStringLiteral("config/morvendo.ini"),
                    ansi.encode(arZeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    TKwInstallation::Reload();
}

} // namespace

class TstDlgInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    void rowLayout_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("row");
        QTest::newRow("short label padded") << "Version:"
                                            << "1.0.0.0"
                                            << "Version:                | 1.0.0.0";
        QTest::newRow("exactly 24") << "ABCDEFGHIJKLMNOPQRSTUVWX"
                                    << "x"
                                    << "ABCDEFGHIJKLMNOPQRSTUVWX| x";
        QTest::newRow("longer label moves the bar") << "IsReallyWindows2000SP1OrGreater"
                                                    << "False"
                                                    << "IsReallyWindows2000SP1OrGreater| False";
        QTest::newRow("umlaut counts as one") << "Größe"
                                              << "1"
                                              << "Größe                   | 1";
    }
    void rowLayout()
    {
        QFETCH(QString, label);
        QFETCH(QString, value);
        QTEST(TKwSystemInfo::Zeile(label, value), "row");
    }

    // The frame of the whole report, without a configuration file: sections
    // in their order, each framed as described, every row in the layout.
    void reportFrame()
    {
        TTestEnv env;
        TFakeSystem system;
        const QString dashes =
            QString(24, QLatin1Char('-')) + QLatin1Char('+') + QString(55, QLatin1Char('-'));
        const QString closing =
            QString(24, QLatin1Char('=')) + QLatin1Char('+') + QString(55, QLatin1Char('='));
        QCOMPARE(TKwSystemInfo::Trennlinie(), dashes);
        QCOMPARE(TKwSystemInfo::Abschlusslinie(), closing);

        const QStringList lines = Zeilen(TKwSystemInfo(system.Pfad()).GetReport());
        QCOMPARE(lines.first(), dashes);
        QCOMPARE(lines.last(), closing);
        QStringList titles;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines.at(i);
            if (line.isEmpty()) {
                // an empty line only ever opens the next section
                QVERIFY2(i > 0 && i + 3 < lines.size() && lines.at(i + 1) == dashes &&
                             lines.at(i + 3) == dashes,
                         qPrintable(QString::number(i)));
                titles.append(lines.at(i + 2));
            } else if (line != dashes && line != closing && !titles.contains(line) && i != 1) {
                const qsizetype bar = line.indexOf(QStringLiteral("| "));
                QVERIFY2(bar >= 24, qPrintable(line));
                if (bar > 24)
                    QVERIFY2(!line.at(bar - 1).isSpace(), qPrintable(line));
                QVERIFY2(!line.mid(bar + 2).isEmpty(), qPrintable(line));
            }
        }
        titles.prepend(lines.at(1));
        QCOMPARE(titles,
                 QStringList({"Morvendo Versions und Pfad Info", "Morvendo Detail Info (morvendo.ini)",
                              "Computer Info", "System Ordner Info", "Betriebssystem Info",
                              "SysUtils Win32XXX Variables", "TzSysInfo Win32XXX Variables"}));
        // no configuration file: the detail section holds its header alone
        QCOMPARE(DetailInhalt(lines), QStringList());
        QCOMPARE(lines.count(TKwSystemInfo::Zeile(QStringLiteral("IsReallyWindows8Point1OrGreater"),
                                                  QStringLiteral("False"))),
                 1);
    }

    // Rows filled from the machine's files, and rows the machine has no
    // source for.
    void reportValues_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        const QString nv = TKwSystemInfo::NichtVerfuegbar();
        QTest::newRow("os pretty name") << "Description"
                                        << "Debian GNU/Linux 12 (bookworm)";
        QTest::newRow("os name") << "ProductName"
                                 << "Debian GNU/Linux";
        QTest::newRow("os id unquoted") << "Product"
                                        << "debian";
        QTest::newRow("major version") << "MajorVersion"
                                       << "12";
        QTest::newRow("no minor version") << "MinorVersion" << nv;
        QTest::newRow("no build id") << "BuildNumber" << nv;
        QTest::newRow("machine id kept back") << "ProductID" << nv;
        QTest::newRow("processors counted") << "Processor Count"
                                            << "2";
        QTest::newRow("processor name") << "Processor Name"
                                        << "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz";
        if (QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64"))
            QTest::newRow("processor identifier") << "Processor Identifier"
                                                  << "Intel64 Family 6 Model 142 Stepping 10, GenuineIntel";
        QTest::newRow("dmi value without its line break") << "BIOS Vender"
                                                          << "ACME BIOS Inc.";
        QTest::newRow("dmi product") << "System Product Name"
                                     << "Heimserver 3000";
        QTest::newRow("dmi file missing") << "System Manufacturer" << nv;
        QTest::newRow("no safe mode") << "Boot Mode" << nv;
        QTest::newRow("no Windows folder") << "CommonFilesX86" << nv;
        QTest::newRow("no Windows variable") << "Win32ProductInfo" << nv;
        QTest::newRow("not Windows") << "IsWinNT"
                                     << "False";
    }
    void reportValues()
    {
        QFETCH(QString, label);
        QFETCH(QString, value);
        TTestEnv env;
        TFakeSystem system;
        const QString report = TKwSystemInfo(system.Pfad()).GetReport();
        QCOMPARE(Zeilen(report).count(TKwSystemInfo::Zeile(label, value)), 1);
        QVERIFY(!report.contains(QStringLiteral("5f0c1e2d3c4b4a5968778695a4b3c2d1")));
    }

    void osReleaseQuoting_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("double quotes") << "NAME=\"Debian GNU/Linux\""
                                       << "Debian GNU/Linux";
        QTest::newRow("escaped quote") << "NAME=\"Heim \\\"Sonnenhof\\\" OS\""
                                       << "Heim \"Sonnenhof\" OS";
        QTest::newRow("single quotes keep backslash") << "NAME='a\\b'"
                                                      << "a\\b";
        QTest::newRow("unquoted") << "NAME=debian"
                                  << "debian";
    }
    void osReleaseQuoting()
    {
        QFETCH(QString, line);
        const auto values =
            TKwSystemInfo::ParseOsRelease(QStringLiteral("# comment\nID=x\n") + line + QStringLiteral("\n"));
        QTEST(values.value(QStringLiteral("NAME")), "value");
        QCOMPARE(values.value(QStringLiteral("ID")), QStringLiteral("x"));
    }

    // The report is sent to support: the configuration file is in it whole,
    // but no secret, whatever its spelling; everything else stays readable.
    void configurationWithSecretsMasked()
    {
        TTestEnv env;
        TFakeSystem system;
        SchreibeKonfiguration(env, kKonfiguration);
        const QString report = TKwSystemInfo(system.Pfad()).GetReport();
        for (const QString& geheimnis : kGeheimnisse)
            QVERIFY2(!report.contains(geheimnis), qPrintable(geheimnis));
        QVERIFY(!report.contains(QLatin1Char('\r')));

        const QString mask = QStringLiteral("********");
        QCOMPARE(DetailInhalt(Zeilen(report)),
                 QStringList({"[Pfad]", "DB=/srv/Gemeinde Zürich/daten", "[Installation]",
                              "DatenbankPasswort=" + mask, ";DatenbankPasswort=" + mask,
                              "ftppasswort = " + mask, "FtpUser=heim-ftp", "ResetPasswort=" + mask,
                              "KundenKey=" + mask, "PasswortSalt=" + mask, "UpdateSignaturKey=" + mask,
                              "SslKey=", "HerstellerURL=ftp://heim-ftp:" + mask + "@www.example.invalid",
                              "SupportEMail=support@example.invalid"}));
        QCOMPARE(Zeilen(report).count(TKwSystemInfo::Zeile(QStringLiteral("Datenbankpfad:"),
                                                           QStringLiteral("/srv/Gemeinde Zürich/daten/"))),
                 1);
    }

    // Credentials inside a value are masked whatever the value's key is
    // called; the rest of the value stays readable.
    void credentialsInsideValuesMasked_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("bericht");
        const QString m = QStringLiteral("********");
        QTest::newRow("Adresse mit Passwort") << "UpdateURL=https://heim:S3cr/t!@update.example.invalid/x"
                                              << "UpdateURL=https://heim:" + m + "@update.example.invalid/x";
        QTest::newRow("@ im Passwort") << "Quelle=ftp://heim:a@b@ftp.example.invalid"
                                       << "Quelle=ftp://heim:" + m + "@ftp.example.invalid";
        QTest::newRow("token") << "HerstellerURL=https://example.invalid/dl?token=abc123&lang=de"
                               << "HerstellerURL=https://example.invalid/dl?token=" + m + "&lang=de";
        QTest::newRow("KEY und Passwort") << "Adresse=https://example.invalid/?KEY=k1;Passwort=p2"
                                          << "Adresse=https://example.invalid/?KEY=" + m + ";Passwort=" + m;
        QTest::newRow("api_key") << "Support=api_key=xyz"
                                 << "Support=api_key=" + m;
        QTest::newRow("Verbindungstext") << "Verbindung=host=db.example.invalid password='a b' user=heim"
                                         << "Verbindung=host=db.example.invalid password=" + m + " user=heim";
        QTest::newRow("in einem Kommentar") << "; alt: ftp://heim:alt99@ftp.example.invalid"
                                            << "; alt: ftp://heim:" + m + "@ftp.example.invalid";
        QTest::newRow("Port statt Passwort") << "URL=https://example.invalid:8443/pfad?a=1&leer="
                                             << "URL=https://example.invalid:8443/pfad?a=1&leer=";
        QTest::newRow("Adresse ohne Passwort") << "Mail=mailto:heim@example.invalid ftp://heim:@h"
                                               << "Mail=mailto:heim@example.invalid ftp://heim:@h";
    }
    void credentialsInsideValuesMasked()
    {
        QFETCH(QString, zeile);
        QFETCH(QString, bericht);
        const TTestEnv env;
        QCOMPARE(TKwSystemInfo::MaskiereGeheimnisse(zeile), bericht);
    }

    // However an editor saved the file, no secret reaches the report.
    void secretsMaskedInEveryEncoding_data()
    {
        QTest::addColumn<QByteArray>("datei");
        const QString text = kKonfiguration.join(QStringLiteral("\r\n")).arg(QStringLiteral("x"));
        QStringEncoder le(QStringEncoder::Utf16LE);
        QStringEncoder be(QStringEncoder::Utf16BE);
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE") + QByteArray(le.encode(text));
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF") + QByteArray(be.encode(text));
        QTest::newRow("nur CR")
            << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).toUtf8();
        QTest::newRow("NUL ohne BOM") << QByteArray(le.encode(text));
    }

    void secretsMaskedInEveryEncoding()
    {
        QFETCH(QByteArray, datei);
        TTestEnv env;
        TFakeSystem system;
        env.WriteFile(QStringLiteral("config/morvendo.ini"), datei);
        TKwInstallation::Reload();
        const QString report = TKwSystemInfo(system.Pfad()).GetReport();
        for (const QString& geheimnis : kGeheimnisse)
            QVERIFY2(!report.contains(geheimnis), qPrintable(geheimnis));
        QVERIFY(!report.contains(QChar(0)));
    }

    void versionShowsVersionAndFolderEachTime()
    {
        TTestEnv env;
        TDlgHistory history;
        TDlgSystemInfo systemInfo;
        TDlgVersion3rdParty frameworks;
        TDlgVersion version([&]() -> TDlgHistory& { return history; },
                            [&]() -> TDlgSystemInfo& { return systemInfo; },
                            [&]() -> TDlgVersion3rdParty& { return frameworks; });
        version.InitDialog();
        QCOMPARE(version.windowTitle(), QStringLiteral("Info über morvendo"));

        SchreibeKonfiguration(env, {QStringLiteral("[Pfad]"), QStringLiteral("DB=Daten/Heim")});
        version.ShowDialog();
        QCOMPARE(version.m_LblVersion->text(), QStringLiteral("Version: " MORVENDO_VERSION));
        QCOMPARE(version.m_MemEinstellungen->toPlainText(),
                 QStringLiteral("Datenbankpfad: ") + env.Pfad() + QStringLiteral("Daten/Heim/"));

        SchreibeKonfiguration(env, {QStringLiteral("[Pfad]"), QStringLiteral("DB=/srv/anderswo")});
        version.ShowDialog();
        QCOMPARE(version.m_MemEinstellungen->toPlainText(), QStringLiteral("Datenbankpfad: /srv/anderswo/"));
    }

    void versionButtonsOpenTheOtherDialogs_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("history") << "m_BtnHistory"
                                 << "Änderungsprotokoll der Applikation (Erweiterungen und Bugfix)";
        QTest::newRow("system") << "m_BtnSystemInfo"
                                << "Systeminformationen";
        QTest::newRow("frameworks") << "m_BtnFrameworks"
                                    << "Information über eingesetzte Frameworks (3rd Party)";
    }
    void versionButtonsOpenTheOtherDialogs()
    {
        QFETCH(QString, button);
        TTestEnv env;
        TDlgHistory history;
        TDlgSystemInfo systemInfo;
        TDlgVersion3rdParty frameworks;
        TDlgVersion version([&]() -> TDlgHistory& { return history; },
                            [&]() -> TDlgSystemInfo& { return systemInfo; },
                            [&]() -> TDlgVersion3rdParty& { return frameworks; });
        QString shown;
        bool filled = false;
        OnNextModal([&](QWidget* obModal) {
            shown = obModal->windowTitle();
            // shown with its content, not empty
            const QList<QPlainTextEdit*> memos = obModal->findChildren<QPlainTextEdit*>();
            filled = memos.size() == 1 && !memos.first()->toPlainText().isEmpty();
            static_cast<QDialog*>(obModal)->reject();
        });
        version.findChild<QPushButton*>(button)->click();
        QTEST(shown, "title");
        QVERIFY(filled);
    }

    void historyFromTheResource()
    {
        TDlgHistory history;
        history.InitDialog();
        history.ShowDialog();
        const QString text = history.m_MemHistory->toPlainText();
        // carried in Windows-1252: a wrong decoding garbles the umlauts
        QVERIFY(text.contains(QStringLiteral("Änderungsprotokoll")));
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        QVERIFY(!text.contains(QLatin1Char('\r')));
        QVERIFY(history.BtnOk()->isHidden());
    }

    void systemInfoCopiesTheWholeReport()
    {
        TTestEnv env;
        SchreibeKonfiguration(env, kKonfiguration);
        TDlgSystemInfo dlg;
        dlg.InitDialog();
        dlg.ShowDialog();
        dlg.show();
        // the system's fixed-width font, whichever fonts the machine has
        QCOMPARE(dlg.m_MemInfo->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
        QCOMPARE(dlg.BtnOk()->text(), QStringLiteral("Schliessen"));

        QGuiApplication::clipboard()->clear();
        QTextCursor cursor = dlg.m_MemInfo->textCursor();
        cursor.setPosition(10);
        dlg.m_MemInfo->setTextCursor(cursor);
        dlg.m_BtnKopieren->click();
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied, dlg.m_MemInfo->toPlainText());
        QVERIFY(copied.startsWith(TKwSystemInfo::Trennlinie()));
        QVERIFY(!copied.contains(QStringLiteral("Db-Geheim-4711")));
        QVERIFY(!dlg.m_MemInfo->textCursor().hasSelection());
        dlg.hide();
    }

    // Every library the program links shows the version it runs with;
    // each entry names its authors, address and licence.
    void frameworksWithVersionAuthorAddressLicence()
    {
        TDlgVersion3rdParty dlg;
        dlg.InitDialog();
        dlg.ShowDialog();
        const QStringList lines = dlg.m_MemFrameworks->toPlainText().split(QLatin1Char('\n'));
        const QList<TKwFramework> frameworks = TKwSystemInfo::GetFrameworks();
        QStringList names;
        for (const TKwFramework& fw : frameworks) {
            names.append(fw.sName);
            QVERIFY2(lines.contains(fw.sName), qPrintable(fw.sName));
            QVERIFY2(!fw.sAutor.isEmpty(), qPrintable(fw.sName));
            QVERIFY2(fw.sAdresse.startsWith(QStringLiteral("https://")), qPrintable(fw.sName));
            QVERIFY2(fw.sLizenz.contains(QStringLiteral("https://")), qPrintable(fw.sName));
        }
        for (const char* name : {"Qt", "Qt Charts", "SQLCipher", "SQLite", "zlib", "libcurl", "OpenSSL",
                                 "GMime", "libgsf", "Breeze Icons"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        // linked into every program that has the domain library
        const QRegularExpression number(QStringLiteral("^\\d+\\.\\d+"));
        for (const TKwFramework& fw : frameworks)
            if (QStringList({"Qt", "SQLCipher", "SQLite", "zlib", "OpenSSL", "GMime", "libgsf"})
                    .contains(fw.sName))
                QVERIFY2(number.match(fw.sVersion).hasMatch(),
                         qPrintable(fw.sName + QLatin1Char(' ') + fw.sVersion));
    }
};

QTEST_MAIN(TstDlgInfo)
#include "tst_dlg_info.moc"

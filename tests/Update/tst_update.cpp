#include "DlgDownloadNewVersion.h"
#include "KwInstallation.h"
#include "KwUpdateSignatur.h"
#include "OwnBalloonHint.h"
#include "OwnFileVersionInfo.h"
#include "OwnLogger.h"
#include "TestEnv.h"
#include "TestHome.h"
#include "TestPrompt.h"
#include "UpdateServer.h"
#include "WebUpdater.h"
#include "WinMain.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// What the updater reported.
struct TProtokoll
{
    int iFound = 0;
    int iNotFound = 0;
    int iCompleted = 0;
    QList<int> arFehler;
    QStringList arFehlerDatei;
    QList<int> arNextFile;
    qint64 iProgress = -1;
};

void Verbinde(TWebUpdater& obUpdater, TProtokoll& obProtokoll)
{
    obUpdater.OnUpdateFound = [&obProtokoll](TWebUpdater*, bool&) { ++obProtokoll.iFound; };
    obUpdater.OnNoUpdateFound = [&obProtokoll](TWebUpdater*) { ++obProtokoll.iNotFound; };
    obUpdater.OnError = [&obProtokoll](TWebUpdater*, int iNr, const QString& p) {
        obProtokoll.arFehler.append(iNr);
        obProtokoll.arFehlerDatei.append(p);
    };
    obUpdater.OnDownloadCompleted = [&obProtokoll](TWebUpdater*, bool&) { ++obProtokoll.iCompleted; };
    obUpdater.OnNextFile = [&obProtokoll](TWebUpdater*, int iNr, const QString&) {
        obProtokoll.arNextFile.append(iNr);
    };
    obUpdater.OnDownloadProgress = [&obProtokoll](QObject*, qint64 iBytes) {
        obProtokoll.iProgress = iBytes;
    };
}

QByteArray Lies(const QString& sDatei)
{
    QFile datei(sDatei);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

// One file section of a description.
QByteArray Datei(int iNr, const QString& sName, const QByteArray& arInhalt,
                 const QString& sZusatz = QString())
{
    return QStringLiteral("[File%1]\r\nName=%2\r\nSHA256=%3\r\n%4")
        .arg(iNr, 3, 10, QLatin1Char('0'))
        .arg(sName, TUpdateServer::Sha256(arInhalt), sZusatz)
        .toUtf8();
}

QByteArray Version(const QString& sVersion)
{
    const TOwnFileVersionInfo v(sVersion);
    return QStringLiteral("[Version]\r\nMajor=%1\r\nMinor=%2\r\nRelease=%3\r\nBuild=%4\r\n")
        .arg(v.m_iVersionMajor)
        .arg(v.m_iVersionMinor)
        .arg(v.m_iVersionRelease)
        .arg(v.m_iVersionBuild)
        .toUtf8();
}

} // namespace

class TstUpdate : public QObject
{
    Q_OBJECT

    TUpdateServer m_obServer;
    QString m_sPublicKey;

    // The installation points at the test server, trusts its certificate
    // and holds the test maker's public key.
    void Konfiguriere(const TTestEnv& obEnv, const QString& sKey = QString())
    {
        obEnv.WriteFile(QStringLiteral("config/morvendo.ini"),
                        QStringLiteral("[Installation]\nCaDatei=%1\nUpdateSignaturKey=%2\nUpdateURL=%3\n")
                            .arg(m_obServer.CaDatei(), sKey.isEmpty() ? m_sPublicKey : sKey, m_obServer.URL())
                            .toUtf8());
        TKwInstallation::Reload();
    }

    std::unique_ptr<TWebUpdater> Updater(const QString& sLaufend = QStringLiteral("4.2.0.9"))
    {
        auto updater = std::make_unique<TWebUpdater>();
        updater->SetUpdateURL(m_obServer.URL());
        updater->SetIniName(QStringLiteral("UpdateInfo.ini"));
        updater->SetProgrammVersion(sLaufend);
        return updater;
    }

    // Serves the files and a signed description offering them as 9.0.0.0.
    void Biete(const QList<QPair<QString, QByteArray>>& arDateien, const QByteArray& arExtra = QByteArray())
    {
        m_obServer.Clear();
        QByteArray ini = Version(QStringLiteral("9.0.0.0"));
        int nr = 1;
        for (const auto& [name, inhalt] : arDateien) {
            m_obServer.Put(name, inhalt);
            ini += Datei(nr++, QFileInfo(name).fileName(), inhalt);
        }
        QVERIFY(m_obServer.PutDescription(ini + arExtra));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_obServer.Start());
        QString fehler;
        m_sPublicKey = TKwUpdateSignatur::PublicKeyOf(Lies(m_obServer.SignKey()), fehler);
        QVERIFY2(!m_sPublicKey.isEmpty(), qPrintable(fehler));
    }

    void addressIsNormalised_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("ohne Schema und Schrägstrich") << "www.morvendo.invalid/download"
                                                      << "https://www.morvendo.invalid/download/";
        QTest::newRow("vollständig") << "https://host.invalid/dl/"
                                     << "https://host.invalid/dl/";
        QTest::newRow("Schema gross") << "HTTPS://host.invalid/dl"
                                      << "HTTPS://host.invalid/dl/";
    }
    void addressIsNormalised()
    {
        QFETCH(QString, eingabe);
        QFETCH(QString, erwartet);
        TTestEnv env;
        TWebUpdater updater;
        updater.SetUpdateURL(eingabe);
        QCOMPARE(updater.GetUpdateURL(), erwartet);
    }

    void versionsAreComparedNumberByNumber_data()
    {
        QTest::addColumn<QString>("angeboten");
        QTest::addColumn<QString>("laufend");
        QTest::addColumn<bool>("neuer");
        QTest::newRow("10 gegen 9") << "4.2.0.10"
                                    << "4.2.0.9" << true;
        QTest::newRow("gleich") << "4.2.0.9"
                                << "4.2.0.9" << false;
        QTest::newRow("älter") << "4.1.99.99"
                               << "4.2.0.0" << false;
        QTest::newRow("Major") << "5.0.0.0"
                               << "4.99.99.99" << true;
    }
    void versionsAreComparedNumberByNumber()
    {
        QFETCH(QString, angeboten);
        QFETCH(QString, laufend);
        QFETCH(bool, neuer);
        TTestEnv env;
        Konfiguriere(env);
        m_obServer.Clear();
        m_obServer.Put(QStringLiteral("a.txt"), "a");
        QVERIFY(m_obServer.PutDescription(Version(angeboten) + Datei(1, QStringLiteral("a.txt"), "a")));
        auto updater = Updater(laufend);
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        QCOMPARE(p.arFehler, QList<int>());
        QCOMPARE(p.iFound, neuer ? 1 : 0);
        QCOMPARE(p.iNotFound, neuer ? 0 : 1);
        QCOMPARE(updater->GetNewVersion(), angeboten);
        if (!neuer)
            QVERIFY(!QFileInfo::exists(updater->GetDownloadPfad()));
    }

    void fileListEndsAtTheFirstGapAndTheFirstStartCounts()
    {
        TTestEnv env;
        Konfiguriere(env);
        m_obServer.Clear();
        for (const char* name : {"a.txt", "b.txt", "d.txt"})
            m_obServer.Put(QString::fromLatin1(name), name);
        QVERIFY(m_obServer.PutDescription(
            Version(QStringLiteral("9.0.0.0")) + Datei(1, QStringLiteral("a.txt"), "a.txt") +
            Datei(2, QStringLiteral("b.txt"), "b.txt", QStringLiteral("Start=1\r\n")) +
            Datei(4, QStringLiteral("d.txt"), "d.txt", QStringLiteral("Start=1\r\n")) +
            "[file003x]\r\nName=d.txt\r\n"));
        auto updater = Updater();
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        QCOMPARE(p.iFound, 1);
        QStringList namen;
        for (const TWUFile& f : updater->GetFiles())
            namen.append(f.name);
        QCOMPARE(namen, QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        QCOMPARE(updater->GetStartFile(), QStringLiteral("b.txt"));

        // A second Start file does not replace the first.
        QVERIFY(m_obServer.PutDescription(
            Version(QStringLiteral("9.0.0.0")) +
            Datei(1, QStringLiteral("a.txt"), "a.txt", QStringLiteral("Start=1\r\n")) +
            Datei(2, QStringLiteral("b.txt"), "b.txt", QStringLiteral("Start=1\r\n"))));
        updater->CheckForUpdates();
        QCOMPARE(updater->GetStartFile(), QStringLiteral("a.txt"));
    }

    void newsFollowTheNewLine_data()
    {
        QTest::addColumn<QByteArray>("ende");
        QTest::addColumn<QStringList>("news");
        QTest::newRow("[NEW]") << QByteArray("[NEW]\r\nZeile 1\r\n\r\nZeile = 3\r\n")
                               << QStringList({"Zeile 1", "", "Zeile = 3"});
        QTest::newRow("klein geschrieben") << QByteArray("[new]\nNur eine\n") << QStringList({"Nur eine"});
        QTest::newRow("ohne [NEW]") << QByteArray("; keine Neuigkeiten\r\n") << QStringList();
        QTest::newRow("nicht die ganze Zeile") << QByteArray("[NEW] dies\r\nZeile\r\n") << QStringList();
    }
    void newsFollowTheNewLine()
    {
        QFETCH(QByteArray, ende);
        QFETCH(QStringList, news);
        TTestEnv env;
        Konfiguriere(env);
        Biete({{QStringLiteral("a.txt"), "a"}}, ende);
        auto updater = Updater();
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        QCOMPARE(p.iFound, 1);
        QCOMPARE(updater->GetWhatsNewList(), news);
    }

    // A description that is not the maker's offers nothing: it is logged
    // and treated like a server that cannot be reached.
    void unsignedDescriptionOffersNothing_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("fremder Schlüssel") << "fremd";
        QTest::newRow("ohne Signatur") << "ohne";
        QTest::newRow("nachträglich geändert") << "geaendert";
        QTest::newRow("ungültiger Schlüssel eingerichtet") << "schluessel";
    }
    void unsignedDescriptionOffersNothing()
    {
        QFETCH(QString, fall);
        TTestEnv env;
        Konfiguriere(env, fall == QStringLiteral("schluessel") ? QStringLiteral("AAAA") : QString());
        Biete({{QStringLiteral("a.txt"), "a"}});
        const QByteArray ini = Lies(m_obServer.Root() + QStringLiteral("/UpdateInfo.ini"));
        if (fall == QStringLiteral("fremd"))
            QVERIFY(m_obServer.PutDescription(ini, m_obServer.FremderKey()));
        else if (fall == QStringLiteral("ohne"))
            m_obServer.Remove(QStringLiteral("UpdateInfo.ini.sig"));
        else if (fall == QStringLiteral("geaendert"))
            m_obServer.Put(QStringLiteral("UpdateInfo.ini"), QByteArray(ini).replace("Major=9", "Major=8"));
        TOwnLogger::GetLogger(QStringLiteral("WebUpdate")).SetLevel(TOwnLogLevel::info);
        auto updater = Updater();
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        QCOMPARE(p.iFound, 0);
        QCOMPARE(p.iNotFound, 0);
        QCOMPARE(p.arFehler, QList<int>({TWebUpdater::kwuFehlerIni}));
        QVERIFY(updater->GetFiles().isEmpty());
        QVERIFY2(env.LogText().contains(QStringLiteral("Kein Update"), Qt::CaseInsensitive),
                 qPrintable(env.LogText()));
    }

    void onlyPlainFoldersBelowTheProgramAreAccepted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("erwartet"); // the accepted Path, or "-" for refused
        QTest::newRow("Unterordner") << "p.txt"
                                     << "plugins\\sub"
                                     << "plugins/sub";
        QTest::newRow("ohne Pfad") << "p.txt"
                                   << ""
                                   << "";
        QTest::newRow("nach oben") << "p.txt"
                                   << "../aussen"
                                   << "-";
        QTest::newRow("versteckt nach oben") << "p.txt"
                                             << "a/../../b"
                                             << "-";
        QTest::newRow("absolut") << "p.txt"
                                 << "/etc"
                                 << "-";
        QTest::newRow("Laufwerk") << "p.txt"
                                  << "C:\\Windows"
                                  << "-";
        QTest::newRow("Name mit Pfad") << "../p.txt"
                                       << ""
                                       << "-";
    }
    void onlyPlainFoldersBelowTheProgramAreAccepted()
    {
        QFETCH(QString, name);
        QFETCH(QString, pfad);
        QFETCH(QString, erwartet);
        TTestEnv env;
        Konfiguriere(env);
        m_obServer.Clear();
        m_obServer.Put(QStringLiteral("plugins/sub/p.txt"), "p");
        m_obServer.Put(QStringLiteral("p.txt"), "p");
        QVERIFY(m_obServer.PutDescription(Version(QStringLiteral("9.0.0.0")) +
                                          Datei(1, name, "p", QStringLiteral("Path=%1\r\n").arg(pfad))));
        auto updater = Updater();
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        if (erwartet == QStringLiteral("-")) {
            QVERIFY(updater->GetFiles().isEmpty());
            QCOMPARE(p.arFehler, QList<int>({TWebUpdater::kwuFehlerDateiFehlt}));
        } else {
            QCOMPARE(updater->GetFiles().size(), 1);
            QCOMPARE(updater->GetFiles().first().Path, erwartet);
        }
    }

    // Nothing unverified or incomplete is installed: the chain ends with a
    // message and no install script is written.
    void brokenDownloadInstallsNothing_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("fehler");
        QTest::newRow("Prüfsumme") << "hash" << int(TWebUpdater::kwuFehlerPruefsumme);
        QTest::newRow("Verbindung bricht ab") << "cut" << int(TWebUpdater::kwuFehlerAbgebrochen);
        QTest::newRow("Datei verschwunden") << "weg" << int(TWebUpdater::kwuFehlerDownload);
    }
    void brokenDownloadInstallsNothing()
    {
        QFETCH(QString, fall);
        QFETCH(int, fehler);
        TTestEnv env;
        Konfiguriere(env);
        const QByteArray gross(300000, 'x');
        Biete({{QStringLiteral("ok.txt"), "ok"}, {QStringLiteral("bad.txt"), gross}});
        auto updater = Updater();
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        QCOMPARE(updater->GetFiles().size(), 2);
        if (fall == QStringLiteral("hash"))
            m_obServer.Put(QStringLiteral("bad.txt"), QByteArray(gross).replace(1000, 1, "y"));
        else if (fall == QStringLiteral("cut"))
            m_obServer.Cut(QStringLiteral("bad.txt"));
        else
            m_obServer.Remove(QStringLiteral("bad.txt"));
        p.arFehler.clear();
        p.arFehlerDatei.clear();
        updater->DownloadStart();
        QTRY_VERIFY_WITH_TIMEOUT(p.arFehler.contains(fehler), 20000);
        QCOMPARE(p.arFehlerDatei.last(), QStringLiteral("bad.txt"));
        updater->WaitForDownload();
        QCoreApplication::processEvents();
        QCOMPARE(p.iCompleted, 0);
        QVERIFY(!QFileInfo::exists(updater->GetDownloadPfad() + QStringLiteral("bad.txt")));
        QVERIFY(!updater->Restart(false));
        QVERIFY(!QFileInfo::exists(updater->GetSkriptName()));
        QVERIFY(TWebUpdater::FehlerText(fehler, QStringLiteral("bad.txt"))
                    .contains(QStringLiteral("nichts installiert")));
        m_obServer.Cut(QString());
    }

    void goodUpdateIsInstalledAfterTheProgramEnded()
    {
        TTestEnv env;
        Konfiguriere(env);
        env.WriteFile(QStringLiteral("daten.txt"), "alt");
        const QByteArray start = "#!/bin/sh\necho gestartet > gestartet.txt\n";
        m_obServer.Clear();
        m_obServer.Put(QStringLiteral("daten.txt"), "neu");
        m_obServer.Put(QStringLiteral("plugins/p.txt"), "plugin");
        m_obServer.Put(QStringLiteral("start.sh"), start);
        QVERIFY(m_obServer.PutDescription(
            Version(QStringLiteral("9.0.0.0")) + Datei(1, QStringLiteral("daten.txt"), "neu") +
            Datei(2, QStringLiteral("p.txt"), "plugin", QStringLiteral("Path=plugins\r\n")) +
            Datei(3, QStringLiteral("start.sh"), start, QStringLiteral("Start=1\r\n"))));
        // Stands in for the running program: the script must wait for it.
        QProcess programm;
        programm.start(QStringLiteral("cat"));
        QVERIFY(programm.waitForStarted());

        auto updater = Updater();
        updater->SetWartenAufProzess(programm.processId());
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        QCOMPARE(p.iFound, 1);
        updater->DownloadStart();
        QTRY_COMPARE_WITH_TIMEOUT(p.iCompleted, 1, 20000);
        QCOMPARE(p.arFehler, QList<int>());
        QCOMPARE(p.arNextFile, QList<int>({0, 1, 2}));
        const qint64 gesamt = 3 + 6 + start.size();
        QCOMPARE(p.iProgress, gesamt);
        QCOMPARE(updater->GetAllFileSize(), gesamt);

        QVERIFY(updater->Restart(false));
        QVERIFY(QFileInfo::exists(updater->GetSkriptName()));
        QVERIFY(updater->GetSkriptName().endsWith(QStringLiteral("Update__.sh")));
        QCOMPARE(Lies(env.FilePath(QStringLiteral("daten.txt"))), QByteArray("alt"));

        programm.closeWriteChannel();
        QVERIFY(programm.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(env.FilePath(QStringLiteral("gestartet.txt"))), 10000);
        QCOMPARE(Lies(env.FilePath(QStringLiteral("daten.txt"))), QByteArray("neu"));
        QCOMPARE(Lies(env.FilePath(QStringLiteral("plugins/p.txt"))), QByteArray("plugin"));
        QVERIFY(!QFileInfo::exists(updater->GetDownloadPfad()));

        // The next start removes the script.
        TWebUpdater naechsterStart;
        QVERIFY(!QFileInfo::exists(updater->GetSkriptName()));
    }

    void dialogShowsProgressFailureAndCompletion()
    {
        TTestEnv env;
        Konfiguriere(env);
        TTestPrompt prompt;
        const QByteArray inhalt(200000, 'z');
        Biete({{QStringLiteral("gross.bin"), inhalt}}, "[NEW]\r\nSchneller\r\n");
        auto updater = Updater();
        QProcess programm;
        programm.start(QStringLiteral("cat"));
        QVERIFY(programm.waitForStarted());
        updater->SetWartenAufProzess(programm.processId());
        bool geschlossen = false;
        updater->OnCloseProgram = [&geschlossen] { geschlossen = true; };
        updater->CheckForUpdates();

        TDlgDownloadNewVersion dialog;
        dialog.Anzeigen(updater.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Neue Software Version herunterladen"));
        QCOMPARE(dialog.m_LblAktuelleVersion->text(),
                 QStringLiteral("Aktuelle Version : ") + TOwnFileVersionInfoQuickAccess::GetVersionLong());
        QCOMPARE(dialog.m_LblNeueVersion->text(), QStringLiteral("Neue Version : 9.0.0.0"));
        QCOMPARE(dialog.m_MemNeuigkeiten->toPlainText(), QStringLiteral("Schneller"));

        // A broken file: the message stays in the dialog, the button can try again.
        m_obServer.Cut(QStringLiteral("gross.bin"));
        dialog.m_BtnUpdateStarten->click();
        QVERIFY(!dialog.m_BtnUpdateStarten->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.m_BtnUpdateStarten->isEnabled(), 20000);
        QCOMPARE(dialog.m_LblMeldung->text(),
                 TWebUpdater::FehlerText(TWebUpdater::kwuFehlerAbgebrochen, QStringLiteral("gross.bin")));
        QVERIFY(prompt.Shown().isEmpty());
        QVERIFY(!QFileInfo::exists(updater->GetSkriptName()));

        m_obServer.Cut(QString());
        dialog.m_BtnUpdateStarten->click();
        QTRY_VERIFY_WITH_TIMEOUT(geschlossen, 20000);
        QCOMPARE(dialog.m_PrbDownload->value(), 100);
        QCOMPARE(prompt.Texts(),
                 QStringList({QStringLiteral(
                     "Der Download ist abgeschlossen.\nDie Software muss neu gestartet werden.")}));
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Confirmation);
        QVERIFY(QFileInfo::exists(updater->GetSkriptName()));
        programm.closeWriteChannel();
        QVERIFY(programm.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(env.FilePath(QStringLiteral("gross.bin"))), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(updater->GetDownloadPfad()), 10000);
    }

    // The check started with the main window only reports: button and
    // balloon on the window thread, no question from the worker.
    void checkThreadShowsTheUpdateButton()
    {
        TTestHome home;
        Konfiguriere(home);
        TTestPrompt prompt;
        Biete({{QStringLiteral("a.txt"), "a"}});
        TTestHome::LoginAs(TTestHome::Admin());
        TWinMain win;
        QVERIFY(!win.BtnUpdateNewVersion()->isVisibleTo(&win));
        win.show();
        win.WaitForUpdateCheck();
        QTRY_VERIFY(win.BtnUpdateNewVersion()->isVisible());
        QCOMPARE(win.BalloonHintVersionUpdate()->Title(), QStringLiteral("Neue Version verfügbar!"));
        QCOMPARE(win.BalloonHintVersionUpdate()->Text(),
                 QStringLiteral(
                     "Bitte klicken Sie hier, um die\nneuste Version von \"morvendo\"\nherunterzuladen.\n"));
        QVERIFY(!prompt.AskedFromWorker());
        QVERIFY(win.WebUpdate()->GetFiles().size() == 1);
    }

    void unsetAddressAsksNobody()
    {
        TTestEnv env;
        TWebUpdater updater;
        updater.SetUpdateURL(TKwInstallation::GetInstance().GetUpdateURL());
        TProtokoll p;
        Verbinde(updater, p);
        QVERIFY(updater.GetUpdateURL().contains(QStringLiteral(".invalid/")));
        updater.CheckForUpdates();
        QCOMPARE(p.arFehler, QList<int>({TWebUpdater::kwuFehlerIni}));
        QVERIFY(!QFileInfo::exists(updater.GetDownloadPfad()));
    }
};

QTEST_MAIN(TstUpdate)
#include "tst_update.moc"

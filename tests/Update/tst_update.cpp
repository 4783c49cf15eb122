/*
 * Drives the updater against the local HTTPS test server and checks each outcome: what its
 * callbacks reported, what the download dialog and main window show, and what ends up on disk. The
 * helpers in the anonymous namespace build description sections and record callbacks. TstUpdate's
 * private helpers set up each case in a fixed order: Konfiguriere points the installation at the
 * server, then Biete or PutDescription serves a signed release, then Updater creates the updater
 * that checks it. initTestCase must run first, because it starts the server and derives the public
 * key that Konfiguriere writes. The one server is shared by all tests, so each test clears what is
 * served and resets any misbehaving mode before it ends.
 */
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
    // Counts of OnUpdateFound calls. Tests compare it, and iNotFound beside it, with 0 or 1 to see
    // which single outcome a check reported.
    int iFound = 0;
    int iNotFound = 0;
    int iCompleted = 0;
    // Error numbers in the order they were reported. arFehlerDatei holds the name passed with each
    // one at the same index, so the two lists always grow together.
    QList<int> arFehler;
    QStringList arFehlerDatei;
    // Index passed with each OnNextFile call. A three-file download is expected to give 0, 1, 2.
    QList<int> arNextFile;
    // Last byte count from OnDownloadProgress, or -1 until the first report arrives.
    qint64 iProgress = -1;
};

// Hooks each updater callback the tests look at to the record. The lambdas capture obProtokoll by
// reference, so the record must stay alive as long as the updater may still report.
void Verbinde(TWebUpdater& obUpdater, TProtokoll& obProtokoll)
{
    // The bool& argument of the found and completed callbacks is left untouched.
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
    // Keeps only the newest value, so after a finished download it holds the total that was
    // reported last.
    obUpdater.OnDownloadProgress = [&obProtokoll](QObject*, qint64 iBytes) {
        obProtokoll.iProgress = iBytes;
    };
}

// Returns the whole file, or an empty array when it can't be opened. A missing file therefore
// compares equal to empty content instead of stopping the test.
QByteArray Lies(const QString& sDatei)
{
    QFile datei(sDatei);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

// One file section of a description.
QByteArray Datei(int iNr, const QString& sName, const QByteArray& arInhalt,
                 const QString& sZusatz = QString())
{
    // Pads the section number to three digits: iNr 2 gives [File002]. SHA256 and Size come from
    // arInhalt itself, so a section matches the served file unless a test changes one of them
    // later. sZusatz appends extra keys such as Path= or Start=, each already ending in CRLF. The
    // two-argument arg fills %2 and %3 together.
    return QStringLiteral("[File%1]\r\nName=%2\r\nSHA256=%3\r\nSize=%4\r\n%5")
        .arg(iNr, 3, 10, QLatin1Char('0'))
        .arg(sName, TUpdateServer::Sha256(arInhalt))
        .arg(arInhalt.size())
        .arg(sZusatz)
        .toUtf8();
}

// The names in a folder, without following links.
QStringList Inhalt(const QString& sOrdner)
{
    // Hidden and system entries are listed too, and a link counts as an entry of its own, so a
    // planted link shows up when lists are compared.
    return QDir(sOrdner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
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

// Each test builds its own environment, TTestEnv or TTestHome. The one m_obServer is shared by all
// tests.
class TstUpdate : public QObject
{
    Q_OBJECT

    TUpdateServer m_obServer;
    // Public half of the server's signing key, set once in initTestCase. Konfiguriere writes it
    // into the installation unless a test passes another key.
    QString m_sPublicKey;

    // The installation points at the test server, trusts its certificate
    // and holds the test maker's public key.
    void Konfiguriere(const TTestEnv& obEnv, const QString& sKey = QString())
    {
        // Names the certificate file the server was started with, so the updater can accept the
        // server's throw-away certificate over TLS.
        obEnv.WriteFile(QStringLiteral("config/morvendo.ini"),
                        QStringLiteral("[Installation]\nCaDatei=%1\nUpdateSignaturKey=%2\nUpdateURL=%3\n")
                            .arg(m_obServer.CaDatei(), sKey.isEmpty() ? m_sPublicKey : sKey, m_obServer.URL())
                            .toUtf8());
        // Reloaded after writing, so later reads of the installation pick up the file just
        // written.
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
        // Clear also resets the server mode, so every offer starts from a server that behaves.
        m_obServer.Clear();
        QByteArray ini = Version(QStringLiteral("9.0.0.0"));
        int nr = 1;
        // Files may sit in subfolders on the server, but the description gets only the bare file
        // name and no Path key.
        for (const auto& [name, inhalt] : arDateien) {
            m_obServer.Put(name, inhalt);
            // Sections are numbered from 1 without a gap, so every file in the list is read.
            ini += Datei(nr++, QFileInfo(name).fileName(), inhalt);
        }
        // arExtra goes after the file sections and is signed with them; this is how tests add news
        // lines. On failure QVERIFY returns from Biete only.
        QVERIFY(m_obServer.PutDescription(ini + arExtra));
    }

    // Presses "Update starten" as a user does and waits until the download
    // has ended: with a message in the dialog (the button can be pressed
    // again) or with the program asked to close for the restart.
    static void Starte(TDlgDownloadNewVersion& obDialog, const bool& fGeschlossen)
    {
        // Clicks the button as a user would. The wait ends when the button is enabled again after
        // a failure, or when OnCloseProgram has set fGeschlossen. fGeschlossen is a reference, so
        // the macro sees the lambda's write.
        obDialog.m_BtnUpdateStarten->click();
        QTRY_VERIFY_WITH_TIMEOUT(obDialog.m_BtnUpdateStarten->isEnabled() || fGeschlossen, 30000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Needs openssl and python3. If the server does not start, no test of the case runs.
        QVERIFY(m_obServer.Start());
        QString fehler;
        // Derives the public key in-process from the private signing key file, so it matches the
        // key the sign tool uses.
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
        // 10 against 9 in the last part must count as newer, which comparing the versions as text
        // would get wrong.
        QTest::newRow("10 gegen 9") << "4.2.0.10"
                                    << "4.2.0.9" << true;
        QTest::newRow("gleich") << "4.2.0.9"
                                << "4.2.0.9" << false;
        QTest::newRow("älter") << "4.1.99.99"
                               << "4.2.0.0" << false;
        // A higher major wins whatever the lower parts hold.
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
        // Serves a one-file release with the row's version in place of whatever the server had.
        m_obServer.Clear();
        m_obServer.Put(QStringLiteral("a.txt"), "a");
        QVERIFY(m_obServer.PutDescription(Version(angeboten) + Datei(1, QStringLiteral("a.txt"), "a")));
        auto updater = Updater(laufend);
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        // No error, and exactly one of found and not-found fires.
        QCOMPARE(p.arFehler, QList<int>());
        QCOMPARE(p.iFound, neuer ? 1 : 0);
        QCOMPARE(p.iNotFound, neuer ? 0 : 1);
        // The offered version can be read even when it is not newer.
        QCOMPARE(updater->GetNewVersion(), angeboten);
        // When nothing is newer, no download folder may have been made.
        if (!neuer)
            QVERIFY(!QFileInfo::exists(updater->GetDownloadPfad()));
    }

    void fileListEndsAtTheFirstGapAndTheFirstStartCounts()
    {
        TTestEnv env;
        Konfiguriere(env);
        m_obServer.Clear();
        // Each served file's content is its own name, so a.txt holds the five bytes "a.txt".
        for (const char* name : {"a.txt", "b.txt", "d.txt"})
            m_obServer.Put(QString::fromLatin1(name), name);
        // Sections 1, 2 and 4 exist but 3 does not. The lower-case [file003x] section does not
        // fill that gap.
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
        // Only a.txt and b.txt are listed: reading stops at the missing File003, so File004 and
        // its own Start=1 are never seen.
        QCOMPARE(namen, QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        QCOMPARE(updater->GetStartFile(), QStringLiteral("b.txt"));

        // A second Start file does not replace the first.
        QVERIFY(m_obServer.PutDescription(
            Version(QStringLiteral("9.0.0.0")) +
            Datei(1, QStringLiteral("a.txt"), "a.txt", QStringLiteral("Start=1\r\n")) +
            Datei(2, QStringLiteral("b.txt"), "b.txt", QStringLiteral("Start=1\r\n"))));
        // A second check on the same updater. Now File001 and File002 both say Start=1, and the
        // start file comes from File001.
        updater->CheckForUpdates();
        QCOMPARE(updater->GetStartFile(), QStringLiteral("a.txt"));
    }

    void newsFollowTheNewLine_data()
    {
        QTest::addColumn<QByteArray>("ende");
        QTest::addColumn<QStringList>("news");
        // Every line after a line reading exactly [NEW] is news, empty lines and "=" signs
        // included. The header matches in any case, but a line with more text after [NEW] does not
        // open the news.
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
        // The news text comes after the last file section, where Biete appends it.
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
        // For the "schluessel" row the installation holds AAAA as its key, while the description
        // stays properly signed by the maker.
        Konfiguriere(env, fall == QStringLiteral("schluessel") ? QStringLiteral("AAAA") : QString());
        Biete({{QStringLiteral("a.txt"), "a"}});
        // The signed text is read back, so the cases can sign it with the other key or change it
        // after signing.
        const QByteArray ini = Lies(m_obServer.Root() + QStringLiteral("/UpdateInfo.ini"));
        if (fall == QStringLiteral("fremd"))
            QVERIFY(m_obServer.PutDescription(ini, m_obServer.FremderKey()));
        else if (fall == QStringLiteral("ohne"))
            m_obServer.Remove(QStringLiteral("UpdateInfo.ini.sig"));
        else if (fall == QStringLiteral("geaendert"))
            m_obServer.Put(QStringLiteral("UpdateInfo.ini"), QByteArray(ini).replace("Major=9", "Major=8"));
        // Info level lets the refusal message reach the log that the last check reads.
        TOwnLogger::GetLogger(QStringLiteral("WebUpdate")).SetLevel(TOwnLogLevel::info);
        auto updater = Updater();
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        // Neither found nor not-found fires; the only report is the ini error, the same as for an
        // unreachable server.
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
        // Backslashes in Path become slashes in the accepted path.
        QTest::newRow("Unterordner") << "p.txt"
                                     << "plugins\\sub"
                                     << "plugins/sub";
        QTest::newRow("ohne Pfad") << "p.txt"
                                   << ""
                                   << "";
        // A .. that climbs above the program folder is refused, also when a step down first hides
        // it.
        QTest::newRow("nach oben") << "p.txt"
                                   << "../aussen"
                                   << "-";
        QTest::newRow("versteckt nach oben") << "p.txt"
                                             << "a/../../b"
                                             << "-";
        QTest::newRow("absolut") << "p.txt"
                                 << "/etc"
                                 << "-";
        // A drive letter counts as absolute on any platform.
        QTest::newRow("Laufwerk") << "p.txt"
                                  << "C:\\Windows"
                                  << "-";
        // A name that carries its own path is refused even when Path is empty.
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
        // p.txt is served both under plugins/sub and at the top, so an accepted entry finds the
        // file for either Path.
        m_obServer.Put(QStringLiteral("plugins/sub/p.txt"), "p");
        m_obServer.Put(QStringLiteral("p.txt"), "p");
        QVERIFY(m_obServer.PutDescription(Version(QStringLiteral("9.0.0.0")) +
                                          Datei(1, name, "p", QStringLiteral("Path=%1\r\n").arg(pfad))));
        auto updater = Updater();
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        // "-" marks a refused row: no file is kept and exactly one invalid-entry error is
        // reported.
        if (erwartet == QStringLiteral("-")) {
            QVERIFY(updater->GetFiles().isEmpty());
            QCOMPARE(p.arFehler, QList<int>({TWebUpdater::kwuFehlerUngueltig}));
        } else {
            QCOMPARE(updater->GetFiles().size(), 1);
            QCOMPARE(updater->GetFiles().first().Path, erwartet);
        }
    }

    // A release is installed whole or not at all: when one of its files is
    // missing, refused, does not match or breaks off, the dialog names it,
    // nothing was installed, no script is written, whatever was downloaded
    // is gone and the program is not restarted.
    void releaseInstallsAllOrNothing_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("fehler");
        QTest::addColumn<QString>("datei"); // the file the dialog names
        const QString b = QStringLiteral("b.txt");
        // In "fehlt", b.txt is never served, so the check already finds it missing. In "weg", it
        // is served during the check and removed before the download.
        QTest::newRow("File002 fehlt auf dem Server")
            << "fehlt" << int(TWebUpdater::kwuFehlerDateiFehlt) << b;
        QTest::newRow("File002 verschwindet vor dem Download")
            << "weg" << int(TWebUpdater::kwuFehlerDownload) << b;
        QTest::newRow("File002 mit unsicherem Pfad") << "pfad" << int(TWebUpdater::kwuFehlerUngueltig) << b;
        QTest::newRow("File002 ohne Size") << "ohneSize" << int(TWebUpdater::kwuFehlerUngueltig) << b;
        QTest::newRow("File002 passt nicht zur Prüfsumme")
            << "hash" << int(TWebUpdater::kwuFehlerPruefsumme) << b;
        QTest::newRow("File002 bricht ab") << "cut" << int(TWebUpdater::kwuFehlerAbgebrochen) << b;
        // When every file is refused, the first one, a.txt, is named. With no file section at all,
        // the description itself is named.
        QTest::newRow("jede Datei abgelehnt")
            << "alle" << int(TWebUpdater::kwuFehlerUngueltig) << QStringLiteral("a.txt");
        QTest::newRow("keine Datei genannt")
            << "keine" << int(TWebUpdater::kwuFehlerLeer) << QStringLiteral("UpdateInfo.ini");
    }
    void releaseInstallsAllOrNothing()
    {
        QFETCH(QString, fall);
        QFETCH(int, fehler);
        QFETCH(QString, datei);
        TTestEnv env;
        Konfiguriere(env);
        TTestPrompt prompt;
        // The installed a.txt holds "alt", and after any failure it must still hold exactly that.
        env.WriteFile(QStringLiteral("a.txt"), "alt");
        const QByteArray a = "neu";
        // 300000 bytes, so a cut at half leaves 150000 bytes that must not survive.
        const QByteArray b(300000, 'x');
        m_obServer.Clear();
        m_obServer.Put(QStringLiteral("a.txt"), a);
        if (fall != QStringLiteral("fehlt"))
            m_obServer.Put(QStringLiteral("b.txt"), b);
        QByteArray ini = Version(QStringLiteral("9.0.0.0"));
        if (fall == QStringLiteral("alle")) {
            ini += Datei(1, QStringLiteral("a.txt"), a, QStringLiteral("Path=../aussen\r\n")) +
                   Datei(2, QStringLiteral("b.txt"), b, QStringLiteral("Path=/etc\r\n"));
        } else if (fall != QStringLiteral("keine")) {
            ini += Datei(1, QStringLiteral("a.txt"), a);
            if (fall == QStringLiteral("pfad"))
                ini += Datei(2, QStringLiteral("b.txt"), b, QStringLiteral("Path=../aussen\r\n"));
            else if (fall == QStringLiteral("ohneSize"))
                ini += "[File002]\r\nName=b.txt\r\nSHA256=" + TUpdateServer::Sha256(b).toLatin1() + "\r\n";
            else
                ini += Datei(2, QStringLiteral("b.txt"), b);
        }
        QVERIFY(m_obServer.PutDescription(ini));
        auto updater = Updater();
        bool geschlossen = false;
        // OnCloseProgram is how the updater asks the program to close for the restart, and it must
        // not fire in any of these rows.
        updater->OnCloseProgram = [&geschlossen] { geschlossen = true; };
        // The check runs against the intact server. The cases below break b.txt only afterwards,
        // so the failure falls in the download.
        updater->CheckForUpdates();

        if (fall == QStringLiteral("hash"))
            m_obServer.Put(QStringLiteral("b.txt"), QByteArray(b).replace(1000, 1, "y"));
        else if (fall == QStringLiteral("cut"))
            m_obServer.Cut(QStringLiteral("b.txt"));
        else if (fall == QStringLiteral("weg"))
            m_obServer.Remove(QStringLiteral("b.txt"));
        TDlgDownloadNewVersion dialog;
        dialog.Anzeigen(updater.get());
        // A QTRY failure inside Starte returns only from Starte, so the failure is checked here
        // before going on.
        Starte(dialog, geschlossen);
        if (QTest::currentTestFailed())
            return;
        // Waits for the worker, then processes events, so queued reports reach the dialog before
        // its text is read.
        updater->WaitForDownload();
        QCoreApplication::processEvents();

        // The message must be exactly FehlerText for the expected error and the named file.
        QCOMPARE(dialog.m_LblMeldung->text(), TWebUpdater::FehlerText(fehler, datei));
        QVERIFY(dialog.m_LblMeldung->text().contains(QStringLiteral("nichts installiert")));
        QVERIFY(!geschlossen);
        // No prompt was shown at all, not even the restart question.
        QCOMPARE(prompt.Texts(), QStringList());
        QVERIFY(!QFileInfo::exists(updater->GetSkriptName()));
        QVERIFY2(!QFileInfo::exists(updater->GetDownloadPfad()),
                 qPrintable(Inhalt(updater->GetDownloadPfad()).join(QLatin1Char(' '))));
        // After a failed download, Restart refuses and writes no script either.
        QVERIFY(!updater->Restart(false));
        QVERIFY(!QFileInfo::exists(updater->GetSkriptName()));
        QCOMPARE(Lies(env.FilePath(QStringLiteral("a.txt"))), QByteArray("alt"));
        // Modus() with no name empties the modes file, so later rows and tests get a server that
        // behaves.
        m_obServer.Modus();
    }

    // The signed description names each file's size: a server that
    // announces or sends more is stopped at once, one that sends too slowly
    // at the time limit; the partial file is removed and nothing installed.
    void downloadIsBounded_data()
    {
        QTest::addColumn<QString>("modus");
        QTest::addColumn<int>("fehler");
        QTest::newRow("kündigt 10^12 Bytes an") << "huge" << int(TWebUpdater::kwuFehlerGroesse);
        QTest::newRow("GET kündigt mehr an als HEAD") << "getbig" << int(TWebUpdater::kwuFehlerGroesse);
        QTest::newRow("ohne Länge über Size hinaus") << "nolength" << int(TWebUpdater::kwuFehlerGroesse);
        QTest::newRow("tröpfelt über das Zeitlimit") << "slow" << int(TWebUpdater::kwuFehlerAbgebrochen);
    }
    void downloadIsBounded()
    {
        QFETCH(QString, modus);
        QFETCH(int, fehler);
        TTestEnv env;
        Konfiguriere(env);
        // The endless answers send 'x': the first Size bytes match the digest.
        const QByteArray inhalt(100000, 'x');
        // ok.txt is listed first, so one file downloads normally before the bounded one.
        Biete({{QStringLiteral("ok.txt"), "ok"}, {QStringLiteral("gross.bin"), inhalt}});
        auto updater = Updater();
        if (modus == QStringLiteral("slow"))
            updater->SetZeitLimit(1, 1 << 30);
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        QCOMPARE(p.iFound, 1);
        QCOMPARE(updater->GetFiles().size(), 2);
        // The mode is set only after the check has passed, so it affects the download alone.
        m_obServer.Modus(QStringLiteral("gross.bin"), modus);
        updater->DownloadStart();
        // Waits for the first error, then lets the worker finish before reading the record.
        QTRY_VERIFY_WITH_TIMEOUT(!p.arFehler.isEmpty(), 30000);
        updater->WaitForDownload();
        QCoreApplication::processEvents();
        QCOMPARE(p.arFehler, QList<int>({fehler}));
        QCOMPARE(p.arFehlerDatei, QStringList({QStringLiteral("gross.bin")}));
        QCOMPARE(p.iCompleted, 0);
        // Progress may not exceed ok.txt's 2 bytes plus gross.bin's Size of 100000, so the
        // announced 10^12 or endless bytes were never counted.
        QVERIFY(p.iProgress <= 2 + inhalt.size());
        QVERIFY(!QFileInfo::exists(updater->GetDownloadPfad()));
        QVERIFY(!updater->Restart(false));
        // The message puts the file name in quotes.
        QVERIFY(TWebUpdater::FehlerText(fehler, QStringLiteral("gross.bin"))
                    .contains(QStringLiteral("\"gross.bin\"")));
        m_obServer.Modus();
    }

    // Links, whether left in the download folder or in the program folder,
    // never lead a write outside the program folder. The download folder is
    // made anew; a link on the way to an installed file refuses the update,
    // in the program and again in the install script.
    void linksLeadNowhereOutside_data()
    {
        QTest::addColumn<QString>("fall");
        // An empty value means the update installs. "-" means the program accepts it but the
        // script refuses.
        QTest::addColumn<QString>("verweis"); // named in the refusal; "" installs, "-" the script refuses
        QTest::newRow("Verweise in WebUpdateFiles") << "download-datei"
                                                    << "";
        QTest::newRow("WebUpdateFiles ist ein Verweis") << "download-ordner"
                                                        << "";
        QTest::newRow("Path-Ordner ist ein Verweis") << "path"
                                                     << "plugins";
        QTest::newRow("Ordner über dem Path-Ordner ist ein Verweis") << "path-tief"
                                                                     << "plugins";
        QTest::newRow("Ziel ist ein Verweis") << "ziel"
                                              << "daten.txt";
        QTest::newRow("Verweis erst nach dem Download") << "spaet"
                                                        << "-";
    }
    void linksLeadNowhereOutside()
    {
        QFETCH(QString, fall);
        QFETCH(QString, verweis);
        TTestEnv env;
        Konfiguriere(env);
        // The outside folder that the links point to. opfer.txt in it must stay unchanged and stay
        // the folder's only entry.
        QTemporaryDir aussen;
        const QString opfer = aussen.filePath(QStringLiteral("opfer.txt"));
        {
            QFile f(opfer);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("unberührt");
        }
        env.WriteFile(QStringLiteral("daten.txt"), "alt");
        // The old start file writes "alt" into gestartet.txt and the new one "neu", so its content
        // shows which version the script started.
        env.WriteFile(QStringLiteral("start.sh"), "#!/bin/sh\necho alt > gestartet.txt\n");
        const QByteArray start = "#!/bin/sh\necho neu > gestartet.txt\n";
        // path-tief puts p.txt in plugins/sub, so the link sits above the Path folder and not at
        // it.
        const QString pfad =
            fall == QStringLiteral("path-tief") ? QStringLiteral("plugins/sub") : QStringLiteral("plugins");
        m_obServer.Clear();
        m_obServer.Put(QStringLiteral("daten.txt"), "neu");
        m_obServer.Put(pfad + QStringLiteral("/p.txt"), "plugin");
        m_obServer.Put(QStringLiteral("start.sh"), start);
        QVERIFY(m_obServer.PutDescription(
            Version(QStringLiteral("9.0.0.0")) + Datei(1, QStringLiteral("daten.txt"), "neu") +
            Datei(2, QStringLiteral("p.txt"), "plugin", QStringLiteral("Path=%1\r\n").arg(pfad)) +
            Datei(3, QStringLiteral("start.sh"), start, QStringLiteral("Start=1\r\n"))));

        // WebUpdateFiles in the program folder is where these cases plant links ahead of the
        // download.
        const QString download = env.FilePath(QStringLiteral("WebUpdateFiles"));
        if (fall == QStringLiteral("download-datei")) {
            QVERIFY(QDir().mkpath(download));
            // Links named like the downloads point outside, and the download folder must be made
            // anew rather than written through them.
            QVERIFY(QFile::link(opfer, download + QStringLiteral("/daten.txt")));
            QVERIFY(QFile::link(aussen.path(), download + QStringLiteral("/plugins")));
        } else if (fall.startsWith(QStringLiteral("path"))) {
            // Both path cases turn plugins itself into a link. For path-tief, the Path plugins/sub
            // passes through it.
            QVERIFY(QFile::link(aussen.path(), env.FilePath(QStringLiteral("plugins"))));
        } else if (fall == QStringLiteral("ziel")) {
            QVERIFY(QFile::remove(env.FilePath(QStringLiteral("daten.txt"))));
            // daten.txt becomes a link to the outside file.
            QVERIFY(QFile::link(opfer, env.FilePath(QStringLiteral("daten.txt"))));
        }

        QProcess programm;
        // cat keeps running until its input is closed. Its process id is what the install script
        // waits for.
        programm.start(QStringLiteral("cat"));
        QVERIFY(programm.waitForStarted());
        auto updater = Updater();
        updater->SetWartenAufProzess(programm.processId());
        TProtokoll p;
        Verbinde(*updater, p);
        updater->CheckForUpdates();
        QCOMPARE(p.iFound, 1);
        QCOMPARE(p.arFehler, QList<int>());
        // Planted between the check and the download.
        if (fall == QStringLiteral("download-ordner"))
            QVERIFY(QFile::link(aussen.path(), download));
        updater->DownloadStart();

        // These rows get through the download. The installing or refusing happens in the script
        // after the process ends.
        if (verweis.isEmpty() || verweis == QStringLiteral("-")) {
            QTRY_COMPARE_WITH_TIMEOUT(p.iCompleted, 1, 30000);
            QCOMPARE(p.arFehler, QList<int>());
            QVERIFY(updater->Restart(false));
            if (fall == QStringLiteral("spaet"))
                QVERIFY(QFile::link(aussen.path(), env.FilePath(QStringLiteral("plugins"))));
            // Closing cat's input ends the process the script waits for.
            programm.closeWriteChannel();
            QVERIFY(programm.waitForFinished());
            // The script starts the start file last: the new one, or the
            // old one when it refused to install.
            QTRY_COMPARE_WITH_TIMEOUT(Lies(env.FilePath(QStringLiteral("gestartet.txt"))),
                                      verweis.isEmpty() ? QByteArray("neu\n") : QByteArray("alt\n"), 30000);
            if (verweis.isEmpty()) {
                QCOMPARE(Lies(env.FilePath(QStringLiteral("daten.txt"))), QByteArray("neu"));
                QCOMPARE(Lies(env.FilePath(QStringLiteral("plugins/p.txt"))), QByteArray("plugin"));
                QVERIFY(!QFileInfo(env.FilePath(QStringLiteral("plugins"))).isSymLink());
            } else {
                QCOMPARE(Lies(env.FilePath(QStringLiteral("daten.txt"))), QByteArray("alt"));
                // After a refusal, nothing with ".neu" in its name is left in the program folder.
                QCOMPARE(Inhalt(env.Pfad()).filter(QStringLiteral(".neu")), QStringList());
            }
            // The download folder is gone, and no link is left in its place.
            QVERIFY(!QFileInfo::exists(download) && !QFileInfo(download).isSymLink());
        } else {
            // The refusing rows end with an error, or with a completion that the next line then
            // fails.
            QTRY_VERIFY_WITH_TIMEOUT(!p.arFehler.isEmpty() || p.iCompleted > 0, 30000);
            updater->WaitForDownload();
            QCoreApplication::processEvents();
            QCOMPARE(p.arFehler, QList<int>({TWebUpdater::kwuFehlerVerweis}));
            QCOMPARE(p.arFehlerDatei, QStringList({verweis}));
            QCOMPARE(p.iCompleted, 0);
            QVERIFY(!updater->Restart(false));
            QVERIFY(!QFileInfo::exists(updater->GetSkriptName()));
            QVERIFY(!QFileInfo::exists(download));
            QVERIFY(TWebUpdater::FehlerText(TWebUpdater::kwuFehlerVerweis, verweis)
                        .contains(QStringLiteral("nichts installiert")));
        }
        // Whatever the case, the outside folder holds only opfer.txt, unchanged.
        QCOMPARE(Inhalt(aussen.path()), QStringList({QStringLiteral("opfer.txt")}));
        QCOMPARE(Lies(opfer), QByteArray("unberührt"));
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
        // NextFile indices run from 0, although the sections are numbered from 1.
        QCOMPARE(p.arNextFile, QList<int>({0, 1, 2}));
        // 3 bytes "neu" + 6 bytes "plugin" + 41 bytes of start script = 50.
        const qint64 gesamt = 3 + 6 + start.size();
        QCOMPARE(p.iProgress, gesamt);
        QCOMPARE(updater->GetAllFileSize(), gesamt);

        // Restart(false) writes the script and returns true. daten.txt still holds "alt" until the
        // watched process ends.
        QVERIFY(updater->Restart(false));
        QVERIFY(QFileInfo::exists(updater->GetSkriptName()));
        // The script name ends in Update__.sh here.
        QVERIFY(updater->GetSkriptName().endsWith(QStringLiteral("Update__.sh")));
        QCOMPARE(Lies(env.FilePath(QStringLiteral("daten.txt"))), QByteArray("alt"));

        programm.closeWriteChannel();
        QVERIFY(programm.waitForFinished());
        // The new start file writes gestartet.txt as the script's last step, so its appearance
        // marks the end of the install.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(env.FilePath(QStringLiteral("gestartet.txt"))), 10000);
        QCOMPARE(Lies(env.FilePath(QStringLiteral("daten.txt"))), QByteArray("neu"));
        QCOMPARE(Lies(env.FilePath(QStringLiteral("plugins/p.txt"))), QByteArray("plugin"));
        QVERIFY(!QFileInfo::exists(updater->GetDownloadPfad()));

        // The next start removes the script.
        TWebUpdater naechsterStart;
        // Creating a new updater, as the next start does, has already removed the script.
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
        // The labels show the running and the offered version, and the news box shows the text
        // after [NEW].
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Neue Software Version herunterladen"));
        QCOMPARE(dialog.m_LblAktuelleVersion->text(),
                 QStringLiteral("Aktuelle Version : ") + TOwnFileVersionInfoQuickAccess::GetVersionLong());
        QCOMPARE(dialog.m_LblNeueVersion->text(), QStringLiteral("Neue Version : 9.0.0.0"));
        QCOMPARE(dialog.m_MemNeuigkeiten->toPlainText(), QStringLiteral("Schneller"));

        // A broken file: the message stays in the dialog, the button can try again.
        m_obServer.Cut(QStringLiteral("gross.bin"));
        dialog.m_BtnUpdateStarten->click();
        // The button is disabled while a download runs, so a second click can't start another one.
        QVERIFY(!dialog.m_BtnUpdateStarten->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.m_BtnUpdateStarten->isEnabled(), 20000);
        QCOMPARE(dialog.m_LblMeldung->text(),
                 TWebUpdater::FehlerText(TWebUpdater::kwuFehlerAbgebrochen, QStringLiteral("gross.bin")));
        // A broken download shows its message in the dialog only, with no prompt.
        QVERIFY(prompt.Shown().isEmpty());
        QVERIFY(!QFileInfo::exists(updater->GetSkriptName()));

        // Cut with an empty name writes no mode line, so the server behaves again.
        m_obServer.Cut(QString());
        dialog.m_BtnUpdateStarten->click();
        QTRY_VERIFY_WITH_TIMEOUT(geschlossen, 20000);
        // The progress bar stands at 100 once the whole file is in.
        QCOMPARE(dialog.m_PrbDownload->value(), 100);
        QCOMPARE(prompt.Texts(),
                 QStringList({QStringLiteral(
                     "Der Download ist abgeschlossen.\nDie Software muss neu gestartet werden.")}));
        // The restart question is a confirmation prompt.
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Confirmation);
        QVERIFY(QFileInfo::exists(updater->GetSkriptName()));
        programm.closeWriteChannel();
        QVERIFY(programm.waitForFinished());
        // After the process ends, the script installs gross.bin and removes the download folder.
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
        // The button is hidden before the window is shown and before the check has run.
        QVERIFY(!win.BtnUpdateNewVersion()->isVisibleTo(&win));
        win.show();
        win.WaitForUpdateCheck();
        QTRY_VERIFY(win.BtnUpdateNewVersion()->isVisible());
        QCOMPARE(win.BalloonHintVersionUpdate()->Title(), QStringLiteral("Neue Version verfügbar!"));
        QCOMPARE(win.BalloonHintVersionUpdate()->Text(),
                 QStringLiteral(
                     "Bitte klicken Sie hier, um die\nneuste Version von \"morvendo\"\nherunterzuladen.\n"));
        // No prompt came from the worker thread, because the check only reports.
        QVERIFY(!prompt.AskedFromWorker());
        // The window's updater keeps the single file the server offered.
        QVERIFY(win.WebUpdate()->GetFiles().size() == 1);
    }

    void unsetAddressAsksNobody()
    {
        TTestEnv env;
        TWebUpdater updater;
        // With TTestEnv and no Konfiguriere, the installation's own URL is used. The test expects
        // it to lie under .invalid, a name that never resolves.
        updater.SetUpdateURL(TKwInstallation::GetInstance().GetUpdateURL());
        TProtokoll p;
        Verbinde(updater, p);
        QVERIFY(updater.GetUpdateURL().contains(QStringLiteral(".invalid/")));
        updater.CheckForUpdates();
        // An unreachable server gives the ini error alone, and no download folder is made.
        QCOMPARE(p.arFehler, QList<int>({TWebUpdater::kwuFehlerIni}));
        QVERIFY(!QFileInfo::exists(updater.GetDownloadPfad()));
    }
};

// QTEST_MAIN creates the application object that the dialog and window tests need.
QTEST_MAIN(TstUpdate)
#include "tst_update.moc"

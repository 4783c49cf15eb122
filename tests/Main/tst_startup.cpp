#include "DlgEula.h"
#include "DlgLogin.h"
#include "DlgPasswortChange.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwPasswort.h"
#include "KwStartup.h"
#include "KwUserManager.h"
#include "OtherWorkstation.h"
#include "OwnDb.h"
#include "OwnLogger.h"
#include "TestEnv.h"
#include "TestPrompt.h"
#include "WinMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>

class TstStartup : public QObject
{
    Q_OBJECT

    static QString LogText(const TTestEnv& env) { return env.LogText(); }

    // A home with its default data, closed again.
    static void MakeHome()
    {
        TKwDBManager::GetInstance().Initialize();
        TKwDataAccessor::GetInstance().LoadAll();
        TKwDataAccessor::GetInstance().WaitForProfilBildThread();
        TKwStartup::DestroySingletons();
    }

    // What the user does with each window that the start-up shows.
    struct TScript
    {
        bool fLogin = true; // OK, else cancel
        bool fEula = true;  // accept, else refuse
        int iLogins = 0;
        int iEulas = 0;
        // how often the administrator was made to choose his password
        int iNeuePasswoerter = 0;
        bool fMainWindow = false;
    };
    // What the administrator chooses at the first login, and types at every later one.
    static QString AdminPasswort() { return QStringLiteral("Erster-Start-2026"); }

    // Runs the whole sequence; answers the login and the agreement by the
    // script and closes the main window as soon as it shows.
    static int RunOnce(TScript& obScript, bool fGuarded = false)
    {
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&obScript] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* login = qobject_cast<TDlgLogin*>(modal); login && login->isVisible()) {
                ++obScript.iLogins;
                const TKwBoPerson* admin = TKwDataAccessor::GetInstance().GetPersonListe().GetSystemAdmin();
                login->m_EdtPasswort->setText(admin && !admin->GetPasswort().isEmpty() ? AdminPasswort()
                                                                                       : QString());
                // OK from the event loop: a password to choose opens a dialog
                // of its own, which this timer must be free to answer.
                if (obScript.fLogin)
                    QTimer::singleShot(0, login->BtnOk(), &QPushButton::click);
                else
                    login->BtnAbbruch()->click();
            } else if (auto* neu = qobject_cast<TDlgPasswortChange*>(modal); neu && neu->isVisible()) {
                ++obScript.iNeuePasswoerter;
                neu->m_EdtPasswortNew->setText(AdminPasswort());
                neu->m_EdtPasswortNew2->setText(AdminPasswort());
                neu->BtnOk()->click();
            } else if (auto* eula = qobject_cast<TDlgEula*>(modal); eula && eula->isVisible()) {
                ++obScript.iEulas;
                eula->m_CbxZustimmung->setChecked(true);
                obScript.fEula ? eula->BtnOk()->click() : eula->BtnAbbruch()->click();
            }
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* win = qobject_cast<TWinMain*>(w); win && win->isVisible()) {
                    obScript.fMainWindow = true;
                    win->close();
                }
            }
        });
        driver.start(10);
        // Checking reads the cost from the stored text; only new ones are cheap.
        TKwDBManager::GetInstance().SetPasswortHasher(TKwPasswortHasher::Schnell());
        if (fGuarded)
            return TKwStartup::RunGuarded();
        TKwStartup startup;
        return startup.Run();
    }

    static int RunOnce()
    {
        TScript script;
        return RunOnce(script);
    }

private Q_SLOTS:
    void timingLineOnlyAtDebugLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("written");
        QTest::newRow("debug") << static_cast<int>(TOwnLogLevel::debug) << true;
        QTest::newRow("info") << static_cast<int>(TOwnLogLevel::info) << false;
    }
    void timingLineOnlyAtDebugLevel()
    {
        QFETCH(int, level);
        QFETCH(bool, written);
        TTestEnv env;
        MakeHome();
        // The log level is a setting of the database.
        TKwDBManager::GetInstance().Initialize();
        TKwBoEinstellungen settings;
        settings.SetLoggerLevel(level == static_cast<int>(TOwnLogLevel::debug) ? 4 : 3);
        TKwDBManager::GetInstance().SaveEinstellungen(settings);
        TKwStartup::DestroySingletons();
        QCOMPARE(RunOnce(), 0);
        TKwStartup::DestroySingletons();
        const QString log = LogText(env);
        static const QRegularExpression line(
            QStringLiteral("\\[Zeitmessung\\]\t\\[debug\\]\tAlle Formulare erzeugen: \\d+ms\r\n"));
        QCOMPARE(line.match(log).hasMatch(), written);
    }

    void firstStartCreatesTheDatabaseWithDefaults()
    {
        TTestEnv env;
        TScript first;
        QCOMPARE(RunOnce(first), 0);
        QVERIFY(first.fMainWindow);
        QCOMPARE(first.iEulas, 1);
        // The administrator of a new home chooses his password before anything else.
        QCOMPARE(first.iNeuePasswoerter, 1);
        QVERIFY(
            TKwDataAccessor::GetInstance().GetPersonListe().GetSystemAdmin()->CheckPasswort(AdminPasswort()));
        TKwStartup::DestroySingletons();
        QVERIFY(TTestEnv::IsServer() || QFile::exists(env.FilePath(QStringLiteral("Database/morvendo.abs"))));
        // A second start creates nothing new and asks for no agreement.
        TScript second;
        QCOMPARE(RunOnce(second), 0);
        QCOMPARE(second.iEulas, 0);
        QCOMPARE(second.iNeuePasswoerter, 0);
        QCOMPARE(TKwDataAccessor::GetInstance().GetPersonListe().Count(), 1);
        QCOMPARE(TKwDataAccessor::GetInstance().GetNotizTitelListe().Count(), 58);
        TKwStartup::DestroySingletons();
    }

    void windowTitlesAreNotDoubled()
    {
        // A display name set on the application is appended to every window
        // title by the platform: "morvendo - Heim [User] — morvendo".
        TTestEnv env;
        TScript script;
        script.fLogin = false;
        QCOMPARE(RunOnce(script), 0);
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
        QCoreApplication::setApplicationName(QStringLiteral("morvendo"));
        TKwStartup::DestroySingletons();
    }

    // Files whose home went to a server: the start says so before the
    // login, once, and the home still opens for reading.
    void movedHomeIsToldAtTheStart()
    {
        MORVENDO_NUR_DATEIEN("der Vermerk einer Übertragung steht nur in den Dateien");
        TTestEnv env;
        MakeHome();
        {
            TOwnDbConnection db;
            TTestEnv::OpenHome(db);
            TOwnDbTransaction tx(db, TOwnDbWriteKind::Edit);
            TKwUebertragungsVermerk::Schreiben(db, QStringLiteral("db.heim.example:5432/morvendo"),
                                               QDateTime(QDate(2026, 3, 14), QTime(18, 5)));
            tx.Commit();
        }
        TTestPrompt prompt;
        TScript script;
        script.fLogin = false;
        QCOMPARE(RunOnce(script), 0);
        QCOMPARE(script.iLogins, 1);
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Warning);
        const QString text = prompt.LastText();
        QVERIFY2(
            text.startsWith(QStringLiteral("Diese Datenbank wurde am 14.03.2026 um 18:05 Uhr auf den Server "
                                           "\"db.heim.example:5432/morvendo\" übertragen.\r\n\r\nSie kann "
                                           "hier gelesen, aber nicht mehr gespeichert werden.")) &&
                text.contains(QStringLiteral("(\"Extras\" → \"Übertragungsvermerk entfernen\")")),
            qPrintable(text));
        TKwStartup::DestroySingletons();
    }

    void cancelledLoginEndsQuietly()
    {
        TTestEnv env;
        TTestPrompt prompt;
        TScript script;
        script.fLogin = false;
        QCOMPARE(RunOnce(script), 0);
        QCOMPARE(script.iLogins, 1);
        QCOMPARE(script.iEulas, 0);
        QVERIFY(!script.fMainWindow);
        QVERIFY(prompt.Shown().isEmpty());
        QVERIFY(!TKwDBManager::GetInstance().IsInitialized());
        TKwStartup::DestroySingletons();
    }

    void refusedAgreementIsAskedAgain()
    {
        TTestEnv env;
        TTestPrompt prompt;
        prompt.Answer(TOwnPromptResult::Yes); // yes, really cancel
        TScript script;
        script.fEula = false;
        QCOMPARE(RunOnce(script), 0);
        QVERIFY(!script.fMainWindow);
        QCOMPARE(prompt.Shown().size(), 2);
        QCOMPARE(prompt.LastText(), TKwStartup::EulaAbgelehntText());
        QVERIFY(prompt.LastText().endsWith(
            QStringLiteral("\r\n\r\nBei Fragen wenden Sie sich bitte an den Hersteller: "
                           "https://www.morvendo.invalid")));
        TKwStartup::DestroySingletons();
        TScript again;
        QCOMPARE(RunOnce(again), 0);
        QCOMPARE(again.iEulas, 1);
        QVERIFY(again.fMainWindow);
        TKwStartup::DestroySingletons();
    }

    void lockAtStartAsksAndNoEndsCleanly()
    {
        MORVENDO_NUR_DATEIEN("Sperre der ganzen Datei");
        TTestEnv env;
        MakeHome();
        TOtherWorkstation other(env.FilePath(QStringLiteral("Database/morvendo.abs")),
                                TKwInstallation::GetInstance().GetDatenbankPasswort());
        QVERIFY(other.Lock());
        {
            // "Nein": the program ends with a message, nothing escapes.
            TTestPrompt prompt;
            TScript script;
            QCOMPARE(RunOnce(script, true), 1);
            QVERIFY(!script.fMainWindow);
            QCOMPARE(prompt.Texts(), (QStringList{TOwnDbConnection::LockedQuestion(TOwnDbWriteKind::Edit),
                                                  TKwStartup::GesperrtText()}));
            QVERIFY(!TKwDBManager::GetInstance().IsInitialized());
            TKwStartup::DestroySingletons();
        }
        {
            // "Ja" once the other workstation is done: the start goes on.
            TTestPrompt prompt;
            prompt.AnswerWith([&other](const TTestPrompt::TEntry&) {
                other.Release();
                return TOwnPromptResult::Yes;
            });
            TScript script;
            QCOMPARE(RunOnce(script, true), 0);
            QVERIFY(script.fMainWindow);
            QCOMPARE(prompt.Texts(), QStringList{TOwnDbConnection::LockedQuestion(TOwnDbWriteKind::Edit)});
            TKwStartup::DestroySingletons();
        }
    }

    void lockedUpgradeStepIsReportedAndTheStartGoesOn()
    {
        MORVENDO_NUR_DATEIEN("Sperre der ganzen Datei");
        TTestEnv env;
        MakeHome();
        {
            // The administrator chose his password at an earlier start: this
            // start's login writes nothing before the agreement.
            TKwDBManager& manager = TKwDBManager::GetInstance();
            manager.Initialize();
            TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
            accessor.LoadAll();
            accessor.WaitForProfilBildThread();
            TKwBoPerson* admin = accessor.GetPersonListe().GetSystemAdmin();
            QVERIFY(admin);
            admin->SetPasswort(TKwPasswortHasher::Schnell().Hash(AdminPasswort()));
            manager.Save(admin, accessor.GetEinstellungen());
            TKwStartup::DestroySingletons();
        }
        const QString file = env.FilePath(QStringLiteral("Database/morvendo.abs"));
        {
            TOwnDbConnection db;
            db.Open(file, TKwInstallation::GetInstance().GetDatenbankPasswort(), false);
            db.Exec(QStringLiteral("ALTER TABLE AnhangMeta DROP COLUMN Sha256"));
        }
        // Another workstation writes: reading works, writing waits.
        TOtherWorkstation other(file, TKwInstallation::GetInstance().GetDatenbankPasswort());
        QVERIFY(other.Lock("IMMEDIATE"));
        TTestPrompt prompt;
        TScript script;
        QCOMPARE(RunOnce(script, true), 1);
        const QStringList texts = prompt.Texts();
        QVERIFY2(texts.size() == 4, qPrintable(texts.join(QLatin1Char('\n'))));
        QCOMPARE(texts[0], TOwnDbConnection::LockedQuestion(TOwnDbWriteKind::Edit));
        QVERIFY(texts[1].startsWith(
            QStringLiteral("Fehler bei der Datenbankanpassung (Klasse TKwDBTableAnhangMeta: ")));
        // The login and the agreement came; storing the agreement waited in vain.
        QCOMPARE(script.iEulas, 1);
        QCOMPARE(texts[2], TOwnDbConnection::LockedQuestion(TOwnDbWriteKind::Post));
        QCOMPARE(texts[3], TKwStartup::GesperrtText());
        TKwStartup::DestroySingletons();
    }

    void leftoverTemporaryFilesGoAtTheNextStart()
    {
        TTestEnv env;
        qputenv("TEMP", env.FilePath(QStringLiteral("tmp")).toLocal8Bit());
        qunsetenv("XDG_RUNTIME_DIR");
        const QString left = TKwHelper::GetApplTempPfad() + QStringLiteral("Bericht Anna.pdf");
        env.WriteFile(left.mid(env.Pfad().size()), "vertraulich");
        QVERIFY(QFile::exists(left));
        TScript script;
        script.fLogin = false;
        QCOMPARE(RunOnce(script), 0);
        QVERIFY(!QFile::exists(left));
        TKwStartup::DestroySingletons();
        qunsetenv("TEMP");
    }

    void singletonsAreFreedAndCanBeRecreated()
    {
        TTestEnv env;
        TKwDataAccessor::GetInstance().GetPersonListe().Add(new TKwBoPerson());
        TKwUserManager::GetInstance();
        TKwStartup::DestroySingletons();
        // A second shutdown is harmless, and new instances start empty.
        TKwStartup::DestroySingletons();
        QCOMPARE(TKwDataAccessor::GetInstance().GetPersonListe().Count(), 0);
        QCOMPARE(TKwUserManager::GetInstance().GetCurrentUserID(), 0);
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"

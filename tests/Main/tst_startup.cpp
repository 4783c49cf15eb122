#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwStartup.h"
#include "KwUserManager.h"
#include "OwnLogger.h"
#include "TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>

class TstStartup : public QObject
{
    Q_OBJECT

    static QString LogText(const TTestEnv& env)
    {
        QFile file(env.FilePath(QStringLiteral("Logs/morvendo.log")));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder.decode(file.readAll().mid(2));
    }

    // Runs the whole sequence and leaves the message loop as soon as it runs.
    static int RunOnce()
    {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        TKwStartup startup;
        return startup.Run();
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
        QCOMPARE(RunOnce(), 0);
        TKwStartup::DestroySingletons();
        QVERIFY(QFile::exists(env.FilePath(QStringLiteral("Database/morvendo.abs"))));
        // A second start creates nothing new.
        QCOMPARE(RunOnce(), 0);
        QCOMPARE(TKwDataAccessor::GetInstance().GetPersonListe().Count(), 1);
        QCOMPARE(TKwDataAccessor::GetInstance().GetNotizTitelListe().Count(), 58);
        TKwStartup::DestroySingletons();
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

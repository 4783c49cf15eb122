/*
 * Checks TOwnLogger end to end by logging through it and reading back Logs/morvendo.log inside the
 * TTestEnv each test creates. ReadLogBytes returns the raw bytes, so tests can check the UTF-16LE
 * byte order mark and the exact byte layout. ReadLogText drops those two mark bytes and decodes
 * the rest for text checks. Each test gets the logger through GetLogger, sets level and prefix
 * switches, logs, then inspects the file. DestroyLogger stands for the end of the process; the
 * test then calls GetLogger again and expects the next line appended to the same file.
 */
#include "OwnLogger.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

class TstOwnLogger : public QObject
{
    Q_OBJECT

    static QByteArray ReadLogBytes(const TTestEnv& env)
    {
        // A missing or unreadable log reads as an empty array, so tests about lines not written
        // compare against nothing instead of failing on open.
        QFile file(env.FilePath(QStringLiteral("Logs/morvendo.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString ReadLogText(const TTestEnv& env)
    {
        const QByteArray bytes = ReadLogBytes(env);
        // Fewer than two bytes cannot even hold the byte order mark, so there is no text to
        // decode.
        if (bytes.size() < 2)
            return QString();
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        // mid(2) skips the 0xFF 0xFE mark; the remaining bytes are two per UTF-16 unit, low byte
        // first.
        return decoder.decode(bytes.mid(2));
    }

private Q_SLOTS:
    void levelOffWritesNothingAndCreatesNoFolder()
    {
        TTestEnv env;
        TOwnLogger& logger = TOwnLogger::GetLogger(QStringLiteral("X"));
        // The logger starts at level off, so the error line below is dropped and no Logs folder
        // may appear.
        QCOMPARE(logger.GetLevel(), TOwnLogLevel::off);
        logger.Log(QStringLiteral("nichts"), TOwnLogLevel::error);
        QVERIFY(!QDir(env.FilePath(QStringLiteral("Logs"))).exists());
    }

    void firstLineCreatesFileWithExactFormat()
    {
        // The environment's time becomes the line's timestamp, which makes the exact bytes below
        // predictable.
        TTestEnv env(QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9)));
        // The level set through label A still applies to the call through label B, so both calls
        // act on the same logger state.
        TOwnLogger::GetLogger(QStringLiteral("A")).SetLevel(TOwnLogLevel::debug);
        // The label of the most recent GetLogger call wins.
        TOwnLogger::GetLogger(QStringLiteral("B")).Log(QStringLiteral("Anzahl"), 5, TOwnLogLevel::info);

        const QByteArray bytes = ReadLogBytes(env);
        QVERIFY(bytes.startsWith(QByteArray("\xFF\xFE", 2)));
        // Field order: timestamp, label, level, then the text with a colon and the value; tabs
        // separate the fields and CR LF ends the line.
        const QString expected = QStringLiteral("[05.01.2026 07:08:09]\t[B]\t[info]\tAnzahl:\t5\r\n");
        QByteArray expectedBytes("\xFF\xFE", 2);
        // Encodes each UTF-16 unit low byte first, e.g. '[' (0x005B) becomes 0x5B then 0x00, as
        // UTF-16LE stores it.
        for (QChar c : expected) {
            expectedBytes.append(static_cast<char>(c.unicode() & 0xFF));
            expectedBytes.append(static_cast<char>(c.unicode() >> 8));
        }
        QCOMPARE(bytes, expectedBytes);
    }

    void secondRunAppendsToTheSameFile()
    {
        TTestEnv env;
        TOwnLogger::GetLogger(QStringLiteral("L")).SetLevel(TOwnLogLevel::info);
        TOwnLogger::GetLogger(QStringLiteral("L")).Log(QStringLiteral("eins"), TOwnLogLevel::info);
        TOwnLogger::DestroyLogger(); // process end
        TOwnLogger::GetLogger(QStringLiteral("L")).SetLevel(TOwnLogLevel::info);
        TOwnLogger::GetLogger(QStringLiteral("L")).Log(QStringLiteral("zwei"), TOwnLogLevel::info);

        const QByteArray bytes = ReadLogBytes(env);
        // Exactly one mark: the second round of logging must append behind the first line, not
        // start the file over with a new mark.
        QCOMPARE(bytes.count(QByteArray("\xFF\xFE", 2)), 1);
        // SkipEmptyParts removes the empty piece after the final CR LF, leaving one entry per
        // logged line.
        const QStringList lines = ReadLogText(env).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(QStringLiteral("\teins")));
        QVERIFY(lines[1].endsWith(QStringLiteral("\tzwei")));
    }

    // The rows pin the order all, debug, info, error, off: a line is written when its level is at
    // or above the logger's, and level off writes nothing, not even error lines.
    void levelThreshold_data()
    {
        QTest::addColumn<int>("loggerLevel");
        QTest::addColumn<int>("lineLevel");
        QTest::addColumn<bool>("written");
        const int all = static_cast<int>(TOwnLogLevel::all);
        const int debug = static_cast<int>(TOwnLogLevel::debug);
        const int info = static_cast<int>(TOwnLogLevel::info);
        const int error = static_cast<int>(TOwnLogLevel::error);
        const int off = static_cast<int>(TOwnLogLevel::off);
        QTest::newRow("debug at debug") << debug << debug << true;
        QTest::newRow("debug at info") << info << debug << false;
        QTest::newRow("error at info") << info << error << true;
        QTest::newRow("info at error") << error << info << false;
        QTest::newRow("error at error") << error << error << true;
        QTest::newRow("debug at all") << all << debug << true;
        QTest::newRow("error at off") << off << error << false;
    }
    void levelThreshold()
    {
        QFETCH(int, loggerLevel);
        QFETCH(int, lineLevel);
        QFETCH(bool, written);
        TTestEnv env;
        TOwnLogger& logger = TOwnLogger::GetLogger(QStringLiteral("T"));
        logger.SetLevel(static_cast<TOwnLogLevel>(loggerLevel));
        logger.Log(QStringLiteral("zeile"), static_cast<TOwnLogLevel>(lineLevel));
        // With nothing written the file may be absent, which ReadLogText reads as empty, so
        // contains gives false.
        QCOMPARE(ReadLogText(env).contains(QStringLiteral("zeile")), written);
    }

    void overloads_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expectedEnd");
        // An empty list leaves nothing after the tab that follows the colon; a list puts one tab
        // between its items.
        QTest::newRow("empty array") << 0 << QStringLiteral("[debug]\tLeer:\t\r\n");
        QTest::newRow("array") << 1 << QStringLiteral("[debug]\tListe:\ta\tb\r\n");
        QTest::newRow("bool") << 2 << QStringLiteral("[debug]\tFlag:\tTrue\r\n");
        QTest::newRow("double") << 3 << QStringLiteral("[debug]\tWert:\t1.5\r\n");
        QTest::newRow("empty label") << 4 << QStringLiteral("[debug]\tnur Text\r\n");
        // A string literal converts to bool by a standard conversion, which C++ ranks above the
        // user-defined conversion to QString; this row makes sure the literal still lands as text.
        QTest::newRow("string literal is text, not bool") << 5 << QStringLiteral("[debug]\tL:\tText\r\n");
        QTest::newRow("date") << 6 << QStringLiteral("[debug]\tDatum:\t31.12.2999\r\n");
    }
    void overloads()
    {
        QFETCH(int, kind);
        QFETCH(QString, expectedEnd);
        TTestEnv env;
        TOwnLogger& logger = TOwnLogger::GetLogger(QStringLiteral("O"));
        logger.SetLevel(TOwnLogLevel::debug);
        switch (kind) {
        case 0:
            logger.Log(QStringLiteral("Leer"), QStringList(), TOwnLogLevel::debug);
            break;
        case 1:
            logger.Log(QStringLiteral("Liste"), QStringList{QStringLiteral("a"), QStringLiteral("b")},
                       TOwnLogLevel::debug);
            break;
        case 2:
            logger.Log(QStringLiteral("Flag"), true, TOwnLogLevel::debug);
            break;
        case 3:
            logger.Log(QStringLiteral("Wert"), 1.5, TOwnLogLevel::debug);
            break;
        case 4:
            // A null label drops the label, its colon and its tab, leaving just the text.
            logger.Log(QString(), QStringLiteral("nur Text"), TOwnLogLevel::debug);
            break;
        case 5:
            logger.Log(QStringLiteral("L"), "Text", TOwnLogLevel::debug);
            break;
        case 6:
            logger.LogDate(QStringLiteral("Datum"), 401768.0, TOwnLogLevel::debug);
            break;
        }
        // On a mismatch the message shows the whole log.
        QVERIFY2(ReadLogText(env).endsWith(expectedEnd), qPrintable(ReadLogText(env)));
    }

    void prefixesCanBeSwitchedOff()
    {
        TTestEnv env;
        TOwnLogger& logger = TOwnLogger::GetLogger(QString());
        logger.SetLevel(TOwnLogLevel::debug);
        logger.SetAddTimeStamp(false);
        logger.SetAddLevel(false);
        // With timestamp and level off, only the label prefix and the text remain.
        logger.Log(QStringLiteral("x"), TOwnLogLevel::debug);
        // An empty label still gives "[]".
        QCOMPARE(ReadLogText(env), QStringLiteral("[]\tx\r\n"));
        // Without the label prefix even the brackets go; the earlier line stays unchanged in the
        // file.
        logger.SetAddLoggerName(false);
        logger.Log(QStringLiteral("y"), TOwnLogLevel::debug);
        QCOMPARE(ReadLogText(env), QStringLiteral("[]\tx\r\ny\r\n"));
    }

    void unknownLevelLineIsDroppedSilently()
    {
        TTestEnv env;
        TOwnLogger& logger = TOwnLogger::GetLogger(QStringLiteral("U"));
        logger.SetLevel(TOwnLogLevel::debug);
        // A level value the test treats as unknown must neither write its line nor stop the next
        // one.
        logger.Log(QStringLiteral("seltsam"), static_cast<TOwnLogLevel>(500));
        logger.Log(QStringLiteral("normal"), TOwnLogLevel::info);
        const QString text = ReadLogText(env);
        QVERIFY(!text.contains(QStringLiteral("seltsam")));
        QVERIFY(text.contains(QStringLiteral("normal")));
    }

    void unwritableFolderNeverRaises()
    {
        TTestEnv env;
        // A file where the folder should be: the folder cannot be created.
        env.WriteFile(QStringLiteral("Logs"), "kein Ordner");
        TOwnLogger& logger = TOwnLogger::GetLogger(QStringLiteral("W"));
        logger.SetLevel(TOwnLogLevel::debug);
        // Log must return without an exception although the folder cannot be made; the line is
        // lost and the blocking file stays a file.
        logger.Log(QStringLiteral("geht verloren"), TOwnLogLevel::error);
        QVERIFY(QFileInfo(env.FilePath(QStringLiteral("Logs"))).isFile());
    }

    void clearLogFileStartsAfresh()
    {
        TTestEnv env;
        // An existing log holding a mark and the word alt in UTF-16LE, eight bytes in all.
        env.WriteFile(QStringLiteral("Logs/morvendo.log"), QByteArray("\xFF\xFE"
                                                                      "a\0l\0t\0",
                                                                      8));
        TOwnLogger& logger = TOwnLogger::GetLogger(QStringLiteral("C"));
        logger.SetLevel(TOwnLogLevel::debug);
        // With ClearLogFile set, the first write replaces the old content rather than appending,
        // so the file holds only the new line.
        logger.SetClearLogFile(true);
        // Timestamp off keeps the expected line independent of the clock.
        logger.SetAddTimeStamp(false);
        logger.Log(QStringLiteral("neu"), TOwnLogLevel::debug);
        QCOMPARE(ReadLogText(env), QStringLiteral("[C]\t[debug]\tneu\r\n"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TstOwnLogger)
#include "tst_ownlogger.moc"

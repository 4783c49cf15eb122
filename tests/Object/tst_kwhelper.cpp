/*
 * Tests the static helpers of TKwHelper and a few free resource functions. They cover folder and
 * file names taken from the configuration file and the environment, SHA-256 and password hashing,
 * installation settings, title lookups in the data accessor's lists, date-range ids, the mapping
 * of logger settings and resource texts. Most tests create a TTestEnv, which supplies the program
 * folder (Pfad), file paths under it and, in dateRanges, a fixed current time. TEnvVar changes one
 * environment variable for one scope so the temporary-folder lookup can be steered and the old
 * state comes back afterwards. Each data-driven test pairs a "_data" slot that fills the columns
 * with the slot of the same name that fetches them.
 */
#include "KwBoJournal.h"
#include "KwBoQuali.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "OwnAppPaths.h"
#include "OwnException.h"
#include "OwnLogger.h"
#include "OwnResource.h"
#include "TestEnv.h"

#include <QBuffer>
#include <QDir>
#include <QTest>

using namespace OwnDateTime;

namespace {
// Sets an environment variable for one scope and puts the old value back.
class TEnvVar
{
public:
    // m_had is set in the initialiser list before the body reads m_old, so the destructor can tell
    // an unset variable from an empty one. A null QByteArray unsets the variable, while an empty
    // but non-null one sets it to an empty value.
    TEnvVar(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Restores the earlier state: a variable that was not set before is unset again rather than
    // left empty. Nested objects are destroyed in reverse order, so inner scopes restore first.
    ~TEnvVar()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is stored, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};
} // namespace

class TstKwHelper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first three rows fall back to the "Database" folder under the program folder. The other
    // rows show that a missing trailing delimiter is added once and that a relative value is
    // resolved against the program folder.
    void databaseFolder_data()
    {
        QTest::addColumn<QByteArray>("ini");   // empty: no configuration file
        QTest::addColumn<QString>("expected"); // "@" stands for the program folder
        QTest::newRow("no file") << QByteArray() << QStringLiteral("@Database/");
        QTest::newRow("no section") << QByteArray("[Andere]\nDB=/x\n") << QStringLiteral("@Database/");
        QTest::newRow("no key") << QByteArray("[Pfad]\nAnders=/x\n") << QStringLiteral("@Database/");
        QTest::newRow("without delimiter")
            << QByteArray("[Pfad]\nDB=/srv/daten\n") << QStringLiteral("/srv/daten/");
        QTest::newRow("with delimiter")
            << QByteArray("[Pfad]\nDB=/srv/daten/\n") << QStringLiteral("/srv/daten/");
        QTest::newRow("relative") << QByteArray("[Pfad]\nDB=Daten\n") << QStringLiteral("@Daten/");
    }
    void databaseFolder()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expected);
        TTestEnv env;
        // With no configuration file written, GetDBPfad cannot find a [Pfad] section and must use
        // the fallback.
        if (!ini.isEmpty())
            env.WriteFile(QStringLiteral("config/morvendo.ini"), ini);
        // "@Daten/" becomes the program folder followed by "Daten/". The program folder is
        // concatenated directly, so it already ends in a separator.
        expected.replace(QLatin1Char('@'), env.Pfad());
        QCOMPARE(TKwHelper::GetDBPfad(), expected);
        // The database file name is the folder plus a fixed name, which works only because the
        // folder always ends with '/'.
        QCOMPARE(TKwHelper::GetDBFileName(), expected + QStringLiteral("morvendo.abs"));
        // Only read, never created here.
        QVERIFY(!QDir(env.FilePath(QStringLiteral("Database"))).exists());
    }

    // Every folder is the program folder plus a subfolder with a trailing slash. The attachment
    // database name embeds the number 3, and the boolean decides whether the extension is added.
    void folderAndFileNames()
    {
        TTestEnv env;
        QCOMPARE(TKwHelper::GetApplName(), QStringLiteral("morvendo"));
        QCOMPARE(TKwHelper::GetConfigFileName(), env.Pfad() + QStringLiteral("config/morvendo.ini"));
        QCOMPARE(TKwHelper::GetUpdatePfad(), env.Pfad() + QStringLiteral("WebUpdateFiles/"));
        QCOMPARE(TKwHelper::GetSupportPfad(), env.Pfad() + QStringLiteral("Support/"));
        QCOMPARE(TKwHelper::GetDatabaseAnhangNameSpez(3, true), QStringLiteral("morvendo_anhang3.abs"));
        QCOMPARE(TKwHelper::GetDatabaseAnhangNameSpez(3, false), QStringLiteral("morvendo_anhang3"));
    }

    // Checks three sources for the temporary folder. XDG_RUNTIME_DIR gives "<dir>/appname/".
    // Without it, TEMP gives "<dir>/appname-<user id>/", and once TEMP is unset, TMPDIR is used
    // the same way. In each case the folder must end up readable, writable and searchable by its
    // owner only.
    void temporaryFolder()
    {
        TTestEnv env;
        // Opened attachments lie there decrypted: a folder of the user's own.
        const QString user = QString::number(TOwnAppPaths::GetUserId());
        // Compares against the exact flag set. Owner and User flags both describe the current
        // user, so any group or other bit makes the comparison fail.
        auto privat = [](const QString& pfad) {
            return QFileInfo(pfad).permissions() ==
                   (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                    QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        };
        {
            TEnvVar runtime("XDG_RUNTIME_DIR", env.FilePath(QStringLiteral("run")).toLocal8Bit());
            // The runtime folder must exist before the call; only the subfolder below it is
            // expected from GetApplTempPfad.
            QDir().mkpath(env.FilePath(QStringLiteral("run")));
            const QString pfad = TKwHelper::GetApplTempPfad();
            QCOMPARE(pfad, env.FilePath(QStringLiteral("run/morvendo/")));
            QVERIFY(privat(pfad));
        }
        // Stays unset until the function ends, so the later blocks cannot fall back to the runtime
        // folder.
        TEnvVar runtime("XDG_RUNTIME_DIR", QByteArray());
        {
            TEnvVar temp("TEMP", env.FilePath(QStringLiteral("tmp")).toLocal8Bit());
            // A folder somebody left open is closed again.
            QDir().mkpath(env.FilePath(QStringLiteral("tmp/morvendo-") + user));
            // The folder is given read and search rights for others beforehand, so the following
            // check proves that GetApplTempPfad takes them away again.
            QFile::setPermissions(env.FilePath(QStringLiteral("tmp/morvendo-") + user),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadOther | QFileDevice::ExeOther);
            const QString pfad = TKwHelper::GetApplTempPfad();
            QCOMPARE(pfad, env.FilePath(QStringLiteral("tmp/morvendo-%1/").arg(user)));
            QVERIFY(privat(pfad));
            // A link planted in its place is refused, not followed.
            QDir().rmdir(pfad);
            QDir().mkpath(env.FilePath(QStringLiteral("elsewhere")));
            QVERIFY(QFile::link(env.FilePath(QStringLiteral("elsewhere")), pfad.chopped(1)));
            // The lookup must throw instead of returning a path that leads into the linked folder.
            QVERIFY_THROWS_EXCEPTION(EOwnException, TKwHelper::GetApplTempPfad());
        }
        {
            TEnvVar temp("TEMP", QByteArray());
            TEnvVar tmpdir("TMPDIR", env.FilePath(QStringLiteral("other")).toLocal8Bit());
            // TMPDIR is used only here, after TEMP has been unset, and gets the same user-id
            // suffix.
            QCOMPARE(TKwHelper::GetApplTempPfad(),
                     env.FilePath(QStringLiteral("other/morvendo-%1/").arg(user)));
        }
        TEnvVar unset("MORVENDO_GIBT_ES_NICHT", QByteArray());
        // For an unset variable the result is the root folder "/", not an empty string.
        QCOMPARE(TKwHelper::GetEnvironmentPfad(QStringLiteral("MORVENDO_GIBT_ES_NICHT")),
                 QStringLiteral("/"));
    }

    // Digests are lowercase hex of the UTF-8 bytes. The null QString row hashes zero bytes.
    void sha256_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("abc") << QStringLiteral("abc")
                             << QStringLiteral(
                                    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        QTest::newRow("empty") << QString()
                               << QStringLiteral(
                                      "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        // UTF-8 bytes, not Latin-1: "ä" is C3 A4.
        QTest::newRow("umlaut") << QStringLiteral("ä")
                                << QStringLiteral(
                                       "33e6d73fee82904c8d7afb78de1154d1e8dc2a0edb08120e63df5b9385c2d9cc");
    }
    void sha256()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(TKwHelper::GetHashSHA256(text), digest);
    }

    // The password hash is SHA-256 of the password with the salt appended as text. The first check
    // uses the built-in salt because no configuration file exists yet.
    void passwordHashUsesConfiguredSalt()
    {
        TTestEnv env;
        QCOMPARE(TKwHelper::GetPasswortHash(QStringLiteral("geheim")),
                 TKwHelper::GetHashSHA256(QStringLiteral("geheimmvd58tq3")));
        // Reload is called after the file is written so that the next hash uses the salt from
        // [Installation].
        env.WriteFile(QStringLiteral("config/morvendo.ini"), "[Installation]\nPasswortSalt=anders\n");
        TKwInstallation::Reload();
        QCOMPARE(TKwHelper::GetPasswortHash(QStringLiteral("geheim")),
                 TKwHelper::GetHashSHA256(QStringLiteral("geheimanders")));
    }

    // Without a configuration file the built-in defaults apply. A written [Installation] section
    // replaces single values, and a quoted value containing '%' and ';' comes back without quotes
    // and unchanged.
    void installationDefaultsAndOverrides()
    {
        TTestEnv env;
        // The reference is kept across Reload, and its getters return the new values afterwards,
        // so Reload updates this same instance.
        TKwInstallation& inst = TKwInstallation::GetInstance();
        QCOMPARE(inst.GetDatenbankPasswort(), QStringLiteral("Kx9rtBnEu3w"));
        QCOMPARE(inst.GetFtpPasswort(), QStringLiteral("63%hRt9p"));
        QCOMPARE(inst.GetPasswortSalt(), QStringLiteral("mvd58tq3"));
        env.WriteFile(QStringLiteral("config/morvendo.ini"),
                      "[Installation]\nDatenbankPasswort=neuesPasswort\nFtpPasswort=\"a%b;c\"\n");
        TKwInstallation::Reload();
        QCOMPARE(inst.GetDatenbankPasswort(), QStringLiteral("neuesPasswort"));
        QCOMPARE(inst.GetFtpPasswort(), QStringLiteral("a%b;c"));
        // The masked form must not reveal even the first three letters of the password.
        QVERIFY(!TKwInstallation::Masked(inst.GetDatenbankPasswort()).contains(QStringLiteral("neu")));
    }

    // The short title keeps the first four characters: "Gesundheit" becomes "Gesu", while "Ess" is
    // shorter and stays whole. An id that is not in the list gives an empty string.
    void typeAndTemplateTitles()
    {
        TTestEnv env;
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        // Adds the new object to the note-title list of the accessor singleton, which is the list
        // the lookups below search.
        auto addTitel = [&](qint32 id, const QString& titel) {
            auto* t = new TKwBoNotizTitel();
            t->SetID(id);
            t->SetTitel(titel);
            acc.GetNotizTitelListe().Add(t);
        };
        addTitel(1, QStringLiteral("Gesundheit"));
        addTitel(2, QStringLiteral("Ess"));
        const TKwBoNotizTitelListe& titel = acc.GetNotizTitelListe();
        QCOMPARE(TKwHelper::GetNotizTypTitel(titel, 1), QStringLiteral("Gesundheit"));
        QCOMPARE(TKwHelper::GetNotizTypTitelKurz(titel, 1), QStringLiteral("Gesu"));
        QCOMPARE(TKwHelper::GetNotizTypTitelKurz(titel, 2), QStringLiteral("Ess"));
        QCOMPARE(TKwHelper::GetNotizTypTitel(titel, 99), QString());

        // Journal and quali templates are looked up in their own lists,
        // even with the same id.
        auto* jv = new TKwBoJournalVorlage();
        jv->SetID(5);
        jv->SetTitel(QStringLiteral("Journalvorlage"));
        acc.GetJournalVorlageListe().Add(jv);
        auto* qv = new TKwBoQualiVorlage();
        qv->SetID(5);
        qv->SetTitel(QStringLiteral("Qualivorlage"));
        acc.GetQualiVorlageListe().Add(qv);
        TKwBoJournal journal;
        journal.SetVorlageID(5);
        TKwBoQuali quali;
        quali.SetVorlageID(5);
        // GetVorlageTitel chooses the list by the object's type. That is why two templates with
        // the same id 5 give different titles for a journal and a quali.
        auto vorlage = [&](const TKwBoNotizBasic* ob) {
            return TKwHelper::GetVorlageTitel(ob, acc.GetJournalVorlageListe(), acc.GetQualiVorlageListe());
        };
        QCOMPARE(vorlage(&journal), QStringLiteral("Journalvorlage"));
        QCOMPARE(vorlage(&quali), QStringLiteral("Qualivorlage"));
        // Id 6 exists in neither list, so the result is empty.
        quali.SetVorlageID(6);
        QCOMPARE(vorlage(&quali), QString());
    }

    void relationshipKindsAndStaffFunctions()
    {
        const QStringList expected{QStringLiteral("nicht definiert"),
                                   QStringLiteral("Klient/Klient"),
                                   QStringLiteral("Mitarbeiter/Klient"),
                                   QStringLiteral("Klient/Mitarbeiter"),
                                   QStringLiteral("Klient"),
                                   QStringLiteral("Klient/gegen Dritte")};
        // The index into the list is the kind number, so kinds 0 to 5 are checked in turn and 6,
        // one past the end, must give an empty string.
        for (int kind = 0; kind < expected.size(); ++kind)
            QCOMPARE(TKwHelper::GetBeziehungTypAsString(kind), expected[kind]);
        QCOMPARE(TKwHelper::GetBeziehungTypAsString(6), QString());
        // The list order is checked as well as its content.
        QCOMPARE(TKwHelper::GetFunktionAllMitarbeiter(), (QList<qint32>{2, 3, 5, 6, 8, 9, 10, 11}));
    }

    // Each id selects a period relative to "today". Whole periods start at midnight and end at
    // 23:59:59.999, while ids 1, 6, 7 and 10 end at midnight of today. Weeks run Monday to Sunday,
    // so on a Sunday the week starts six days back and on a Monday it starts that day. Id 6 goes
    // six months back and clamps to the last day of a shorter month; id 7 goes one year back, and
    // from a leap day that gives the 28th. Id 10 gives the same period as id 7.
    void dateRanges_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("id");
        QTest::addColumn<QDateTime>("von");
        QTest::addColumn<QDateTime>("bis");
        const QTime midnight(0, 0);
        const QTime eod(23, 59, 59, 999);
        auto dt = [](int y, int m, int d, QTime t) { return QDateTime(QDate(y, m, d), t); };
        // 2026-03-15 is a Sunday, 2026-03-16 a Monday.
        QTest::newRow("1 today") << QDate(2026, 3, 15) << 1 << dt(2026, 3, 15, midnight)
                                 << dt(2026, 3, 15, midnight);
        QTest::newRow("2 week on Sunday")
            << QDate(2026, 3, 15) << 2 << dt(2026, 3, 9, midnight) << dt(2026, 3, 15, eod);
        QTest::newRow("2 week on Monday")
            << QDate(2026, 3, 16) << 2 << dt(2026, 3, 16, midnight) << dt(2026, 3, 22, eod);
        QTest::newRow("3 last week") << QDate(2026, 3, 16) << 3 << dt(2026, 3, 9, midnight)
                                     << dt(2026, 3, 15, eod);
        QTest::newRow("3 over new year")
            << QDate(2026, 1, 2) << 3 << dt(2025, 12, 22, midnight) << dt(2025, 12, 28, eod);
        QTest::newRow("4 February") << QDate(2026, 2, 10) << 4 << dt(2026, 2, 1, midnight)
                                    << dt(2026, 2, 28, eod);
        QTest::newRow("4 December") << QDate(2026, 12, 31) << 4 << dt(2026, 12, 1, midnight)
                                    << dt(2026, 12, 31, eod);
        QTest::newRow("5 in January")
            << QDate(2026, 1, 15) << 5 << dt(2025, 12, 1, midnight) << dt(2025, 12, 31, eod);
        QTest::newRow("5 leap February")
            << QDate(2024, 3, 31) << 5 << dt(2024, 2, 1, midnight) << dt(2024, 2, 29, eod);
        QTest::newRow("6 clamps to 30 Sep")
            << QDate(2026, 3, 31) << 6 << dt(2025, 9, 30, midnight) << dt(2026, 3, 31, midnight);
        QTest::newRow("6 clamps to February")
            << QDate(2026, 8, 31) << 6 << dt(2026, 2, 28, midnight) << dt(2026, 8, 31, midnight);
        QTest::newRow("7 from leap day")
            << QDate(2024, 2, 29) << 7 << dt(2023, 2, 28, midnight) << dt(2024, 2, 29, midnight);
        QTest::newRow("10 like 7") << QDate(2026, 3, 15) << 10 << dt(2025, 3, 15, midnight)
                                   << dt(2026, 3, 15, midnight);
        QTest::newRow("8 this year") << QDate(2026, 6, 1) << 8 << dt(2026, 1, 1, midnight)
                                     << dt(2026, 12, 31, eod);
        QTest::newRow("9 last year") << QDate(2026, 1, 1) << 9 << dt(2025, 1, 1, midnight)
                                     << dt(2025, 12, 31, eod);
    }
    void dateRanges()
    {
        QFETCH(QDate, today);
        QFETCH(int, id);
        QFETCH(QDateTime, von);
        QFETCH(QDateTime, bis);
        // The current time is fixed at 14:00 on the row's date. Midnight in every expected start
        // shows that the time of day is dropped.
        TTestEnv env(QDateTime(today, QTime(14, 0)));
        // TDateTime holds a number, and ToDateTime turns it into a QDateTime for the comparison.
        TDateTime dtVon = 0;
        TDateTime dtBis = 0;
        TKwHelper::ConvertDatumIdsToVonBis(id, dtVon, dtBis);
        QCOMPARE(ToDateTime(dtVon), von);
        QCOMPARE(ToDateTime(dtBis), bis);
    }

    void unknownDateRangeLeavesDates()
    {
        // 0 and 11 lie just outside the ids with a period, and -1 is negative; none of them may
        // change either argument.
        for (int id : {0, 11, -1}) {
            // The fractional starting values make any write, even one of 0, visible.
            TDateTime dtVon = 123.5;
            TDateTime dtBis = 456.25;
            TKwHelper::ConvertDatumIdsToVonBis(id, dtVon, dtBis);
            QCOMPARE(dtVon, 123.5);
            QCOMPARE(dtBis, 456.25);
        }
    }

    void loggerConfig_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("level");
        // Settings 1 to 4 map in order to off, error, info and debug.
        QTest::newRow("1 off") << 1 << static_cast<int>(TOwnLogLevel::off);
        QTest::newRow("2 error") << 2 << static_cast<int>(TOwnLogLevel::error);
        QTest::newRow("3 info") << 3 << static_cast<int>(TOwnLogLevel::info);
        QTest::newRow("4 debug") << 4 << static_cast<int>(TOwnLogLevel::debug);
    }
    void loggerConfig()
    {
        QFETCH(int, setting);
        QFETCH(int, level);
        TTestEnv env;
        TKwBoEinstellungen settings;
        settings.SetLoggerLevel(setting);
        TKwHelper::SetLoggerConfig(settings);
        // GetLogger(QString()) returns the logger that SetLoggerConfig is expected to configure.
        QCOMPARE(static_cast<int>(TOwnLogger::GetLogger(QString()).GetLevel()), level);
    }

    void unknownLoggerSettingSwitchesLoggingOff()
    {
        // Nothing stored may stop the program from starting.
        TTestEnv env;
        for (int value : {0, 5, -3}) {
            // The level is set to info first, so reading off afterwards proves that
            // SetLoggerConfig changed it.
            TOwnLogger::GetLogger(QString()).SetLevel(TOwnLogLevel::info);
            TKwBoEinstellungen settings;
            settings.SetLoggerLevel(value);
            TKwHelper::SetLoggerConfig(settings);
            QCOMPARE(TOwnLogger::GetLogger(QString()).GetLevel(), TOwnLogLevel::off);
        }
    }

    // Id 150 has no text and returns an empty string. It is also the base id for the fill below.
    void stringResources()
    {
        QCOMPARE(LoadResourceText(104), QStringLiteral("Klient"));
        QCOMPARE(LoadResourceText(121), QStringLiteral("männlich"));
        QCOMPARE(LoadResourceText(201), QStringLiteral("50 GB"));
        QCOMPARE(LoadResourceText(150), QString());

        QStringList texts{QStringLiteral("alt")};
        // 150 + 3 is missing: skipped, or the end of the filling.
        FillStringsFromResource(texts, 150, {4, 3, 5}, true);
        QCOMPARE(texts, (QStringList{QStringLiteral("aktuellen Monat"), QStringLiteral("letzten Monat")}));
        FillStringsFromResource(texts, 150, {4, 3, 5}, false);
        QCOMPARE(texts, QStringList{QStringLiteral("aktuellen Monat")});
    }

    // CopyResourceToStream writes at the stream's current position, so the earlier "vorher" bytes
    // stay in front of the resource's bytes.
    void customResources()
    {
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        stream.write("vorher");
        CopyResourceToStream(11, QStringLiteral("TXT"), stream);
        QCOMPARE(stream.data(), QByteArray("vorher") + LoadCustomResource(11, QStringLiteral("TXT")));
        // An unknown id throws EOwnException rather than returning empty data.
        QVERIFY_THROWS_EXCEPTION(EOwnException, LoadCustomResource(99, QStringLiteral("TXT")));

        // Resource 12 of type "IMG" must decode as a PNG of 400 by 400 pixels.
        QImage avatar = QImage::fromData(LoadCustomResource(12, QStringLiteral("IMG")), "PNG");
        QCOMPARE(avatar.size(), QSize(400, 400));
    }

    // Every character of "chars" is removed wherever it occurs. With ". " both dots and spaces go,
    // and an empty set leaves the text unchanged.
    void removeChars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chars");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QStringLiteral(".") << QString();
        QTest::newRow("several") << QStringLiteral("756.1234.5678.97") << QStringLiteral(". ")
                                 << QStringLiteral("7561234567897");
        QTest::newRow("none given") << QStringLiteral("abc") << QString() << QStringLiteral("abc");
    }
    void removeChars()
    {
        QFETCH(QString, text);
        QFETCH(QString, chars);
        QFETCH(QString, expected);
        QCOMPARE(RemoveChars(text, chars), expected);
    }
};

// QTEST_GUILESS_MAIN starts the tests with a QCoreApplication, so nothing here needs a GUI
// application.
QTEST_GUILESS_MAIN(TstKwHelper)
#include "tst_kwhelper.moc"

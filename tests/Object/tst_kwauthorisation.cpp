/*
 * Checks the role-based permission queries of TKwAuthorisation by logging in a person with a
 * chosen list of function IDs and comparing each query with an expected answer. The rights test
 * turns a small table of function lists and 16-character strings into one data row per function
 * list and operation. The editJournal tests create a journal entry and then move the fixed clock
 * forward by a given age, to probe the time window for editing. Each test body creates a TTestEnv
 * first and only then calls LoginWith.
 */
#include "KwAuthorisation.h"
#include "KwBoJournal.h"
#include "KwBoPerson.h"
#include "KwUserManager.h"
#include "OwnClock.h"
#include "TestEnv.h"

#include <QTest>

namespace {
// kUserID is the ID of the logged-in person; journal entries whose author is kOtherID count as
// someone else's.
constexpr qint32 kUserID = 7;
constexpr qint32 kOtherID = 8;

// Makes a person with ID kUserID and exactly the given functions the current user; an empty list
// logs in a person with no function at all.
void LoginWith(const QList<qint32>& arFunktionen)
{
    TKwBoPerson person;
    person.SetID(kUserID);
    person.SetFunktionen(arFunktionen);
    TKwUserManager::GetInstance().SetCurrentUser(&person);
}

// Pairs a row label with a parameterless static permission query, so rights() can call any query
// through its index in kOperations.
struct TOperation
{
    const char* sName;
    bool (*fnAllowed)();
};

// The column order of the expectation strings below.
const TOperation kOperations[] = {
    {"CreatePerson", &TKwAuthorisation::AllowedToCreatePerson},
    {"EditPerson", &TKwAuthorisation::AllowedToEditPerson},
    {"DeletePerson", &TKwAuthorisation::AllowedToDeletePerson},
    {"CreateJournal", &TKwAuthorisation::AllowedToCreateJournal},
    {"DeleteJournal", &TKwAuthorisation::AllowedToDeleteJournal},
    {"UseQuali", &TKwAuthorisation::AllowedToUseQuali},
    {"DeleteQuali", &TKwAuthorisation::AllowedToDeleteQuali},
    {"NotizTitelVerwaltung", &TKwAuthorisation::AllowedToUseNotizTitelVerwaltung},
    {"JournalVorlage", &TKwAuthorisation::AllowedToModifyJournalVorlange},
    {"Einstufung", &TKwAuthorisation::AllowedToModifyEinstufung},
    {"Wohngruppe", &TKwAuthorisation::AllowedToModifyWohngruppe},
    {"Gruppe", &TKwAuthorisation::AllowedToModifyGruppe},
    {"ExportOnline", &TKwAuthorisation::AllowedToExportDatenZuOnlineModul},
    {"Einstellungen", &TKwAuthorisation::AllowedToModifyEinstellungen},
    {"DbRepair", &TKwAuthorisation::AllowedToRepairDb},
    {"Uebertragen", &TKwAuthorisation::AllowedToUebertragenDb},
};
// Taken from the table itself, so adding an operation changes the count that every expectation
// string is checked against.
constexpr int kOperationCount = static_cast<int>(std::size(kOperations));
} // namespace

class TstKwAuthorisation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Builds one row per function list and operation, named for example "{4,2} CreatePerson". For
    // the list {2} and operation index 2 (DeletePerson), the third character of "1101010111110000"
    // is '0', so that row expects a refusal.
    void rights_data()
    {
        QTest::addColumn<QList<qint32>>("funktionen");
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("allowed");

        // One character per operation in the order of kOperations.
        const QList<QPair<QList<qint32>, const char*>> sets{
            {{1}, "1111111111111111"},
            {{2}, "1101010111110000"},
            {{3}, "0001000000000000"},
            {{11}, "1101000111110000"},
            {{4}, "0000000000000000"},
            {{5}, "0000000000000000"},
            {{6}, "0000000000000000"},
            {{7}, "0000000000000000"},
            {{8}, "0000000000000000"},
            {{9}, "0000000000000000"},
            {{10}, "0000000000000000"},
            {{}, "0000000000000000"},
            // A right held through a later function of the list counts too.
            {{4, 2}, "1101010111110000"},
            {{3, 11}, "1101000111110000"},
            {{10, 9, 8, 7, 6, 5, 4, 3}, "0001000000000000"},
        };
        for (const auto& [funktionen, expected] : sets) {
            // Fails the data function if any string is longer or shorter than the operation table,
            // so a column cannot silently shift.
            QCOMPARE(int(qstrlen(expected)), kOperationCount);
            QStringList ids;
            for (qint32 id : funktionen)
                ids << QString::number(id);
            for (int op = 0; op < kOperationCount; ++op) {
                const QString row = QStringLiteral("{%1} %2").arg(ids.join(QLatin1Char(',')),
                                                                  QLatin1String(kOperations[op].sName));
                // '1' means allowed; any other character means refused.
                QTest::newRow(row.toUtf8().constData()) << funktionen << op << (expected[op] == '1');
            }
        }
    }
    void rights()
    {
        QFETCH(QList<qint32>, funktionen);
        QFETCH(int, operation);
        QFETCH(bool, allowed);
        TTestEnv env;
        LoginWith(funktionen);
        // Calls the query that the row's index selects and compares it with the expected
        // character.
        QCOMPARE(kOperations[operation].fnAllowed(), allowed);
    }

    // ageMsecs is how far the clock is moved past the entry's creation time before the check.
    void editJournal_data()
    {
        QTest::addColumn<QList<qint32>>("funktionen");
        QTest::addColumn<qint64>("ageMsecs"); // time since the entry was created
        QTest::addColumn<bool>("ownEntry");
        QTest::addColumn<bool>("allowed");
        const qint64 hour = 3600 * 1000;
        const qint64 day = 24 * hour;
        QTest::newRow("Mitarbeiter own just now") << QList<qint32>{3} << qint64(0) << true << true;
        QTest::newRow("Mitarbeiter own 23 h") << QList<qint32>{3} << 23 * hour << true << true;
        QTest::newRow("Mitarbeiter own 25 h") << QList<qint32>{3} << 25 * hour << true << false;
        QTest::newRow("Mitarbeiter other 1 h") << QList<qint32>{3} << hour << false << false;
        // The window is a little over one day: 1.00001 days is 24 h + 0.864 s.
        QTest::newRow("exactly 24 h") << QList<qint32>{3} << day << true << true;
        QTest::newRow("24 h + 0.5 s") << QList<qint32>{3} << day + 500 << true << true;
        // 24 h + 1 s is past the window's end at 24 h + 0.864 s, so the row expects a refusal,
        // while 24 h + 0.5 s still falls inside it.
        QTest::newRow("24 h + 1 s") << QList<qint32>{3} << day + 1000 << true << false;
        QTest::newRow("Leitung own 23 h") << QList<qint32>{2} << 23 * hour << true << true;
        QTest::newRow("Leitung own 25 h") << QList<qint32>{2} << 25 * hour << true << false;
        QTest::newRow("Leitung other 1 h") << QList<qint32>{2} << hour << false << false;
        QTest::newRow("Personen Admin own 23 h") << QList<qint32>{11} << 23 * hour << true << true;
        QTest::newRow("Personen Admin own 25 h") << QList<qint32>{11} << 25 * hour << true << false;
        // Function 1 may edit another person's entry of any age; 3653 days is about ten years.
        QTest::newRow("Admin other 10 years") << QList<qint32>{1} << 3653 * day << false << true;
        QTest::newRow("Admin own 25 h") << QList<qint32>{1} << 25 * hour << true << true;
        // Functions 4 and 9, and an empty list, may not edit even their own entry made just now.
        QTest::newRow("Klient own just now") << QList<qint32>{4} << qint64(0) << true << false;
        QTest::newRow("Therapeut own 1 h") << QList<qint32>{9} << hour << true << false;
        QTest::newRow("no function own just now") << QList<qint32>{} << qint64(0) << true << false;
    }
    void editJournal()
    {
        QFETCH(QList<qint32>, funktionen);
        QFETCH(qint64, ageMsecs);
        QFETCH(bool, ownEntry);
        QFETCH(bool, allowed);
        TTestEnv env;
        LoginWith(funktionen);
        TKwBoJournal journal;
        // The creation date is read from the clock before the clock is fixed forward; in the other
        // order the entry would be zero milliseconds old.
        journal.SetCreateDatum(TOwnClock::NowDt());
        journal.SetErfasserID(ownEntry ? kUserID : kOtherID);
        TOwnClock::SetFixed(TOwnClock::Now().addMSecs(ageMsecs));
        QCOMPARE(TKwAuthorisation::AllowedToEditJournal(&journal), allowed);
    }

    // With no journal entry at all, function 3 is refused and function 1 is allowed; the second
    // login replaces the first within the same environment.
    void editJournalWithoutNote()
    {
        TTestEnv env;
        LoginWith({3});
        QVERIFY(!TKwAuthorisation::AllowedToEditJournal(nullptr));
        LoginWith({1});
        QVERIFY(TKwAuthorisation::AllowedToEditJournal(nullptr));
    }
};

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TstKwAuthorisation)
#include "tst_kwauthorisation.moc"

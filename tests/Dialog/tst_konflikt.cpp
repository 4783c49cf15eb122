// Two workstations on one home: a save or delete of a row that the other
// workstation saved since it was loaded changes nothing, says so, and the
// user keeps what they typed.
#include "DlgBasis.h"
#include "KwBearbeiten.h"
#include "KwBoJournal.h"
#include "KwInstallation.h"
#include "OwnDb.h"
#include "OwnException.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include <QProcess>
#include <QTest>

namespace {

// The other workstation: its own connection to the same home.
void Anderswo(const QString& sSql, qint32 iID)
{
    TOwnDbConnection db;
    TTestEnv::OpenHome(db);
    TOwnDbStatement stmt(db, sSql);
    stmt.Bind(1, iID);
    stmt.Execute();
}

QString Gespeichert(const char* szSpalte, qint32 iID)
{
    TOwnDbConnection db;
    TTestEnv::OpenHome(db);
    TOwnDbStatement stmt(db,
                         QStringLiteral("SELECT %1 FROM Journal WHERE ID=?1").arg(QLatin1String(szSpalte)));
    stmt.Bind(1, iID);
    return stmt.Step() ? stmt.Text(0) : QString();
}

const char* kGeaendert = "UPDATE Journal SET Titel='Von B', ModifyDatum=ModifyDatum+0.001 WHERE ID=?1";
const char* kGeloescht = "UPDATE Journal SET DbStatus=3, ModifyDatum=ModifyDatum+0.001 WHERE ID=?1";

} // namespace

class TstKonflikt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveOverAnotherWorkstationsChangeIsRefused_data()
    {
        QTest::addColumn<QString>("anderswo");
        QTest::addColumn<bool>("loeschen");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("geändert, bearbeiten") << kGeaendert << false
                                              << "The record you are trying to edit has been modified by "
                                                 "another user. The table will now be refreshed";
        QTest::newRow("gelöscht, bearbeiten") << kGeloescht << false
                                              << "The record you are trying to edit has been deleted by "
                                                 "another user The table will now be refreshed";
        QTest::newRow("geändert, löschen")
            << kGeaendert << true
            << "The record you are trying to delete has been modified by another user. The table will now be "
               "refreshed. If you want to delete this record, try again.";
        QTest::newRow("gelöscht, löschen") << kGeloescht << true
                                           << "The record you are trying to delete has been deleted by "
                                              "another user The table will now be refreshed";
    }

    void saveOverAnotherWorkstationsChangeIsRefused()
    {
        QFETCH(QString, anderswo);
        QFETCH(bool, loeschen);
        QFETCH(QString, meldung);
        TTestHome home;
        TKwBoJournal* journal = TTestHome::AddJournal({}, TOwnClock::TodayDt(), QStringLiteral("Von A"));
        Anderswo(anderswo, journal->GetID());
        const QString vorher =
            Gespeichert("Titel", journal->GetID()) + Gespeichert("DbStatus", journal->GetID());
        try {
            if (loeschen)
                TKwDataAccessor::Loeschen(journal, [journal] { TTestHome::Accessor().Save(journal); });
            else {
                journal->SetTitel(QStringLiteral("Meins"));
                TTestHome::Accessor().Save(journal);
            }
            QFAIL("kein Konflikt gemeldet");
        } catch (const EOwnKonflikt& e) {
            QCOMPARE(e.Message(), meldung);
            QCOMPARE(e.IsGeloescht(), anderswo == QLatin1String(kGeloescht));
        }
        // Nothing of the other workstation's save was overwritten, and the
        // object still counts as stored.
        QCOMPARE(Gespeichert("Titel", journal->GetID()) + Gespeichert("DbStatus", journal->GetID()), vorher);
        QCOMPARE(journal->GetDbStatus(), TOwnBoBasic::kDbStatusGespeichert);
        QVERIFY(EOwnKonflikt::AktualisierenAngefordert());
    }

    // The edit dialog comes back with the user's text; the second OK, after
    // the message, stores it.
    void theUserKeepsWhatTheyTyped()
    {
        TTestHome home;
        TTestPrompt prompt;
        TKwBoJournal* journal = TTestHome::AddJournal({}, TOwnClock::TodayDt(), QStringLiteral("Von A"));
        Anderswo(QString::fromLatin1(kGeaendert), journal->GetID());
        QList<QString> gezeigt;
        const int ergebnis = KwBearbeitenUndSpeichern<TKwBoJournal>(
            *journal,
            [&](bool fUngespeichert) {
                gezeigt.append(journal->GetTitel() + (fUngespeichert ? QStringLiteral("*") : QString()));
                journal->SetTitel(QStringLiteral("Meins"));
                return int(mrOk);
            },
            [&] { TTestHome::Accessor().Save(journal); }, QStringLiteral("Das Journal"));
        QCOMPARE(ergebnis, int(mrOk));
        QCOMPARE(gezeigt, QList<QString>({QStringLiteral("Von A"), QStringLiteral("Meins*")}));
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.Shown().first().eKind, TOwnPromptKind::Warning);
        QCOMPARE(Gespeichert("Titel", journal->GetID()), QStringLiteral("Meins"));
    }

    // Saving what this workstation saved itself never counts as a conflict,
    // with children and over a reload.
    void ownSavesAreNoConflict()
    {
        TTestHome home;
        TKwBoPerson* kind = TTestHome::AddPerson(QStringLiteral("Lena"), QStringLiteral("Kind"), {kwfKlient});
        TKwBoJournal* journal = TTestHome::AddJournal({kind}, TOwnClock::TodayDt(), QStringLiteral("Eins"));
        for (const char* titel : {"Zwei", "Drei"}) {
            journal->SetTitel(QLatin1String(titel));
            TTestHome::Accessor().Save(journal);
        }
        kind->SetStrasse(QStringLiteral("Weg 1"));
        TTestHome::Accessor().Save(kind);
        const qint32 id = journal->GetID();
        // Loading again frees the objects: only the id goes on.
        TTestHome::Accessor().ClearAll();
        TTestHome::Accessor().LoadAll();
        TKwBoJournal* geladen = TTestHome::Accessor().GetJournalListe().GetObjectWithNr(id);
        QVERIFY(geladen);
        geladen->SetTitel(QStringLiteral("Vier"));
        TTestHome::Accessor().Save(geladen);
        TTestHome::Accessor().Loeschen(geladen);
        QCOMPARE(Gespeichert("DbStatus", id), QStringLiteral("3"));
    }

    // Two running programs on one home, each with its own connection and
    // objects: the second save over the other program's change is refused
    // and leaves its row as that program stored it.
    void twoProgramsEditingOneEntry_data()
    {
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("geändert")
            << QStringLiteral("aendern") << QStringLiteral("Von B 2")
            << "The record you are trying to edit has been modified by another user. The "
               "table will now be refreshed";
        QTest::newRow("gelöscht") << QStringLiteral("loeschen") << QStringLiteral("Von A 3")
                                  << "The record you are trying to edit has been deleted by another user The "
                                     "table will now be refreshed";
    }
    void twoProgramsEditingOneEntry()
    {
        QFETCH(QString, aktion);
        QFETCH(QString, gespeichert);
        QFETCH(QString, meldung);
        TTestHome home;
        TKwBoJournal* journal = TTestHome::AddJournal({}, TOwnClock::TodayDt(), QStringLiteral("Von A"));
        QProcess b;
        b.setProcessChannelMode(QProcess::MergedChannels);
        b.start(QStringLiteral(MORVENDO_ANDERERPLATZ),
                {home.Pfad(), QString::number(TOwnClock::Now().toMSecsSinceEpoch() + 60000),
                 QString::number(journal->GetID()), aktion});
        QVERIFY(b.waitForFinished(60000));
        const QString ausgabe = QString::fromUtf8(b.readAll());
        QVERIFY2(b.exitCode() == 0 && ausgabe.contains(QStringLiteral("GESPEICHERT")), qPrintable(ausgabe));
        journal->SetTitel(QStringLiteral("Meins"));
        try {
            TTestHome::Accessor().Save(journal);
            QFAIL("kein Konflikt gemeldet");
        } catch (const EOwnKonflikt& e) {
            QCOMPARE(e.Message(), meldung);
        }
        QCOMPARE(Gespeichert("Titel", journal->GetID()) + QLatin1Char(' ') +
                     Gespeichert("DbStatus", journal->GetID()),
                 gespeichert);
    }
};

QTEST_MAIN(TstKonflikt)
#include "tst_konflikt.moc"

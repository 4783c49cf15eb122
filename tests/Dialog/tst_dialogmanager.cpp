// The dialog manager: saving entries, the automatic quali, OK-and-new, and
// the rescue of the journal text when saving fails.
#include "DlgBasis.h"
#include "KwDialogManager.h"
#include "KwNotifier.h"
#include "OwnClock.h"
#include "OwnException.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

class TstDialogManager : public QObject
{
    Q_OBJECT

    // A manager whose journal editor fills the entry like a user would and
    // answers with the scripted results.
    static TKwDialogManager ScriptJournal(QList<int> arResults, qint32 iBeziehungTyp, int* iCalls)
    {
        // The result list is captured by value and the lambda is mutable, so each call takes the
        // next scripted result; iCalls is a pointer so the test reads the count after the manager
        // is built.
        return TKwDialogManager([arResults, iBeziehungTyp, iCalls](TKwBoJournal& j, bool) mutable {
            ++*iCalls;
            // Only a new entry is filled in, so an entry shown again keeps what the earlier call
            // typed.
            if (j.GetDbStatus() == TOwnBoBasic::kDbStatusNeu) {
                j.SetTitel(QStringLiteral("Streit beim Znacht"));
                j.SetNotiz(QStringLiteral("Text, der nicht verloren gehen darf."));
                j.SetBeziehungTyp(iBeziehungTyp);
            }
            // Once the script is used up every further call answers mrCancel, which ends any
            // OK-and-new sequence.
            return arResults.isEmpty() ? int(mrCancel) : arResults.takeFirst();
        });
    }

private Q_SLOTS:
    // A person with only the client function may not create an entry: the editor is never called
    // and nothing is stored.
    void createJournalNeedsTheRight()
    {
        TTestHome home;
        TKwBoPerson* kind = TTestHome::AddPerson(QStringLiteral("Kim"), QStringLiteral("Kind"), {kwfKlient});
        TTestHome::LoginAs(kind);
        int calls = 0;
        ScriptJournal({mrOk}, kwbtKlient, &calls).CreateJournal();
        QCOMPARE(calls, 0);
        QCOMPARE(TTestHome::Accessor().GetJournalListe().Count(), 0);
    }

    // Cancel on the first dialog: the editor runs once and the list stays empty.
    void cancelStoresNothing()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        int calls = 0;
        ScriptJournal({mrCancel}, kwbtKlient, &calls).CreateJournal();
        QCOMPARE(calls, 1);
        QCOMPARE(TTestHome::Accessor().GetJournalListe().Count(), 0);
    }

    // A staff member saving a staff-to-client entry with one linked child and rating 2 gets a
    // quali filed automatically, once per save.
    void staffChildIncidentFilesAQualiEachSave()
    {
        TTestHome home;
        TKwBoPerson* ma =
            TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"), {kwfMitarbeiter});
        TKwBoPerson* kind = TTestHome::AddPerson(QStringLiteral("Kim"), QStringLiteral("Kind"), {kwfKlient});
        TTestHome::LoginAs(ma);
        QSignalSpy journal(&TKwNotifier::GetInstance(), &TKwNotifier::JournalGespeichert);
        QSignalSpy quali(&TKwNotifier::GetInstance(), &TKwNotifier::QualiGespeichert);
        int calls = 0;
        TKwDialogManager manager([&](TKwBoJournal& j, bool) {
            ++calls;
            j.SetTitel(QStringLiteral("Streit beim Znacht"));
            j.SetNotiz(QStringLiteral("Er warf den Teller."));
            j.SetBeziehungTyp(kwbtMitarbeiterKlient);
            j.SetEinstufungID(2);
            // The child link is added only when the list is empty, so the second save below does
            // not link the child twice.
            if (j.GetJournalKindListe().IsEmpty()) {
                auto* link = new TKwBoJournalKind;
                link->SetKindID(kind->GetID());
                j.GetJournalKindListe().Add(link);
            }
            return int(mrOk);
        });
        manager.CreateJournal();
        QCOMPARE(journal.count(), 1);
        QCOMPARE(quali.count(), 1);
        const TKwBoQualiListe& qualis = TTestHome::Accessor().GetQualiListe();
        QCOMPARE(qualis.Count(), 1);
        const TKwBoQuali* q = qualis.GetQuali(0);
        QCOMPARE(q->GetMitarbeiterID(), ma->GetID());
        QCOMPARE(q->GetErfasserID(), ma->GetID());
        QCOMPARE(q->GetEinstufungID(), 2);
        // The quali has no title and type 0; the journal's type and title appear only inside the
        // generated note.
        QCOMPARE(q->GetTitel(), QString());
        QCOMPARE(q->GetTyp(), 0);
        QCOMPARE(
            q->GetNotiz(),
            QStringLiteral(
                "***Automatisch erzeugte Quali*********************\r\n"
                "Ein Mitarbeiter meldete folgendes Ereignis. Die Daten aus dem Journal sind wie folgt:\r\n"
                "  Involvierte Kinder:Kind Kim\r\n"
                "  Journaltyp: %1\r\n"
                "  Journaltitel: Streit beim Znacht\r\n"
                "**********************************************\r\n"
                "Er warf den Teller.")
                .arg(TKwHelper::GetNotizTypTitel(
                    TTestHome::Accessor().GetNotizTitelListe(),
                    TTestHome::Accessor().GetJournalListe().GetJournal(0)->GetTyp())));
        // An ID above 0 shows the quali was written to the database, not only added in memory.
        QVERIFY(q->GetID() > 0);
        // saving the same entry again files one more
        manager.EditJournal(TTestHome::Accessor().GetJournalListe().GetJournal(0));
        // The edit files a second quali while the journal count stays 1: the same entry is saved
        // again, not copied.
        QCOMPARE(qualis.Count(), 2);
        QCOMPARE(TTestHome::Accessor().GetJournalListe().Count(), 1);
    }

    // OK-and-new saves the first entry and opens a second, distinct one; its Cancel stores nothing
    // more.
    void okAndNewOpensAnEmptyEntry()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        QList<TKwBoJournal*> seen;
        QStringList titlesShown;
        QList<int> results = {mrOkNeu, mrCancel};
        TKwDialogManager manager([&](TKwBoJournal& j, bool) -> int {
            seen.append(&j);
            titlesShown.append(j.GetTitel());
            if (seen.size() == 1)
                j.SetTitel(QStringLiteral("Erster"));
            return results.takeFirst();
        });
        manager.CreateJournal();
        QCOMPARE(seen.size(), 2);
        // Both dialogs saw an empty title, so the second entry takes nothing over from the first.
        QCOMPARE(titlesShown, QStringList({QString(), QString()}));
        QVERIFY(seen.at(0) != seen.at(1));
        QCOMPARE(TTestHome::Accessor().GetJournalListe().Count(), 1);
        QCOMPARE(TTestHome::Accessor().GetJournalListe().GetJournal(0)->GetTitel(), QStringLiteral("Erster"));
    }

    void failedSaveOpensTheEntryAgain()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TTestPrompt prompt;
        // Cleared first so the clipboard check below can only pass by what the failed save put
        // there.
        QGuiApplication::clipboard()->clear();
        // The first OK: the journal row is written, then the disk fails. The
        // dialog comes back with what was typed; the second OK stores it.
        QList<QString> seenText;
        QList<bool> seenFlag;
        QList<int> results = {mrOk, mrOk};
        TKwDialogManager manager([&](TKwBoJournal& j, bool fUngespeichert) -> int {
            seenText.append(j.GetNotiz());
            seenFlag.append(fUngespeichert);
            if (j.GetNotiz().isEmpty())
                j.SetNotiz(QStringLiteral("Text, der nicht verloren gehen darf."));
            // SetFailAfter(1) on the first call lets one statement through, the journal row, and
            // fails the next; the second call sets -1 so the second OK can store.
            if (seenText.size() == 1)
                TKwDBManager::GetInstance().GetConnection().SetFailAfter(1);
            else
                TKwDBManager::GetInstance().GetConnection().SetFailAfter(-1);
            return results.takeFirst();
        });
        manager.CreateJournal();
        QCOMPARE(seenText,
                 (QList<QString>{QString(), QStringLiteral("Text, der nicht verloren gehen darf.")}));
        // The flag is false on the first showing and true when the dialog comes back after the
        // failure.
        QCOMPARE(seenFlag, (QList<bool>{false, true}));
        // Exactly one prompt: the message about the failed save.
        QCOMPARE(prompt.Shown().size(), 1);
        QVERIFY2(prompt.LastText().startsWith(QStringLiteral("Das Journal konnte nicht gespeichert werden:")),
                 qPrintable(prompt.LastText()));
        QVERIFY(prompt.LastText().contains(QStringLiteral("Ihre Eingaben gehen nicht verloren")));
        // the text is on the clipboard as well
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Text, der nicht verloren gehen darf."));
        // Still one entry after a reload from the database: the second save did not add a row
        // beside the one written on the first attempt.
        QCOMPARE(TTestHome::Accessor().GetJournalListe().Count(), 1);
        TTestHome::Accessor().ClearAll();
        TTestHome::Accessor().LoadAll();
        QCOMPARE(TTestHome::Accessor().GetJournalListe().Count(), 1);
        QCOMPARE(TTestHome::Accessor().GetJournalListe().GetJournal(0)->GetNotiz(),
                 QStringLiteral("Text, der nicht verloren gehen darf."));
    }

    // Editing a stored entry whose first save fails at once (SetFailAfter(0)): the dialog comes
    // back with "Neu", then Cancel gives up.
    void givingUpAfterAFailedSaveKeepsTheStoredEntry()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TTestPrompt prompt;
        TKwBoPerson* kind = TTestHome::AddPerson(QStringLiteral("Kim"), QStringLiteral("Kind"), {kwfKlient});
        TKwBoJournal* journal = TTestHome::AddJournal({kind}, TOwnClock::TodayDt(), QStringLiteral("Alt"));
        QList<int> results = {mrOk, mrCancel};
        QStringList titles;
        TKwDialogManager manager([&](TKwBoJournal& j, bool) -> int {
            titles.append(j.GetTitel());
            if (titles.size() == 1) {
                j.SetTitel(QStringLiteral("Neu"));
                TKwDBManager::GetInstance().GetConnection().SetFailAfter(0);
            } else {
                TKwDBManager::GetInstance().GetConnection().SetFailAfter(-1);
            }
            return results.takeFirst();
        });
        manager.EditJournal(journal);
        // shown again with the new title
        QCOMPARE(titles, (QStringList{QStringLiteral("Alt"), QStringLiteral("Neu")}));
        // cancelled: memory shows what is stored
        QCOMPARE(journal->GetTitel(), QStringLiteral("Alt"));
        // The restore keeps the child link that came with the stored entry.
        QCOMPARE(journal->GetJournalKindListe().Count(), 1);
    }

    // The quali editor is the second constructor argument, the journal editor left empty;
    // OK-and-new then OK store two qualis and signal twice.
    void qualiOkAndNew()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        QSignalSpy quali(&TKwNotifier::GetInstance(), &TKwNotifier::QualiGespeichert);
        QList<int> results = {mrOkNeu, mrOk};
        TKwDialogManager manager({}, [&](TKwBoQuali& q, bool) {
            q.SetTitel(QStringLiteral("Gespräch"));
            return results.takeFirst();
        });
        manager.CreateQuali();
        QCOMPARE(TTestHome::Accessor().GetQualiListe().Count(), 2);
        QCOMPARE(quali.count(), 2);
    }
};

// QTEST_MAIN supplies main and runs each private slot as a test function.
QTEST_MAIN(TstDialogManager)
#include "tst_dialogmanager.moc"

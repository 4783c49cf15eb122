/*
 * Tests journal entries, qualification entries, their child links, ratings and note titles, with
 * TTestEnv fixing the clock where dates matter. Helpers in the anonymous namespace build heap
 * objects with only the fields a test needs and hand them to the lists through Add. Child names
 * are looked up in the person list of the TKwDataAccessor singleton, which AddPerson fills. The
 * default tests set the current user on the TKwUserManager singleton before building an entry,
 * because a new entry reads its author from it. Each data-driven slot has a _data method of the
 * same name that supplies its rows.
 */
#include "KwBoEinstufung.h"
#include "KwBoJournal.h"
#include "KwBoNotizTitel.h"
#include "KwBoQuali.h"
#include "KwDataAccessor.h"
#include "KwUserManager.h"
#include "TestEnv.h"

#include <QTest>

using namespace OwnDateTime;

namespace {
// Builds a child link with the status given; a test marks a deleted link by passing
// TOwnBoBasic::kDbStatusGeloescht.
TKwBoJournalKind* NeuerLink(qint32 iKindID, qint32 iWohngruppeID = 1, qint32 iStatus = 2)
{
    auto* link = new TKwBoJournalKind();
    link->SetKindID(iKindID);
    link->SetWohngruppeID(iWohngruppeID);
    link->SetDbStatus(iStatus);
    return link;
}

// Registers a person with function 4 in the person list of the TKwDataAccessor singleton, where
// childNames resolves child IDs to names.
void AddPerson(qint32 iID, const QString& sName, const QString& sVorname)
{
    auto* person = new TKwBoPerson();
    person->SetID(iID);
    person->SetName(sName);
    person->SetVorname(sVorname);
    person->SetFunktionen({4});
    TKwDataAccessor::GetInstance().GetPersonListe().Add(person);
}

TKwBoJournal* NeuesJournal(qint32 iErfasserID, TDateTime dtErfassung, qint32 iStatus = 2)
{
    auto* journal = new TKwBoJournal();
    journal->SetErfasserID(iErfasserID);
    journal->SetErfassungsDatum(dtErfassung);
    journal->SetDbStatus(iStatus);
    return journal;
}

// Builds a note title for an owner; the owner ID is what GetNotizTitelWithOwnerID filters on.
TKwBoNotizTitel* NeuerTitel(qint32 iID, const QString& sTitel, qint32 iOwnerID, qint32 iStatus = 2)
{
    auto* titel = new TKwBoNotizTitel();
    titel->SetID(iID);
    titel->SetTitel(sTitel);
    titel->SetTitelOwnerID(iOwnerID);
    titel->SetDbStatus(iStatus);
    return titel;
}

// The status is always given explicitly, because ratings counts entries by status.
TKwBoEinstufung* NeueEinstufung(qint32 iID, qint32 iWert, qint32 iStatus)
{
    auto* einstufung = new TKwBoEinstufung();
    einstufung->SetID(iID);
    einstufung->SetEinstufungsWert(iWert);
    einstufung->SetDbStatus(iStatus);
    return einstufung;
}
} // namespace

class TstKwBoNotiz : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newEntryDefaults()
    {
        // The clock stands at 10:30 on 2026-03-15, so the stamps can be compared exactly: the
        // recording and note dates keep only the day, while the creation stamp also keeps the time
        // of day.
        TTestEnv env(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        TKwBoPerson user;
        user.SetID(42);
        // A new entry takes its author from the current user, so the user must be set before any
        // entry below is built.
        TKwUserManager::GetInstance().SetCurrentUser(&user);

        TKwBoJournal journal;
        QCOMPARE(journal.GetErfassungsDatum(), EncodeDate(2026, 3, 15));
        QCOMPARE(journal.GetNotizDatum(), EncodeDate(2026, 3, 15));
        QCOMPARE(journal.GetErfasserID(), 42);
        QCOMPARE(journal.GetAlleKinder(), false);
        QCOMPARE(journal.GetBeziehungTyp(), 0);
        QCOMPARE(journal.GetCreateDatum(), EncodeDateTime(2026, 3, 15, 10, 30, 0));
        // A new, unsaved entry reports status 1 and ID 0.
        QCOMPARE(journal.GetDbStatus(), 1);
        QCOMPARE(journal.GetID(), 0);
        QCOMPARE(journal.GetVorlageID(), 0);
        QCOMPARE(journal.GetTyp(), 0);
        QCOMPARE(journal.GetEinstufungID(), 0);
        QCOMPARE(journal.GetEinstufungsWert(), 0);
        QVERIFY(journal.GetJournalKindListe().IsEmpty());
        QVERIFY(journal.GetAnhangListe().IsEmpty());

        // Qualification entries get the same author and note-date defaults, while the staff member
        // stays 0.
        TKwBoQuali quali;
        QCOMPARE(quali.GetErfasserID(), 42);
        QCOMPARE(quali.GetNotizDatum(), EncodeDate(2026, 3, 15));
        QCOMPARE(quali.GetMitarbeiterID(), 0);

        // Templates are stamped with their creation too; the plain base is not.
        TKwBoJournalVorlage vorlage;
        QCOMPARE(vorlage.GetCreateDatum(), EncodeDateTime(2026, 3, 15, 10, 30, 0));
        TKwBoNotizTitel titel;
        QCOMPARE(titel.GetCreateDatum(), 0.0);
    }

    void newEntryWithoutLoginHasNoAuthor()
    {
        // A fresh environment has no logged-in user, so the author falls back to 0.
        TTestEnv env;
        TKwBoJournal journal;
        QCOMPARE(journal.GetErfasserID(), 0);
    }

    void childNames_data()
    {
        QTest::addColumn<bool>("alleKinder");
        QTest::addColumn<QList<qint32>>("kinder"); // negative: a deleted link of that child
        QTest::addColumn<QString>("expected");
        // With alleKinder set, the fixed text wins even when links exist, and also when there are
        // none.
        QTest::newRow("all children whatever the links")
            << true << QList<qint32>{10, 11} << QStringLiteral("Alle Klienten");
        QTest::newRow("all children without links")
            << true << QList<qint32>{} << QStringLiteral("Alle Klienten");
        // Names come out as "Name Vorname", joined by ", " in link order: child 11 before child 10
        // gives Bert first.
        QTest::newRow("link order") << false << QList<qint32>{11, 10}
                                    << QStringLiteral("Beispiel Bert, Muster Anna");
        // ID 99 has no person, so it is dropped without leaving an empty slot between the commas.
        QTest::newRow("unknown child skipped")
            << false << QList<qint32>{10, 99, 11} << QStringLiteral("Muster Anna, Beispiel Bert");
        QTest::newRow("deleted link skipped")
            << false << QList<qint32>{-10, 11} << QStringLiteral("Beispiel Bert");
        // When nothing resolves, the result is an empty string, not the fixed text.
        QTest::newRow("only unknown") << false << QList<qint32>{99} << QString();
        QTest::newRow("no links") << false << QList<qint32>{} << QString();
    }
    void childNames()
    {
        QFETCH(bool, alleKinder);
        QFETCH(QList<qint32>, kinder);
        QFETCH(QString, expected);
        TTestEnv env;
        AddPerson(10, QStringLiteral("Muster"), QStringLiteral("Anna"));
        AddPerson(11, QStringLiteral("Beispiel"), QStringLiteral("Bert"));
        TKwBoJournalKindListe links;
        // qAbs restores the child ID and the sign picks the status: -10 gives a deleted link of
        // child 10.
        for (qint32 kind : kinder)
            links.Add(NeuerLink(qAbs(kind), 1, kind < 0 ? TOwnBoBasic::kDbStatusGeloescht : 2));
        QCOMPARE(links.GetAllKinderFullName(TKwDataAccessor::GetInstance().GetPersonListe(), alleKinder),
                 expected);
    }

    void removedChildKeepsResidentialGroup()
    {
        TKwBoJournalKindListe links;
        links.Add(NeuerLink(10, 1));
        links.Add(NeuerLink(11, 2));
        links.Add(NeuerLink(12, 1));
        // The entry dialog marks every link deleted, then revives the chosen ones.
        links.SetAllJournalKindAsDbStatusDelete();
        for (const TKwBoJournalKind* link : links)
            QCOMPARE(link->GetDbStatus(), TOwnBoBasic::kDbStatusGeloescht);
        // The links are revived in reverse order, yet GetAllKinderId below yields 10, 12, so it
        // follows link order.
        links.GetObjectWithKindID(12)->SetDbStatus(2);
        links.GetObjectWithKindID(10)->SetDbStatus(2);

        // The list starts with a stale 5, which GetAllKinderId replaces rather than appends to.
        TOwnIntList kinder{5};
        links.GetAllKinderId(kinder);
        QCOMPARE(kinder.Items(), (QList<qint32>{10, 12}));
        // Group 2 belongs only to the deleted link of child 11, yet it still counts as set, so
        // IsWohngruppeSet also looks at deleted links.
        QVERIFY(links.IsWohngruppeSet(2));
        QVERIFY(links.IsWohngruppeSet(1));
        QVERIFY(!links.IsWohngruppeSet(3));
    }

    void linkOfChildIsLastMatch()
    {
        TKwBoJournalKindListe links;
        links.Add(NeuerLink(10));
        TKwBoJournalKind* spaet = NeuerLink(10, 1, TOwnBoBasic::kDbStatusGeloescht);
        links.Add(spaet);
        TKwBoJournalKind* anderes = NeuerLink(11);
        links.Add(anderes);
        // Child 10 has two links, and the later, deleted one is returned: the lookup takes the
        // last match whatever its status.
        QCOMPARE(links.GetObjectWithKindID(10), spaet);
        QCOMPARE(links.GetObjectWithKindID(11), anderes);
        // An unknown child yields nullptr.
        QCOMPARE(links.GetObjectWithKindID(99), nullptr);
    }

    void ratings()
    {
        TKwBoEinstufungListe liste;
        liste.Add(NeueEinstufung(1, -3, 2));
        liste.Add(NeueEinstufung(2, 4, 2));
        liste.Add(NeueEinstufung(3, 1, TOwnBoBasic::kDbStatusGeloescht));
        liste.Add(NeueEinstufung(4, 2, 1)); // just added, not yet saved
        // Only the two ratings with status 2 count; the deleted one and the unsaved one with
        // status 1 are left out.
        QCOMPARE(liste.GetAnzahlAktive(), 2);
        QCOMPARE(liste.GetEinstufunswertFromID(1), -3);
        QCOMPARE(liste.GetEinstufunswertFromID(2), 4);
        // ID 0 and an unknown ID both give 0, the same as a stored rating of value 0.
        QCOMPARE(liste.GetEinstufunswertFromID(0), 0);
        QCOMPARE(liste.GetEinstufunswertFromID(99), 0);
    }

    void journalCountOfAuthor_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("anzahl");
        // Trace for a start of 1 March: the entries of 1, 10 and 15 March count, giving 3, and the
        // deleted 10 March entry is among them, so deleted entries are not filtered out.
        QTest::newRow("start included, today included") << QDate(2026, 3, 1) << 3;
        QTest::newRow("start today") << QDate(2026, 3, 15) << 1;
        // The only entry on 16 March lies after the fixed today, so a start there gives 0.
        QTest::newRow("start tomorrow") << QDate(2026, 3, 16) << 0;
        // From 2000 on, the 28 February entry joins and the count is 4; the 16 March entry never
        // counts because it lies after today.
        QTest::newRow("long ago") << QDate(2000, 1, 1) << 4;
    }
    void journalCountOfAuthor()
    {
        QFETCH(QDate, start);
        QFETCH(int, anzahl);
        TTestEnv env(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        TKwBoJournalListe liste;
        liste.Add(NeuesJournal(7, EncodeDate(2026, 3, 1)));
        liste.Add(NeuesJournal(7, EncodeDate(2026, 3, 15)));
        liste.Add(NeuesJournal(7, EncodeDate(2026, 2, 28)));
        liste.Add(NeuesJournal(7, EncodeDate(2026, 3, 16))); // recorded tomorrow
        liste.Add(NeuesJournal(7, EncodeDate(2026, 3, 10), TOwnBoBasic::kDbStatusGeloescht));
        // Author 8 never counts toward author 7.
        liste.Add(NeuesJournal(8, EncodeDate(2026, 3, 10)));
        QCOMPARE(liste.GetAnzahlJournalFromErfasser(7, FromDate(start)), anzahl);
    }

    void journalCloneLeavesLinksAndAttachments()
    {
        TTestEnv env;
        TKwBoJournal quelle;
        quelle.SetID(5);
        quelle.SetDbStatus(2);
        quelle.SetCreateDatum(45000.25);
        quelle.SetModifyDatum(45002.75);
        quelle.SetModifyUser(9);
        quelle.SetTitel(QStringLiteral("Ausflug"));
        quelle.SetNotiz(QStringLiteral("Zeile 1\r\nZeile 2"));
        quelle.SetTyp(3);
        quelle.SetEinstufungID(4);
        quelle.SetEinstufungsWert(-2);
        quelle.SetErfasserID(8);
        quelle.SetErfassungsDatum(EncodeDate(2026, 3, 10));
        quelle.SetNotizDatum(EncodeDate(2026, 3, 9));
        quelle.SetVorlageID(6);
        quelle.SetAlleKinder(true);
        quelle.SetBeziehungTyp(kwbtMitarbeiterKlient);
        quelle.GetJournalKindListe().Add(NeuerLink(10));
        quelle.GetJournalKindListe().Add(NeuerLink(11));
        quelle.GetAnhangListe().Add(new TKwBoAnhangMeta());

        TKwBoJournal ziel;
        // The target already holds a link of its own, which must survive Clone.
        TKwBoJournalKind* eigenerLink = NeuerLink(20);
        ziel.GetJournalKindListe().Add(eigenerLink);

        // Clone copies each scalar field checked below but leaves both lists of the target alone:
        // the two source links are not added and the source attachment is not copied.
        quelle.Clone(&ziel);
        QCOMPARE(ziel.GetID(), 5);
        QCOMPARE(ziel.GetDbStatus(), 2);
        QCOMPARE(ziel.GetCreateDatum(), 45000.25);
        QCOMPARE(ziel.GetModifyDatum(), 45002.75);
        QCOMPARE(ziel.GetModifyUser(), 9);
        QCOMPARE(ziel.GetTitel(), QStringLiteral("Ausflug"));
        QCOMPARE(ziel.GetNotiz(), QStringLiteral("Zeile 1\r\nZeile 2"));
        QCOMPARE(ziel.GetTyp(), 3);
        QCOMPARE(ziel.GetEinstufungID(), 4);
        QCOMPARE(ziel.GetEinstufungsWert(), -2);
        QCOMPARE(ziel.GetErfasserID(), 8);
        QCOMPARE(ziel.GetErfassungsDatum(), EncodeDate(2026, 3, 10));
        QCOMPARE(ziel.GetNotizDatum(), EncodeDate(2026, 3, 9));
        QCOMPARE(ziel.GetVorlageID(), 6);
        QCOMPARE(ziel.GetAlleKinder(), true);
        // kwbtMitarbeiterKlient reads back as 2.
        QCOMPARE(ziel.GetBeziehungTyp(), 2);

        QCOMPARE(ziel.GetJournalKindListe().Count(), 1);
        QCOMPARE(ziel.GetJournalKindListe().GetJournalKind(0), eigenerLink);
        QVERIFY(ziel.GetAnhangListe().IsEmpty());
    }

    void qualiCloneCopiesStaffMember()
    {
        TTestEnv env;
        TKwBoQuali quelle;
        quelle.SetMitarbeiterID(12);
        quelle.SetTitel(QStringLiteral("Vorfall"));
        quelle.SetErfasserID(3);
        TKwBoQuali ziel;
        // The staff member ID is copied along with the title and the author.
        quelle.Clone(&ziel);
        QCOMPARE(ziel.GetMitarbeiterID(), 12);
        QCOMPARE(ziel.GetTitel(), QStringLiteral("Vorfall"));
        QCOMPARE(ziel.GetErfasserID(), 3);
    }

    void typeAndTitleList()
    {
        TKwBoNotizTitelListe liste;
        liste.Add(NeuerTitel(1, QStringLiteral("Alltag"), 0));
        liste.Add(NeuerTitel(2, QStringLiteral("Schule"), 0, TOwnBoBasic::kDbStatusGeloescht));
        liste.Add(NeuerTitel(3, QStringLiteral("Einkauf"), 1));
        // A second title with ID 3 is added on purpose: lookup by ID returns the first one, while
        // the owner list keeps both.
        liste.Add(NeuerTitel(3, QStringLiteral("Zweiter mit Id 3"), 1));
        liste.Add(NeuerTitel(4, QStringLiteral("Arzt"), 1, TOwnBoBasic::kDbStatusGeloescht));
        TKwBoNotizTitel* qualiTyp = NeuerTitel(5, QStringLiteral("Gespräch"), 0);
        // Marks the title as a qualification type; owner 0 still lists it next to the journal
        // type.
        qualiTyp->SetTyp(kwnaQuali);
        liste.Add(qualiTyp);

        QCOMPARE(liste.GetNotizTitelFromID(3), QStringLiteral("Einkauf"));
        // Lookup by ID ignores the status, so the deleted title 2 is still found.
        QCOMPARE(liste.GetNotizTitelFromID(2), QStringLiteral("Schule"));
        QCOMPARE(liste.GetNotizTitelFromID(99), QString());

        // The list starts with a stale entry, which shows that GetNotizTitelWithOwnerID replaces
        // the contents.
        TOwnTextIdListe titel{{QStringLiteral("alt"), 77}};
        liste.GetNotizTitelWithOwnerID(1, titel);
        // Owner 1 yields its non-deleted titles in list order; the deleted title 4 is missing.
        QCOMPARE(titel,
                 (TOwnTextIdListe{{QStringLiteral("Einkauf"), 3}, {QStringLiteral("Zweiter mit Id 3"), 3}}));
        // Owner 0: the types of both note kinds.
        liste.GetNotizTitelWithOwnerID(0, titel);
        QCOMPARE(titel, (TOwnTextIdListe{{QStringLiteral("Alltag"), 1}, {QStringLiteral("Gespräch"), 5}}));
        liste.GetNotizTitelWithOwnerID(42, titel);
        // An owner with no titles leaves the list empty, not unchanged.
        QVERIFY(titel.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstKwBoNotiz)
#include "tst_kwbo_notiz.moc"

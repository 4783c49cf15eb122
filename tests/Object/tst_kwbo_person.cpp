/*
 * Tests persons and the code around them: names and functions, visibility by exit date and status,
 * person-list queries, cloning, the current-user singleton, background loading of profile
 * pictures, the database text of function lists, password rules, lockout times, password hashing
 * and one-time passwords. Tests that depend on today run inside a TTestEnv with a fixed or default
 * clock. The picture tests drive TKwThreadProfilBildLoad in three steps. AuftraegeFor takes jobs
 * from a person list, the thread runs them through a loader callback, and ApplyTo then writes the
 * results into a list and returns log messages.
 */
#include "KwAnmeldung.h"
#include "KwBoPerson.h"
#include "KwHelper.h"
#include "KwPasswort.h"
#include "KwThreadProfilBildLoad.h"
#include "KwUserManager.h"
#include "OwnClock.h"
#include "OwnException.h"
#include "TestEnv.h"

#include <QBuffer>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSet>
#include <QTest>

#include <memory>

using namespace OwnDateTime;

namespace {
// Builds a person with status kDbStatusGespeichert and the given functions; callers change the
// status or exit date afterwards where a case needs it.
TKwBoPerson* NeuePerson(qint32 iID, const QString& sName, const QString& sVorname,
                        const QList<qint32>& arFunktionen)
{
    auto* person = new TKwBoPerson();
    person->SetID(iID);
    person->SetDbStatus(TOwnBoBasic::kDbStatusGespeichert);
    person->SetName(sName);
    person->SetVorname(sVorname);
    person->SetFunktionen(arFunktionen);
    return person;
}

// Builds attachment metadata; document type, database number, database ID and status decide
// whether the picture loader requests it and with which arguments.
TKwBoAnhangMeta* NeueMeta(qint32 iDokumentTyp, qint32 iDbNummer, qint32 iDbId, qint32 iStatus = 2)
{
    auto* meta = new TKwBoAnhangMeta();
    meta->SetDokumentTyp(iDokumentTyp);
    meta->SetFK_DbNummer(iDbNummer);
    meta->SetFK_DbId(iDbId);
    meta->SetDbStatus(iStatus);
    return meta;
}

// Encodes a solid red image of the given size as PNG bytes, which the loader callbacks hand back
// as picture content.
QByteArray PngBytes(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Turns a QList into a TOwnIntList for the helpers that take one.
TOwnIntList IntList(const QList<qint32>& ar)
{
    TOwnIntList liste;
    for (qint32 i : ar)
        liste.Add(i);
    return liste;
}
} // namespace

class TstKwBoPerson : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newPersonDefaults()
    {
        TTestEnv env;
        TKwBoPerson person;
        QCOMPARE(person.GetID(), 0);
        QCOMPARE(person.GetDbStatus(), 1);
        QCOMPARE(person.GetWohngruppeID(), 1);
        QCOMPARE(person.GetGueltigBis(), 401768.0);
        QCOMPARE(person.GetGueltigVon(), 0.0);
        QCOMPARE(person.GetGeschlecht(), 0);
        QVERIFY(person.GetFunktionen().IsEmpty());
        QVERIFY(person.GetAnhangListe().IsEmpty());
        QVERIFY(person.GetPasswort().isEmpty());
        // Without a stored picture, a person still has a non-null 400 by 400 image; the picture
        // tests use that size to recognise the default.
        QVERIFY(!person.GetProfilBild().isNull());
        QCOMPARE(person.GetProfilBild().size(), QSize(400, 400));
        // A new person with the default exit date counts as not exited.
        QVERIFY(person.IsPersonNichtAusgetreten());
    }

    void namesAndInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vorname");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("initialen");
        // GetFullName is "Name Vorname" with one blank even when a part is empty, so the blank is
        // left at the end or the start; the initials skip an empty part.
        QTest::newRow("both") << QStringLiteral("Muster") << QStringLiteral("Anna")
                              << QStringLiteral("Muster Anna") << QStringLiteral("MA");
        QTest::newRow("no first name")
            << QStringLiteral("Muster") << QString() << QStringLiteral("Muster ") << QStringLiteral("M");
        QTest::newRow("no surname") << QString() << QStringLiteral("Anna") << QStringLiteral(" Anna")
                                    << QStringLiteral("A");
        // The first characters are kept as they are, umlauts included.
        QTest::newRow("umlauts") << QStringLiteral("Özdemir") << QStringLiteral("Ümit")
                                 << QStringLiteral("Özdemir Ümit") << QStringLiteral("ÖÜ");
    }
    void namesAndInitials()
    {
        QFETCH(QString, name);
        QFETCH(QString, vorname);
        QFETCH(QString, fullName);
        QFETCH(QString, initialen);
        TKwBoPerson person;
        person.SetName(name);
        person.SetVorname(vorname);
        QCOMPARE(person.GetFullName(), fullName);
        QCOMPARE(person.GetInitialen(), initialen);
    }

    void functionsAsString_data()
    {
        QTest::addColumn<QList<qint32>>("funktionen");
        QTest::addColumn<QString>("text");
        // Each function ID turns into its label, joined by ", " in list order: 11 before 1 gives
        // "Personen Admin, System Admin".
        QTest::newRow("staff and child") << QList<qint32>{3, 4} << QStringLiteral("Mitarbeiter, Klient");
        QTest::newRow("list order kept")
            << QList<qint32>{11, 1} << QStringLiteral("Personen Admin, System Admin");
        QTest::newRow("none") << QList<qint32>{} << QString();
    }
    void functionsAsString()
    {
        QFETCH(QList<qint32>, funktionen);
        QFETCH(QString, text);
        TKwBoPerson person;
        person.SetFunktionen(funktionen);
        QCOMPARE(person.GetFunktionenAsString(), text);
    }

    void settingAndDeletingFunctions()
    {
        TKwBoPerson person;
        // Function 3 is set twice, to show that duplicates are kept.
        person.SetFunktionen({3, 4, 3});
        QVERIFY(person.IsFunktionSet(4));
        QVERIFY(!person.IsFunktionSet(1));
        // The list form is true when any one of the IDs is set, and an empty list is never set.
        QVERIFY(person.IsFunktionSet(QList<qint32>{1, 4}));
        QVERIFY(!person.IsFunktionSet(QList<qint32>{1, 2}));
        QVERIFY(!person.IsFunktionSet(QList<qint32>{}));
        // Only the first occurrence goes.
        person.DeleteFunktionen({3, 4});
        // Removing 3 and 4 from {3, 4, 3} leaves the second 3.
        QCOMPARE(person.GetFunktionen().Items(), QList<qint32>{3});
    }

    void canShow_data()
    {
        QTest::addColumn<double>("austrittInTagen"); // relative to today 00:00
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("mitAusgetretenen");
        QTest::addColumn<bool>("nichtAusgetreten");
        QTest::addColumn<bool>("show");
        // Rows with mitAusgetretenen true also show exited persons.
        QTest::newRow("exit today is exited") << 0.0 << 2 << false << false << false;
        QTest::newRow("exit today, exited asked for") << 0.0 << 2 << true << false << true;
        QTest::newRow("exit tomorrow") << 1.0 << 2 << false << true << true;
        QTest::newRow("exit at noon today: today is taken at 00:00") << 0.5 << 2 << false << true << true;
        QTest::newRow("exit yesterday") << -1.0 << 2 << false << false << false;
        QTest::newRow("new, exit tomorrow") << 1.0 << 1 << false << true << true;
        // A deleted person is hidden even while not exited, and even when exited persons are asked
        // for.
        QTest::newRow("deleted, present") << 1.0 << 3 << false << true << false;
        QTest::newRow("deleted, exited asked for") << 1.0 << 3 << true << true << false;
        QTest::newRow("deleted and exited, exited asked for") << -1.0 << 3 << true << false << false;
    }
    void canShow()
    {
        QFETCH(double, austrittInTagen);
        QFETCH(int, status);
        QFETCH(bool, mitAusgetretenen);
        QFETCH(bool, nichtAusgetreten);
        QFETCH(bool, show);
        // The clock stands at 23:59:59 while exit dates are counted from 00:00, so the 0.5 row
        // (noon today, not exited) shows that the exit date is compared with the start of today,
        // not with the current time.
        TTestEnv env(QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59)));
        TKwBoPerson person;
        // Exit date is 15 March plus the row's days; for example, 0.5 gives noon of 15 March.
        person.SetGueltigBis(EncodeDate(2026, 3, 15) + austrittInTagen);
        person.SetDbStatus(status);
        QCOMPARE(person.IsPersonNichtAusgetreten(), nichtAusgetreten);
        QCOMPARE(person.CanShow(mitAusgetretenen), show);
    }

    void systemAdminIsFirstHolder()
    {
        TKwBoPersonListe liste;
        // An empty list has no system admin and yields nullptr.
        QCOMPARE(liste.GetSystemAdmin(), nullptr);
        liste.Add(NeuePerson(1, QStringLiteral("Leiter"), QStringLiteral("Lea"), {2}));
        TKwBoPerson* erster = NeuePerson(2, QStringLiteral("Admin"), QStringLiteral("Alt"), {3, 1});
        erster->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht); // deleted or not
        liste.Add(erster);
        liste.Add(NeuePerson(3, QStringLiteral("Admin"), QStringLiteral("Neu"), {1}));
        // Function 1 marks the system admin, and the first holder in list order wins over a later
        // one, even when it is deleted.
        QCOMPARE(liste.GetSystemAdmin(), erster);
    }

    void childCount()
    {
        TTestEnv env;
        TKwBoPersonListe liste;
        liste.Add(NeuePerson(1, QStringLiteral("Kind"), QStringLiteral("Aktiv"), {4}));
        TKwBoPerson* ausgetreten = NeuePerson(2, QStringLiteral("Kind"), QStringLiteral("Weg"), {4});
        // An exit date of today counts as exited, as canShow shows.
        ausgetreten->SetGueltigBis(TOwnClock::TodayDt());
        liste.Add(ausgetreten);
        TKwBoPerson* geloescht = NeuePerson(3, QStringLiteral("Kind"), QStringLiteral("Geloescht"), {4, 5});
        geloescht->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        liste.Add(geloescht);
        liste.Add(NeuePerson(4, QStringLiteral("Betreuer"), QStringLiteral("Ben"), {3}));
        // With true, only child 1 counts, since exited and deleted children are left out; with
        // false, all three holders of function 4 count, the deleted one included, and the staff
        // member with function 3 counts in neither.
        QCOMPARE(liste.GetAnzahlKinder(true), 1);
        QCOMPARE(liste.GetAnzahlKinder(false), 3);
    }

    void fullNameAndIdFilter_data()
    {
        QTest::addColumn<QList<qint32>>("filter");
        QTest::addColumn<bool>("mitAusgetretenen");
        QTest::addColumn<TOwnTextIdListe>("expected");
        const TOwnTextId anna{QStringLiteral("Muster Anna"), 10};
        const TOwnTextId bert{QStringLiteral("Beispiel Bert"), 11};
        const TOwnTextId carl{QStringLiteral("Chef Carl"), 13};
        // Anna matches function 4, Bert matches 3 but is exited, and Willi is deleted, so Willi is
        // listed in no row.
        QTest::newRow("present only") << QList<qint32>{3, 4} << false << TOwnTextIdListe{anna};
        // The result follows the order of the person list, not the order of the filter.
        QTest::newRow("with exited, list order")
            << QList<qint32>{4, 3} << true << TOwnTextIdListe{anna, bert};
        QTest::newRow("other function") << QList<qint32>{1} << false << TOwnTextIdListe{carl};
        // An empty filter matches nobody, even when exited persons are included.
        QTest::newRow("empty filter") << QList<qint32>{} << true << TOwnTextIdListe{};
    }
    void fullNameAndIdFilter()
    {
        QFETCH(QList<qint32>, filter);
        QFETCH(bool, mitAusgetretenen);
        QFETCH(TOwnTextIdListe, expected);
        TTestEnv env;
        TKwBoPersonListe liste;
        liste.Add(NeuePerson(10, QStringLiteral("Muster"), QStringLiteral("Anna"), {4}));
        TKwBoPerson* bert = NeuePerson(11, QStringLiteral("Beispiel"), QStringLiteral("Bert"), {3});
        // Exited yesterday, so Bert appears only when exited persons are asked for.
        bert->SetGueltigBis(TOwnClock::TodayDt() - 1);
        liste.Add(bert);
        TKwBoPerson* geloescht = NeuePerson(12, QStringLiteral("Weg"), QStringLiteral("Willi"), {4});
        geloescht->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        liste.Add(geloescht);
        liste.Add(NeuePerson(13, QStringLiteral("Chef"), QStringLiteral("Carl"), {1}));

        // A stale entry shows that the result is replaced, not appended to.
        TOwnTextIdListe result{{QStringLiteral("alt"), 99}};
        liste.GetPersonFullNameAndIDFilterListe(result, filter, mitAusgetretenen);
        QCOMPARE(result, expected);
    }

    void cloneCopiesFieldsButNotPictureOrAttachments()
    {
        TKwBoPerson quelle;
        quelle.SetID(7);
        quelle.SetDbStatus(2);
        quelle.SetCreateDatum(45000.5);
        quelle.SetModifyDatum(45001.5);
        quelle.SetModifyUser(3);
        quelle.SetName(QStringLiteral("Muster"));
        quelle.SetVorname(QStringLiteral("Anna"));
        quelle.SetStrasse(QStringLiteral("Hauptstr. 1"));
        quelle.SetOrt(QStringLiteral("Bern"));
        quelle.SetPLZ(QStringLiteral("3000"));
        quelle.SetGeschlecht(2);
        quelle.SetGeburtsdatum(EncodeDate(2012, 5, 4));
        quelle.SetFunktionen({1, 11});
        quelle.SetPasswort(QStringLiteral("abc"));
        quelle.SetGueltigVon(EncodeDate(2020, 1, 1));
        quelle.SetGueltigBis(EncodeDate(2030, 6, 30));
        quelle.SetSozialVersNr(QStringLiteral("756.1234"));
        quelle.SetEMailOnline(QStringLiteral("anna@example.org"));
        quelle.SetWohngruppeID(4);
        quelle.GetAnhangListe().Add(NeueMeta(1, 1, 5));

        TKwBoPerson ziel;
        // The target's own functions are replaced by the source's, not merged with them.
        ziel.SetFunktionen({9, 9});
        const QImage eigenesBild(3, 2, QImage::Format_ARGB32);
        ziel.SetProfilBild(eigenesBild);
        TKwBoAnhangMeta* eigenerAnhang = NeueMeta(0, 2, 8);
        ziel.GetAnhangListe().Add(eigenerAnhang);

        // Clone copies the plain fields, the password included, but keeps the target's picture and
        // attachment list and leaves the source functions as they were.
        quelle.Clone(&ziel);
        QCOMPARE(ziel.GetID(), 7);
        QCOMPARE(ziel.GetDbStatus(), 2);
        QCOMPARE(ziel.GetCreateDatum(), 45000.5);
        QCOMPARE(ziel.GetModifyDatum(), 45001.5);
        QCOMPARE(ziel.GetModifyUser(), 3);
        QCOMPARE(ziel.GetName(), QStringLiteral("Muster"));
        QCOMPARE(ziel.GetVorname(), QStringLiteral("Anna"));
        QCOMPARE(ziel.GetStrasse(), QStringLiteral("Hauptstr. 1"));
        QCOMPARE(ziel.GetOrt(), QStringLiteral("Bern"));
        QCOMPARE(ziel.GetPLZ(), QStringLiteral("3000"));
        QCOMPARE(ziel.GetGeschlecht(), 2);
        QCOMPARE(ziel.GetGeburtsdatum(), EncodeDate(2012, 5, 4));
        QCOMPARE(ziel.GetFunktionen().Items(), (QList<qint32>{1, 11}));
        QCOMPARE(ziel.GetPasswort(), QStringLiteral("abc"));
        QCOMPARE(ziel.GetGueltigVon(), EncodeDate(2020, 1, 1));
        QCOMPARE(ziel.GetGueltigBis(), EncodeDate(2030, 6, 30));
        QCOMPARE(ziel.GetSozialVersNr(), QStringLiteral("756.1234"));
        QCOMPARE(ziel.GetEMailOnline(), QStringLiteral("anna@example.org"));
        QCOMPARE(ziel.GetWohngruppeID(), 4);

        QCOMPARE(ziel.GetProfilBild().size(), QSize(3, 2));
        QCOMPARE(ziel.GetAnhangListe().Count(), 1);
        // The target keeps the very same attachment object it had before.
        QCOMPARE(ziel.GetAnhangListe().GetObject(0), eigenerAnhang);
        QCOMPARE(quelle.GetFunktionen().Items(), (QList<qint32>{1, 11}));
    }

    void userManagerKeepsOwnCopy()
    {
        TTestEnv env;
        TKwUserManager& manager = TKwUserManager::GetInstance();
        QCOMPARE(manager.GetCurrentUserID(), 0);
        // The object held before any login is remembered; SetCurrentUser must keep that same
        // object.
        TKwBoPerson* gehalten = manager.GetCurrentUser();

        TKwBoPerson person;
        person.SetID(7);
        person.SetName(QStringLiteral("Muster"));
        person.SetFunktionen({3});
        // SetCurrentUser copies the given person into the object the manager already holds rather
        // than keeping the pointer.
        manager.SetCurrentUser(&person);
        QCOMPARE(manager.GetCurrentUser(), gehalten);
        QVERIFY(manager.GetCurrentUser() != &person);
        QCOMPARE(manager.GetCurrentUserID(), 7);

        // Changing the original afterwards, its function list included, leaves the manager's copy
        // as it was.
        person.SetID(8);
        person.SetName(QStringLiteral("Anders"));
        person.GetFunktionen().Add(1);
        QCOMPARE(manager.GetCurrentUserID(), 7);
        QCOMPARE(manager.GetCurrentUser()->GetName(), QStringLiteral("Muster"));
        QCOMPARE(manager.GetCurrentUser()->GetFunktionen().Items(), QList<qint32>{3});
    }

    void profilePictureThread()
    {
        TTestEnv env;
        TKwBoPersonListe liste;

        TKwBoPerson* mitBild = NeuePerson(1, QStringLiteral("Mit"), QStringLiteral("Bild"), {4});
        // Type 0 is an ordinary attachment and is never requested; the type 1 entry for database 2
        // and ID 11 is the picture.
        mitBild->GetAnhangListe().Add(NeueMeta(0, 1, 10)); // ordinary attachment
        mitBild->GetAnhangListe().Add(NeueMeta(1, 2, 11));
        liste.Add(mitBild);

        // A deleted person is not requested at all, even though its picture would load.
        TKwBoPerson* geloescht = NeuePerson(2, QStringLiteral("Geloescht"), QString(), {4});
        geloescht->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        geloescht->GetAnhangListe().Add(NeueMeta(1, 2, 20));
        liste.Add(geloescht);

        // The callback returns bytes that are no image: the load succeeds, but the default picture
        // stays and no message is logged.
        TKwBoPerson* kaputt = NeuePerson(3, QStringLiteral("Kaputt"), QString(), {4});
        kaputt->GetAnhangListe().Add(NeueMeta(1, 2, 30));
        liste.Add(kaputt);

        // Its only picture attachment is deleted, so nothing is requested and the default stays.
        TKwBoPerson* ohne = NeuePerson(4, QStringLiteral("Ohne"), QString(), {4});
        ohne->GetAnhangListe().Add(NeueMeta(1, 2, 40, TOwnBoBasic::kDbStatusGeloescht));
        ohne->GetAnhangListe().Add(NeueMeta(0, 2, 41));
        liste.Add(ohne);

        // The callback returns false for ID 50, which gives no picture and no message.
        TKwBoPerson* unlesbar = NeuePerson(5, QStringLiteral("Unlesbar"), QString(), {4});
        unlesbar->GetAnhangListe().Add(NeueMeta(1, 3, 50));
        liste.Add(unlesbar);

        // The callback throws for ID 60; the exception does not escape the thread and shows up as
        // the one message from ApplyTo.
        TKwBoPerson* wirft = NeuePerson(6, QStringLiteral("Wirft"), QString(), {4});
        wirft->GetAnhangListe().Add(NeueMeta(1, 3, 60));
        liste.Add(wirft);

        const QByteArray png = PngBytes(QSize(5, 3));
        // The callback runs on the worker thread, so the call log is guarded by a mutex.
        QMutex mutex;
        QList<QPair<qint32, qint32>> aufrufe;
        // The callback gets the database number and ID, fills arContent and returns whether
        // content was found.
        TKwThreadProfilBildLoad thread(TKwThreadProfilBildLoad::AuftraegeFor(liste),
                                       [&](qint32 iDbNummer, qint32 iDbId, QByteArray& arContent) {
                                           {
                                               QMutexLocker lock(&mutex);
                                               aufrufe.append({iDbNummer, iDbId});
                                           }
                                           switch (iDbId) {
                                           case 11:
                                           case 20:
                                               arContent = png;
                                               return true;
                                           case 30:
                                               arContent = QByteArray("kein Bild");
                                               return true;
                                           case 60:
                                               throw EOwnException(QStringLiteral("Datenbank gesperrt"));
                                           default:
                                               return false;
                                           }
                                       });
        thread.start();
        // Waits at most ten seconds for the thread to finish before the results are applied on
        // this thread.
        QVERIFY(thread.wait(10000));
        // ApplyTo writes the loaded pictures into the persons and returns one message per load
        // that threw.
        const QStringList meldungen = thread.ApplyTo(liste);
        // The one that could not be read is named in the log.
        QCOMPARE(meldungen.size(), 1);
        QVERIFY(meldungen[0].contains(QStringLiteral("Person 6")));

        QCOMPARE(mitBild->GetProfilBild().size(), QSize(5, 3));
        const QSize avatar(400, 400);
        QCOMPARE(geloescht->GetProfilBild().size(), avatar);
        QCOMPARE(kaputt->GetProfilBild().size(), avatar);
        QCOMPARE(ohne->GetProfilBild().size(), avatar);
        QCOMPARE(unlesbar->GetProfilBild().size(), avatar);
        QCOMPARE(wirft->GetProfilBild().size(), avatar);
        // Requests come in list order, and only for non-deleted picture attachments of non-deleted
        // persons: ID 20 of the deleted person and IDs 40 and 41 of Ohne never appear.
        const QList<QPair<qint32, qint32>> erwartet{{2, 11}, {2, 30}, {3, 50}, {3, 60}};
        QCOMPARE(aufrufe, erwartet);
    }

    void profilePictureThreadWorksOnItsOwnCopy()
    {
        // The person list may change while the thread runs (the default data
        // of a new database append to it): the thread never looks at it.
        TTestEnv env;
        // The list lives on the heap so that it can be destroyed while the worker is still inside
        // the callback.
        auto liste = std::make_unique<TKwBoPersonListe>();
        TKwBoPerson* mitBild = NeuePerson(1, QStringLiteral("Mit"), QStringLiteral("Bild"), {4});
        mitBild->GetAnhangListe().Add(NeueMeta(1, 2, 11));
        liste->Add(mitBild);
        const QByteArray png = PngBytes(QSize(5, 3));
        // started signals that the worker has entered the callback; proceed holds it there until
        // the list has been grown and destroyed.
        QSemaphore started;
        QSemaphore proceed;
        TKwThreadProfilBildLoad thread(TKwThreadProfilBildLoad::AuftraegeFor(*liste),
                                       [&](qint32, qint32, QByteArray& arContent) {
                                           started.release();
                                           proceed.acquire();
                                           arContent = png;
                                           return true;
                                       });
        thread.start();
        // Once this returns, AuftraegeFor has long since taken its jobs and the worker is blocked
        // on proceed.
        started.acquire();
        for (int i = 0; i < 1000; ++i)
            liste->Add(NeuePerson(100 + i, QStringLiteral("Neu"), QString(), {3}));
        // The list and its persons are gone before the worker continues, so the jobs must not
        // depend on them.
        liste.reset();
        proceed.release();
        QVERIFY(thread.wait(10000));
        // ApplyTo finds person ID 1 in a fresh list and sets the picture there, returning no
        // messages.
        TKwBoPersonListe neu;
        TKwBoPerson* wieder = NeuePerson(1, QStringLiteral("Mit"), QStringLiteral("Bild"), {4});
        neu.Add(wieder);
        QVERIFY(thread.ApplyTo(neu).isEmpty());
        QCOMPARE(wieder->GetProfilBild().size(), QSize(5, 3));
    }

    void functionsDbString_data()
    {
        QTest::addColumn<QString>("dbStr");
        QTest::addColumn<QList<qint32>>("funktionen");
        QTest::addColumn<bool>("beideRichtungen");
        // Each function ID is two zero-padded digits: "0111" reads as 01 and 11, giving {1, 11},
        // and "100301" gives 10, 3, 1.
        QTest::newRow("two ids") << QStringLiteral("0111") << QList<qint32>{1, 11} << true;
        QTest::newRow("one id") << QStringLiteral("04") << QList<qint32>{4} << true;
        QTest::newRow("empty") << QString() << QList<qint32>{} << true;
        QTest::newRow("order kept") << QStringLiteral("100301") << QList<qint32>{10, 3, 1} << true;
        // A trailing single character is dropped when reading, so encoding the result would not
        // give the input back; these rows skip the round trip.
        QTest::newRow("trailing single char ignored") << QStringLiteral("011") << QList<qint32>{1} << false;
        QTest::newRow("single char only") << QStringLiteral("4") << QList<qint32>{} << false;
    }
    void functionsDbString()
    {
        QFETCH(QString, dbStr);
        QFETCH(QList<qint32>, funktionen);
        QFETCH(bool, beideRichtungen);
        TOwnIntList ziel = IntList({7, 8}); // replaced by the decoded list
        TKwHelper::GetFunktionListFromDbStr(dbStr, ziel);
        QCOMPARE(ziel.Items(), funktionen);
        // Only rows whose text is the exact encoding are checked in the other direction.
        if (beideRichtungen)
            QCOMPARE(TKwHelper::GetFunktionListAsDbStr(IntList(funktionen)), dbStr);
    }

    void functionsDbStringNotANumber_data()
    {
        QTest::addColumn<QString>("dbStr");
        QTest::newRow("hex") << QStringLiteral("0x11");
        QTest::newRow("letter") << QStringLiteral("a1");
        QTest::newRow("blank") << QStringLiteral(" 1");
        QTest::newRow("sign") << QStringLiteral("01-1");
        // Any pair that is not two decimal digits throws, even after a valid first pair.
        QTest::newRow("bad second pair") << QStringLiteral("03zz");
    }
    void functionsDbStringNotANumber()
    {
        QFETCH(QString, dbStr);
        TOwnIntList ziel = IntList({7, 8});
        try {
            TKwHelper::GetFunktionListFromDbStr(dbStr, ziel);
            QFAIL("no exception");
        } catch (const EOwnException& e) {
            // The message must contain the text that failed to decode.
            QVERIFY2(e.Message().contains(dbStr), qPrintable(e.Message()));
        }
        // The target keeps its old contents after the throw, so it is replaced only once the whole
        // text has been read.
        QCOMPARE(ziel.Items(), (QList<qint32>{7, 8}));
    }

    void passwordRules_data()
    {
        QTest::addColumn<QString>("neu");
        QTest::addColumn<QString>("wiederholung");
        QTest::addColumn<QString>("fehler"); // the message's last line; empty: kept
        // The same message covers both a password that is too short and a repetition that differs.
        const QString kurz = QStringLiteral("Bitte 2x gleich eingeben und min. 10 Zeichen lang!");
        const QString name = QStringLiteral("Der Name des Benutzers ist kein Passwort.");
        QTest::newRow("ten") << "abcdefghij"
                             << "abcdefghij" << QString();
        QTest::newRow("nine") << "abcdefghi"
                              << "abcdefghi" << kurz;
        QTest::newRow("empty") << ""
                               << "" << kurz;
        QTest::newRow("repetition differs") << "abcdefghij"
                                            << "abcdefghiJ" << kurz;
        // 64 characters pass and 65 fail, so 64 is the longest allowed length.
        QTest::newRow("64") << QString(64, QLatin1Char('x')) << QString(64, QLatin1Char('x')) << QString();
        QTest::newRow("65") << QString(65, QLatin1Char('x')) << QString(65, QLatin1Char('x'))
                            << QStringLiteral("Es darf höchstens 64 Zeichen lang sein.");
        // The person is "Rosenberger Alexandra1". A password equal to the first name, the last
        // name or both in either order, ignoring case, is refused; one with extra characters, like
        // "rosenberger!", is accepted.
        QTest::newRow("first name") << "ALEXANDRA1"
                                    << "ALEXANDRA1" << name;
        QTest::newRow("last name") << "rosenberger"
                                   << "rosenberger" << name;
        QTest::newRow("full name") << "Rosenberger Alexandra1"
                                   << "Rosenberger Alexandra1" << name;
        QTest::newRow("first and last") << "alexandra1 rosenberger"
                                        << "alexandra1 rosenberger" << name;
        QTest::newRow("name with more") << "rosenberger!"
                                        << "rosenberger!" << QString();
    }
    void passwordRules()
    {
        QFETCH(QString, neu);
        QFETCH(QString, wiederholung);
        QFETCH(QString, fehler);
        // The unique_ptr frees the person, which no list holds here.
        const std::unique_ptr<TKwBoPerson> person(
            NeuePerson(7, QStringLiteral("Rosenberger"), QStringLiteral("Alexandra1"), {kwfMitarbeiter}));
        // The minimum length, here 10, is passed in, and the text is empty when the password is
        // accepted.
        const QString text = KwPasswortRegeln::Pruefen(neu, wiederholung, person.get(), 10);
        // An empty fehler means the password must be accepted; otherwise the whole text is a fixed
        // heading, a blank line and the rule's message.
        if (fehler.isEmpty())
            QCOMPARE(text, QString());
        else
            QCOMPARE(text, QStringLiteral("Neues Kennwort ungültig!\r\n\r\n") + fehler);
    }

    void waitGrowsAfterFiveWrongPasswords_data()
    {
        QTest::addColumn<int>("fehlversuche");
        QTest::addColumn<qint64>("sekunden");
        // Up to 4 wrong tries there is no wait; from 5 on, the wait starts at 30 seconds and
        // doubles per try, so 7 gives 30*4 = 120 and 9 gives 30*16 = 480.
        QTest::newRow("4") << 4 << qint64(0);
        QTest::newRow("5") << 5 << qint64(30);
        QTest::newRow("6") << 6 << qint64(60);
        QTest::newRow("7") << 7 << qint64(120);
        QTest::newRow("9") << 9 << qint64(480);
        // 10 would give 960, so the cap of 900 seconds applies, and it holds for every larger
        // count.
        QTest::newRow("10: at most 15 minutes") << 10 << qint64(900);
        QTest::newRow("1000") << 1000 << qint64(900);
    }
    void waitGrowsAfterFiveWrongPasswords()
    {
        QFETCH(int, fehlversuche);
        QFETCH(qint64, sekunden);
        QCOMPARE(TKwAnmeldung::Sperrzeit(fehlversuche), sekunden);
    }

    void passwordHashCarriesItsCost()
    {
        // Checking reads salt and cost from the stored text: a password
        // hashed at another cost checks with any hasher.
        const TKwPasswortHasher schnell = TKwPasswortHasher::Schnell();
        // Costs of 2 and 16384 show up as t=2 and m=16 in the stored text, since the memory is
        // written there in KiB.
        const TKwPasswortHasher anders(2, 16384);
        const QString a = schnell.Hash(QStringLiteral("Sonnenblume-7"));
        const QString b = schnell.Hash(QStringLiteral("Sonnenblume-7"));
        // The stored text follows the argon2id string form, with the fast hasher's costs written
        // into it.
        QVERIFY(a.startsWith(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$")));
        QVERIFY(a != b); // a salt of its own each time
        using TErgebnis = TKwPasswortHasher::TErgebnis;
        // A hasher with other costs still checks the password hashed by the fast one, because it
        // reads cost and salt from the stored text.
        QCOMPARE(anders.Pruefen(a, QStringLiteral("Sonnenblume-7"), QString()), TErgebnis::Richtig);
        QCOMPARE(anders.Pruefen(b, QStringLiteral("Sonnenblume-8"), QString()), TErgebnis::Falsch);
        QVERIFY(anders.Hash(QStringLiteral("x")).startsWith(QStringLiteral("$argon2id$v=19$m=16,t=2,p=1$")));
        // The second argument makes a one-time hash, which IsEinmal recognises from the stored
        // text, which fits within kMaxGespeichert characters and which checks like any other hash.
        const QString einmal = schnell.Hash(QStringLiteral("Sonnenblume-7"), true);
        QVERIFY(TKwPasswortHasher::IsEinmal(einmal));
        QVERIFY(einmal.size() <= TKwPasswortHasher::kMaxGespeichert);
        QCOMPARE(anders.Pruefen(einmal, QStringLiteral("Sonnenblume-7"), QString()), TErgebnis::Richtig);
        // the default costs are the production ones (what the login benchmark measures)
        QVERIFY(TKwPasswortHasher().GetMemBytes() >= 64u * 1024u * 1024u);
    }

    void oneTimePasswords()
    {
        QSet<QString> gesehen;
        // Twelve characters from letters and digits, leaving out i, l, o, I, O, 0 and 1.
        static const QRegularExpression form(QStringLiteral("^[a-hjkmnp-zA-HJ-NP-Z2-9]{12}$"));
        for (int i = 0; i < 200; ++i) {
            const QString einmal = KwPasswortRegeln::EinmalPasswort();
            QVERIFY2(form.match(einmal).hasMatch(), qPrintable(einmal));
            gesehen.insert(einmal);
        }
        // All 200 differ; any repeat would shrink the set.
        QCOMPARE(gesehen.size(), 200);
    }
};

QTEST_GUILESS_MAIN(TstKwBoPerson)
#include "tst_kwbo_person.moc"

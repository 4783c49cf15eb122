/*
 * Qt unit tests for the basic layer: the business-object base with its residential-group type,
 * owning typed lists that free their elements, an integer list, an exception type that carries a
 * cause, the day-count date-time helpers and system clock, and the file viewer that hands files to
 * a desktop opener. Data-driven slots pair a _data function that adds rows with a test function
 * that fetches them. A destruction counter in a helper subclass, reset by init before every test,
 * shows which elements a list frees. The viewer tests write a small shell script into a temporary
 * folder to act as the opener, and a TTestPrompt captures messages and answers the save-as
 * question.
 */
#include "KwBoWohngruppe.h"
#include "OwnClock.h"
#include "OwnDateTime.h"
#include "OwnDateiAnzeige.h"
#include "OwnException.h"
#include "OwnIntList.h"

#include "TestPrompt.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <climits>
#include <stdexcept>

namespace {
// A residential group that counts how many of its kind were destroyed, to see
// which element a list frees.
class TZaehlWohngruppe : public TKwBoWohngruppe
{
public:
    // Counts destructor runs across all instances; init sets it back to zero, so each test sees
    // only the deletions it caused.
    static inline int s_iZerstoert = 0;
    TZaehlWohngruppe(qint32 iID, const QString& sName)
    {
        SetID(iID);
        SetName(sName);
    }
    // Each free by the list, by Clear or by the list's own destructor raises the counter by
    // exactly one.
    ~TZaehlWohngruppe() override { ++s_iZerstoert; }
};

// Collects the IDs in list order, so a whole list can be compared in one QCOMPARE.
QList<qint32> Ids(const TKwBoWohngruppeListe& liste)
{
    QList<qint32> ids;
    for (const TKwBoWohngruppe* wg : liste)
        ids.append(wg->GetID());
    return ids;
}
} // namespace

class TstOwnBasic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt runs init before every test function and before every data row, so counts never leak from
    // one case into the next.
    void init() { TZaehlWohngruppe::s_iZerstoert = 0; }

    // --- business-object base ---

    void newObjectDefaults()
    {
        TKwBoWohngruppe wg;
        QCOMPARE(wg.GetID(), 0);
        QCOMPARE(wg.GetDbStatus(), 1);
        QCOMPARE(wg.GetCreateDatum(), 0.0);
        QCOMPARE(wg.GetModifyDatum(), 0.0);
        QCOMPARE(wg.GetModifyUser(), 0);
        QVERIFY(wg.IsDbStatusNotDelete());
    }

    void isDbStatusNotDelete_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("present");
        QTest::newRow("new") << 1 << true;
        QTest::newRow("stored") << 2 << true;
        QTest::newRow("deleted") << 3 << false;
    }
    void isDbStatusNotDelete()
    {
        QFETCH(int, status);
        QFETCH(bool, present);
        TKwBoWohngruppe wg;
        wg.SetDbStatus(status);
        QCOMPARE(wg.IsDbStatusNotDelete(), present);
    }

    void cloneCopiesBaseFieldsAndName()
    {
        TKwBoWohngruppe quelle;
        quelle.SetID(17);
        quelle.SetDbStatus(3);
        quelle.SetCreateDatum(45000.25);
        quelle.SetModifyDatum(45001.5);
        quelle.SetModifyUser(4);
        quelle.SetName(QStringLiteral("Haupthaus"));
        TKwBoWohngruppe ziel;
        quelle.Clone(&ziel);
        QCOMPARE(ziel.GetID(), 17);
        QCOMPARE(ziel.GetDbStatus(), 3);
        QCOMPARE(ziel.GetCreateDatum(), 45000.25);
        QCOMPARE(ziel.GetModifyDatum(), 45001.5);
        QCOMPARE(ziel.GetModifyUser(), 4);
        QCOMPARE(ziel.GetName(), QStringLiteral("Haupthaus"));
    }

    // --- owning typed lists ---

    void deleteByOtherInstanceFreesFirstOwnElement()
    {
        // The first and third objects share ID 1, so Delete must choose between two matches.
        auto* erste = new TZaehlWohngruppe(1, QStringLiteral("erste"));
        auto* zweite = new TZaehlWohngruppe(2, QStringLiteral("zweite"));
        auto* dritte = new TZaehlWohngruppe(1, QStringLiteral("dritte"));
        {
            TKwBoWohngruppeListe liste;
            liste.Add(erste);
            liste.Add(zweite);
            liste.Add(dritte);

            TKwBoWohngruppe andere; // same id, another object, not in the list
            andere.SetID(1);
            // Delete matches by ID rather than by pointer: the first element with ID 1 (erste) is
            // freed and removed, and dritte stays even though it has the same ID.
            liste.Delete(&andere);
            QCOMPARE(liste.Count(), 2);
            QCOMPARE(TZaehlWohngruppe::s_iZerstoert, 1);
            QCOMPARE(liste.GetWohngruppe(0), zweite);
            QCOMPARE(liste.GetWohngruppe(1), dritte);

            TKwBoWohngruppe unbekannt;
            unbekannt.SetID(99);
            // An ID that is not in the list leaves both the count and the destruction counter
            // unchanged.
            liste.Delete(&unbekannt);
            QCOMPARE(liste.Count(), 2);
            QCOMPARE(TZaehlWohngruppe::s_iZerstoert, 1);
        }
        // The list frees what is left when it goes.
        QCOMPARE(TZaehlWohngruppe::s_iZerstoert, 3);
    }

    // With two elements sharing ID 5, the lookup must return the later one (spaet), not the first;
    // an ID that is absent yields nullptr.
    void byIdLookupReturnsLastMatch()
    {
        TKwBoWohngruppeListe liste;
        auto* frueh = new TZaehlWohngruppe(5, QStringLiteral("frueh"));
        auto* spaet = new TZaehlWohngruppe(5, QStringLiteral("spaet"));
        liste.Add(frueh);
        liste.Add(new TZaehlWohngruppe(7, QStringLiteral("andere")));
        liste.Add(spaet);
        QCOMPARE(liste.GetObjectWithNr(5), spaet);
        QCOMPARE(liste.GetObjectWithNr(8), nullptr);
    }

    void getterIndexRange()
    {
        TKwBoWohngruppeListe liste;
        liste.Add(new TZaehlWohngruppe(1, QStringLiteral("a")));
        QCOMPARE(liste.GetWohngruppe(0)->GetID(), 1);
        // Indexes at or beyond Count return nullptr instead of throwing, while a negative index
        // throws EOwnListError, for both the getter and the setter.
        QCOMPARE(liste.GetWohngruppe(1), nullptr);
        QCOMPARE(liste.GetWohngruppe(100), nullptr);
        QVERIFY_THROWS_EXCEPTION(EOwnListError, liste.GetWohngruppe(-1));
        QVERIFY_THROWS_EXCEPTION(EOwnListError, liste.SetWohngruppe(-1, nullptr));
    }

    void setterReplacesInRangeAndIgnoresBeyond()
    {
        TKwBoWohngruppeListe liste;
        liste.Add(new TZaehlWohngruppe(1, QStringLiteral("alt")));

        auto* neu = new TZaehlWohngruppe(2, QStringLiteral("neu"));
        // Replacing an element in range frees the element it replaces, which the counter confirms.
        liste.SetWohngruppe(0, neu);
        QCOMPARE(liste.GetWohngruppe(0), neu);
        QCOMPARE(TZaehlWohngruppe::s_iZerstoert, 1); // the replaced one is freed

        auto* daneben = new TZaehlWohngruppe(3, QStringLiteral("daneben"));
        // Index 1 equals Count here, so the setter does nothing: the list keeps only ID 2, nothing
        // is freed, and ownership of daneben stays with the caller.
        liste.SetWohngruppe(1, daneben);
        QCOMPARE(Ids(liste), QList<qint32>{2});
        QCOMPARE(TZaehlWohngruppe::s_iZerstoert, 1);
        delete daneben; // ignored, so still ours
    }

    void clearFreesEveryElement()
    {
        TKwBoWohngruppeListe liste;
        for (int i = 1; i <= 3; ++i)
            liste.Add(new TZaehlWohngruppe(i, QString::number(i)));
        // Clear must delete every element, not just drop the pointers; three elements raise the
        // counter to 3.
        liste.Clear();
        QCOMPARE(liste.Count(), 0);
        QCOMPARE(TZaehlWohngruppe::s_iZerstoert, 3);
    }

    // --- integer list ---

    void intListRemove_data()
    {
        QTest::addColumn<QList<qint32>>("vorher");
        QTest::addColumn<qint32>("item");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<qint32>>("nachher");
        // Remove takes out only the first occurrence and returns its former index: from {5,3,5},
        // removing 5 returns 0 and leaves {3,5}. A missing value or an empty list returns -1 and
        // changes nothing.
        QTest::newRow("first occurrence") << QList<qint32>{5, 3, 5} << 5 << 0 << QList<qint32>{3, 5};
        QTest::newRow("in the middle") << QList<qint32>{5, 3, 5} << 3 << 1 << QList<qint32>{5, 5};
        QTest::newRow("missing") << QList<qint32>{5, 3} << 9 << -1 << QList<qint32>{5, 3};
        QTest::newRow("empty") << QList<qint32>{} << 1 << -1 << QList<qint32>{};
    }
    void intListRemove()
    {
        QFETCH(QList<qint32>, vorher);
        QFETCH(qint32, item);
        QFETCH(int, index);
        QFETCH(QList<qint32>, nachher);
        TOwnIntList liste;
        for (qint32 i : vorher)
            liste.Add(i);
        QCOMPARE(liste.Remove(item), index);
        QCOMPARE(liste.Items(), nachher);
    }

    void intListFirstLastAndIndex()
    {
        TOwnIntList liste;
        // On an empty list, First, Last and Get(0) all throw EOwnListError rather than returning a
        // default value.
        QVERIFY_THROWS_EXCEPTION(EOwnListError, liste.First());
        QVERIFY_THROWS_EXCEPTION(EOwnListError, liste.Last());
        QVERIFY_THROWS_EXCEPTION(EOwnListError, liste.Get(0));

        // Add returns the index of the new element: 0 for the first, 1 for the second.
        QCOMPARE(liste.Add(4), 0);
        QCOMPARE(liste.Add(6), 1);
        // Inserting at 1 moves 6 to index 2, which gives {4,5,6}; Put(2, 9) then replaces it with
        // 9.
        liste.Insert(1, 5);
        QCOMPARE(liste.First(), 4);
        QCOMPARE(liste.Last(), 6);
        QCOMPARE(liste.IndexOf(5), 1);
        QCOMPARE(liste.IndexOf(7), -1);
        liste.Put(2, 9);
        QCOMPARE(liste.Items(), (QList<qint32>{4, 5, 9}));
        QVERIFY_THROWS_EXCEPTION(EOwnListError, liste.Get(-1));
        // Unlike SetWohngruppe on the object list, Put beyond the end (index 3 of three elements)
        // throws instead of being ignored.
        QVERIFY_THROWS_EXCEPTION(EOwnListError, liste.Put(3, 1));
    }

    void intListSortsAsSignedIntegers()
    {
        // Extremes and negatives catch comparisons done unsigned or by
        // subtraction.
        TOwnIntList liste{3, -1, INT_MAX, 2, INT_MIN, -7, 2};
        liste.Sort();
        QCOMPARE(liste.Items(), (QList<qint32>{INT_MIN, -7, -1, 2, 2, 3, INT_MAX}));
    }

    // Clone must replace the target's contents completely rather than append to them, including
    // emptying a filled target when the source is empty; the source must stay unchanged.
    void intListCloneReplacesTarget_data()
    {
        QTest::addColumn<QList<qint32>>("quelle");
        QTest::addColumn<QList<qint32>>("ziel");
        QTest::newRow("into filled") << QList<qint32>{1, 2} << QList<qint32>{9, 9, 9};
        QTest::newRow("empty into filled") << QList<qint32>{} << QList<qint32>{4};
        QTest::newRow("into empty") << QList<qint32>{3, 1, 3} << QList<qint32>{};
    }
    void intListCloneReplacesTarget()
    {
        QFETCH(QList<qint32>, quelle);
        QFETCH(QList<qint32>, ziel);
        TOwnIntList q;
        for (qint32 i : quelle)
            q.Add(i);
        TOwnIntList z;
        for (qint32 i : ziel)
            z.Add(i);
        q.Clone(&z);
        QCOMPARE(z.Items(), quelle);
        QCOMPARE(q.Items(), quelle);
    }

    // --- exception ---

    void exceptionCauseStaysAlive()
    {
        // EOwnException holds the cause as a std::exception_ptr, which shares ownership of the
        // exception object, so the cause lives on after the local ursache is gone.
        std::unique_ptr<EOwnException> aussen;
        {
            std::exception_ptr ursache = std::make_exception_ptr(std::runtime_error("Datei fehlt"));
            aussen = std::make_unique<EOwnException>(QStringLiteral("Laden fehlgeschlagen"), ursache);
        } // the only other reference to the cause is gone
        QCOMPARE(aussen->Message(), QStringLiteral("Laden fehlgeschlagen"));
        QVERIFY(aussen->GetCause());
        QCOMPARE(EOwnException::MessageOf(aussen->GetCause()), QStringLiteral("Datei fehlt"));
        try {
            // The stored cause keeps its dynamic type: rethrowing it is caught as
            // std::runtime_error with the original text.
            std::rethrow_exception(aussen->GetCause());
        } catch (const std::runtime_error& e) {
            QCOMPARE(QByteArray(e.what()), QByteArray("Datei fehlt"));
        }

        // A copy (as a catch by value makes) shares the cause.
        const EOwnException kopie = *aussen;
        // Destroying the original leaves the copy as the only owner of the cause, which must still
        // be readable.
        aussen.reset();
        QCOMPARE(EOwnException::MessageOf(kopie.GetCause()), QStringLiteral("Datei fehlt"));
    }

    void exceptionMessages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("mitUrsache");
        QTest::newRow("message") << 0 << QStringLiteral("Fehler ü") << false;
        QTest::newRow("cause only takes its message") << 1 << QStringLiteral("innen") << true;
        QTest::newRow("format") << 2 << QStringLiteral("Wert 7 in Zeile 3") << false;
        QTest::newRow("format with cause") << 3 << QStringLiteral("Wert 7 in Zeile 3") << true;
        QTest::newRow("resource") << 4 << QStringLiteral("Klient") << false;
        QTest::newRow("resource with cause") << 5 << QStringLiteral("Mitarbeiter") << true;
    }
    void exceptionMessages()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, mitUrsache);
        // The inner cause is itself an EOwnException, so building from the cause alone takes over
        // its message, "innen".
        const std::exception_ptr innen = std::make_exception_ptr(EOwnException(QStringLiteral("innen")));
        const QStringList args{QStringLiteral("7"), QStringLiteral("3")};
        const QString format = QStringLiteral("Wert %1 in Zeile %2");
        std::unique_ptr<EOwnException> e;
        switch (kind) {
        case 0:
            e = std::make_unique<EOwnException>(QStringLiteral("Fehler ü"));
            break;
        case 1:
            e = std::make_unique<EOwnException>(innen);
            break;
        case 2:
            // The format's placeholders take the arguments in order: %1 becomes "7" and %2 becomes
            // "3", which gives "Wert 7 in Zeile 3".
            e = std::make_unique<EOwnException>(format, args);
            break;
        case 3:
            e = std::make_unique<EOwnException>(format, args, innen);
            break;
        case 4:
            // A number selects a resource text; the test expects 104 to give "Klient" and 103 to
            // give "Mitarbeiter".
            e = std::make_unique<EOwnException>(104);
            break;
        case 5:
            e = std::make_unique<EOwnException>(103, innen);
            break;
        }
        QCOMPARE(e->Message(), message);
        // what() must return the message as UTF-8; the row with "ü" checks that non-ASCII text
        // survives the conversion.
        QCOMPARE(QString::fromUtf8(e->what()), message);
        QCOMPARE(static_cast<bool>(e->GetCause()), mitUrsache);
        // MessageOf also has to read an EOwnException wrapped in an exception_ptr, not only
        // standard exceptions.
        QCOMPARE(EOwnException::MessageOf(std::make_exception_ptr(*e)), message);
    }

    // --- date-times ---

    void dateValues_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QDate>("datum");
        // Values count days from 1899-12-30 as day 0, so 1900-01-01 is day 2 and the leap day
        // 2024-02-29 is day 45351.
        QTest::newRow("day 0") << 0.0 << QDate(1899, 12, 30);
        QTest::newRow("1900-01-01") << 2.0 << QDate(1900, 1, 1);
        QTest::newRow("leap day") << 45351.0 << QDate(2024, 2, 29);
        // 2999-12-31 is day 401768; the conversion must stay exact at this far date used as an
        // open end.
        QTest::newRow("open end") << 401768.0 << QDate(2999, 12, 31);
    }
    void dateValues()
    {
        QFETCH(double, wert);
        QFETCH(QDate, datum);
        QCOMPARE(OwnDateTime::FromDate(datum), wert);
        QCOMPARE(OwnDateTime::ToDate(wert), datum);
    }

    void dateTimeRoundTrip_data()
    {
        QTest::addColumn<QDateTime>("moment");
        // Rows sit one millisecond from either end of a day, so a conversion that rounds the
        // fraction wrongly lands on the neighbouring millisecond or day.
        QTest::newRow("last millisecond") << QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59, 999));
        QTest::newRow("first millisecond") << QDateTime(QDate(2026, 3, 15), QTime(0, 0, 0, 1));
        QTest::newRow("noon") << QDateTime(QDate(2000, 1, 1), QTime(12, 0));
        QTest::newRow("open end late") << QDateTime(QDate(2999, 12, 31), QTime(23, 59, 59, 999));
    }
    void dateTimeRoundTrip()
    {
        QFETCH(QDateTime, moment);
        const TDateTime wert = OwnDateTime::FromDateTime(moment);
        QCOMPARE(OwnDateTime::ToDateTime(wert), moment);
        QCOMPARE(OwnDateTime::ToDate(wert), moment.date());
        // DateOf cuts the time away and must equal the plain date value; EndOfDay must give
        // 23:59:59.999 of the same day.
        QCOMPARE(OwnDateTime::DateOf(wert), OwnDateTime::FromDate(moment.date()));
        QCOMPARE(OwnDateTime::ToDateTime(OwnDateTime::EndOfDay(wert)),
                 QDateTime(moment.date(), QTime(23, 59, 59, 999)));
    }

    void systemClockIsLocalTime()
    {
        // the fast path must agree with Qt's local time, zone offset
        // included; each zone is asked on a thread of its own, which has
        // no offset kept yet
        for (const QByteArray& tz :
             {QByteArray("UTC"), QByteArray("Europe/Zurich"), QByteArray("Pacific/Auckland")}) {
            // TZ is set before the thread starts, so the new thread's first clock call sees the
            // chosen zone.
            qputenv("TZ", tz);
            TDateTime before = 0;
            TDateTime now = 0;
            TDateTime after = 0;
            TDateTime today = 0;
            QDate date;
            std::thread([&] {
                before = OwnDateTime::FromDateTime(QDateTime::currentDateTime());
                now = TOwnClock::NowDt();
                after = OwnDateTime::FromDateTime(QDateTime::currentDateTime());
                today = TOwnClock::TodayDt();
                date = QDate::currentDate();
            }).join();
            // NowDt must lie between two readings of Qt's local time; the 1e-6 day tolerance is
            // about 86 milliseconds (1e-6 × 86400 s).
            QVERIFY2(before - 1e-6 <= now && now <= after + 1e-6, qPrintable(QStringLiteral("%1: %2 %3 %4")
                                                                                 .arg(QString::fromLatin1(tz))
                                                                                 .arg(before, 0, 'f', 8)
                                                                                 .arg(now, 0, 'f', 8)
                                                                                 .arg(after, 0, 'f', 8)));
            // TodayDt must be midnight of the current local date, that is the whole-day value
            // alone.
            QCOMPARE(today, OwnDateTime::FromDate(date));
        }
        // Removing TZ lets later tests run in the machine's normal zone again.
        qunsetenv("TZ");
    }

    void fractionIsTimeOfDay()
    {
        // The fraction of a day is the time: 18:00 is 18/24 = 0.75 of day 0.
        QCOMPARE(OwnDateTime::EncodeDateTime(1899, 12, 30, 18, 0, 0), 0.75);
        // The format pads day, month and every time part to two digits, in the order
        // day.month.year.
        QCOMPARE(OwnDateTime::FormatDateTime(OwnDateTime::EncodeDateTime(2026, 3, 5, 7, 8, 9)),
                 QStringLiteral("05.03.2026 07:08:09"));
    }

    // --- showing files with the desktop's programs ---

    // The opener answers only by its exit code, perhaps long after it was
    // started (xdg-open: 3 when it finds no program for the kind). When
    // nothing shows the file the user learns where it lies and may keep a
    // copy; what the user chose to keep is the file's content.
    void dateiAnzeige_data()
    {
        QTest::addColumn<QString>("skript"); // empty: no such program
        QTest::addColumn<QString>("speichernUnter");
        QTest::addColumn<bool>("gemeldet");
        QTest::addColumn<bool>("kopiert");
        // A script exiting 0 counts as shown, so even with a save-as answer ready, nothing is
        // reported and no copy is made.
        QTest::newRow("angezeigt") << "exit 0"
                                   << "kopie.pdf" << false << false;
        QTest::newRow("kein Programm für die Art") << "exit 3"
                                                   << "" << true << false;
        QTest::newRow("kein Programm, Kopie gespeichert") << "exit 3"
                                                          << "kopie.pdf" << true << true;
        // The shell kills itself with SIGKILL, so the opener ends abnormally, which counts as not
        // shown.
        QTest::newRow("Programm stürzt ab") << "kill -9 $$"
                                            << "" << true << false;
        // An empty script leaves the program path pointing at a file that is never created, so the
        // opener cannot start at all; this must still be reported.
        QTest::newRow("xdg-open fehlt") << ""
                                        << "kopie.pdf" << true << true;
    }
    void dateiAnzeige()
    {
        QFETCH(QString, skript);
        QFETCH(QString, speichernUnter);
        QFETCH(bool, gemeldet);
        QFETCH(bool, kopiert);
        QTemporaryDir ordner;
        // The space and percent sign in the name check that the path reaches the reported text and
        // the copy unchanged.
        const QString datei = ordner.filePath(QStringLiteral("Bericht mit 100% Zeichen.pdf"));
        QFile pdf(datei);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4 Inhalt");
        pdf.close();
        // Default program path: a name in the temporary folder that nothing creates.
        QString programm = ordner.filePath(QStringLiteral("fehlt"));
        if (!skript.isEmpty()) {
            programm = ordner.filePath(QStringLiteral("oeffner"));
            QFile oeffner(programm);
            QVERIFY(oeffner.open(QIODevice::WriteOnly));
            oeffner.write(("#!/bin/sh\n" + skript + "\n").toUtf8());
            oeffner.close();
            // The script needs the owner's execute bit, or it could not be started as a program.
            QVERIFY(oeffner.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        TTestPrompt prompt;
        if (!speichernUnter.isEmpty())
            prompt.sSpeichernUnter = ordner.filePath(speichernUnter);
        TOwnDateiAnzeige anzeige(programm);

        // Zeige returns before the opener has finished; the outcome is handled later, once its
        // exit status is known.
        anzeige.Zeige(datei, QStringLiteral("Nicht angezeigt, liegt hier: %1"));

        // Polls for up to 30 seconds until no opener is still running, since the report arrives
        // asynchronously.
        QTRY_COMPARE_WITH_TIMEOUT(anzeige.GetLaufend(), 0, 30000);
        // When the file was not shown, exactly one text is expected: the message with %1 replaced
        // by the full path.
        QCOMPARE(prompt.Texts(),
                 gemeldet ? QStringList{"Nicht angezeigt, liegt hier: " + datei} : QStringList());
        QFile kopie(ordner.filePath(QStringLiteral("kopie.pdf")));
        QCOMPARE(kopie.exists(), kopiert);
        if (kopiert) {
            QVERIFY(kopie.open(QIODevice::ReadOnly));
            QCOMPARE(kopie.readAll(), QByteArray("%PDF-1.4 Inhalt"));
        }
        // The viewer never moves or deletes the original file, whatever the outcome.
        QVERIFY(QFile::exists(datei));
    }

    // A copy that cannot be written is said so; nothing half-written stays.
    void dateiAnzeigeKopieScheitert()
    {
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("a.pdf"));
        QFile pdf(datei);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF");
        pdf.close();
        TTestPrompt prompt;
        // The target lies in a subfolder that does not exist, so writing the copy must fail.
        prompt.sSpeichernUnter = ordner.filePath(QStringLiteral("fehlt/kopie.pdf"));

        // The static NichtAngezeigt is called directly, without starting any opener.
        TOwnDateiAnzeige::NichtAngezeigt(datei, QStringLiteral("%1"));

        // Two prompts are expected: the notice itself and then an error about the copy.
        QCOMPARE(prompt.Shown().size(), 2);
        QCOMPARE(prompt.Shown().last().eKind, TOwnPromptKind::Error);
        // The error must name the target path, so the user can see which copy failed.
        QVERIFY2(prompt.LastText().contains(QStringLiteral("fehlt/kopie.pdf")),
                 qPrintable(prompt.LastText()));
        // The folder still holds only the original: no partial copy and no created subfolder
        // remain.
        QCOMPARE(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"a.pdf"});
    }
};

// Runs the tests under a QCoreApplication without a GUI; the event loop it provides lets
// QTRY_COMPARE_WITH_TIMEOUT process the opener's finish.
QTEST_GUILESS_MAIN(TstOwnBasic)
#include "tst_ownbasic.moc"

// The reports as a reader of the PDF sees them: columns where the layout
// puts them, every page numbered, nothing cut, the right rows in the right
// order.
#include "KwBoEinstufung.h"
#include "KwBoJournal.h"
#include "KwBoNotizTitel.h"
#include "KwBoPerson.h"
#include "KwBoQuali.h"
#include "OwnDateiAnzeige.h"
#include "PdfAblage.h"
#include "PdfLesen.h"
#include "PrtAdressetiketten.h"
#include "PrtNotiz.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// Registers TOwnIntList with Qt's meta-type system, which QTest::addColumn and QFETCH need before
// they can carry lists of IDs as a data column.
Q_DECLARE_METATYPE(TOwnIntList)

using namespace PdfLesen;

namespace {

// 10 mm page margin plus the text object's inner gap of 2 px, in points.
double SpalteX(double dLinks)
{
    // Turns a layout position given in pixels at 96 dpi into the point position pdftotext reports:
    // 72/96 = 0.75. For example, the title column at 220 px gives 28.35 + 222 × 0.75 = 194.85 pt.
    return 10.0 / 25.4 * 72.0 + (dLinks + 2.0) * 0.75;
}

// Returns the first word on page iSeite whose text matches exactly, or nullptr if none does. The
// pointer points into arWoerter, so it is only valid while that list lives unchanged.
const Wort* Finde(const QList<Wort>& arWoerter, const QString& sText, int iSeite = 1)
{
    for (const Wort& w : arWoerter)
        if (w.sText == sText && w.iSeite == iSeite)
            return &w;
    return nullptr;
}

// The first page as a reader sees it, for a look at the layout.
void Bild(const QString& sPdf, const QString& sName)
{
    QDir().mkpath(QStringLiteral(MORVENDO_SCREENSHOT_DIR));
    // Each call with the same sName overwrites the earlier picture. Only page 1 is saved.
    Seite(sPdf, 1).save(QStringLiteral(MORVENDO_SCREENSHOT_DIR "/bericht-%1.png").arg(sName));
}

// Builds a point in time in a fixed year, at 9:00 unless an hour and minute are given. The filters
// and expected dates in the tests rely on that year.
TDateTime Am(int iTag, int iMonat, int iStunde = 9, int iMinute = 0)
{
    // The arguments are reordered here: the call takes year, month, day, while Am takes the day
    // first.
    return OwnDateTime::EncodeDateTime(2026, iMonat, iTag, iStunde, iMinute, 0);
}

} // namespace

// Qt runs the test slots in the order they are declared, all against one database filled in
// initTestCase. Later tests add journal, quali and person rows that stay. For example,
// journalFilters expects exactly four titles only because T-Lang is added later, in
// longNoteIsPrintedWhole.
class TstReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<TTestHome> m_obHome;
    // Created before the test home and reset before it in cleanupTestCase. everyPrintIsShown reads
    // the files it recorded as opened, and ohneBetrachterBleibtDerBericht restores a recorder that
    // appends to it.
    std::unique_ptr<TPdfAblage> m_obAblage;
    // Lena, the child whose report most tests print. Null until initTestCase runs.
    TKwBoPerson* m_obKind = nullptr;
    // Tim. He shares only the sibling entry with Lena and also has T-Fremd on his own.
    TKwBoPerson* m_obAnderesKind = nullptr;
    // Eva, a staff member, recorded as the author of every entry made through Journal. The quali
    // tests filter by her.
    TKwBoPerson* m_obErfasser = nullptr;
    // Mia, linked to the sibling entry and then unlinked. Her report must stay without that entry.
    TKwBoPerson* m_obDrittesKind = nullptr;
    // Only the sibling entry gets this type, so filtering by it selects that entry alone.
    static constexpr qint32 kTypGeschwister = 4;

    // Creates and saves one journal entry about Lena alone, authored by Eva, with the same
    // recording and note date. An empty sNotiz is replaced by a short default text. It
    // dereferences m_obErfasser and m_obKind, so it may only run after initTestCase has set them.
    TKwBoJournal* Journal(const QString& sTitel, TDateTime dtDatum, qint32 iTyp, qint32 iVorlage,
                          qint32 iEinstufung, const QString& sNotiz = QString())
    {
        auto* journal = new TKwBoJournal;
        journal->SetTitel(sTitel);
        journal->SetNotiz(sNotiz.isEmpty() ? QStringLiteral("Eine kurze Notiz") : sNotiz);
        journal->SetErfassungsDatum(dtDatum);
        journal->SetNotizDatum(dtDatum);
        journal->SetTyp(iTyp);
        journal->SetVorlageID(iVorlage);
        journal->SetEinstufungID(iEinstufung);
        journal->SetErfasserID(m_obErfasser->GetID());
        auto* link = new TKwBoJournalKind;
        link->SetKindID(m_obKind->GetID());
        journal->GetJournalKindListe().Add(link);
        TTestHome::Accessor().Save(journal);
        return journal;
    }

    // Prints Lena's journal. fnFilter runs after the person filter is set, so it can add filters
    // or change them. CollectData must come before GeneratePdf. The path returned is the one the
    // report gives back, not sDatei itself. sDatei ends up as the PDF's title (see the "spalten"
    // check).
    QString DruckeJournal(const std::function<void(TPrtJournal&)>& fnFilter, const QString& sDatei)
    {
        TPrtJournal report(TTestHome::Accessor());
        report.SetFilterPersonID(m_obKind->GetID());
        fnFilter(report);
        report.CollectData();
        report.GeneratePdf(sDatei);
        return report.GetPdfDatei();
    }

    // The titles of the journal rows, top to bottom.
    static QStringList Titel(const QString& sPdf)
    {
        // Keeps only words that start with "T-", in pdftotext's reading order, with the prefix
        // removed. Entries titled without it, such as "Geschwister", never appear. A title must be
        // a single word to be counted once.
        QStringList titel;
        for (const Wort& w : Woerter(sPdf))
            if (w.sText.startsWith(QLatin1String("T-")))
                titel.append(w.sText.mid(2));
        return titel;
    }

private Q_SLOTS:
    // The four entries below are the only ones the filter table counts on, shown as type,
    // template, grading: Alpha 2/0/0, Beta 1/7/5 at 18:30, Gamma 2/7/6 at 8:00, Delta 1/8/5.
    void initTestCase()
    {
        m_obAblage = std::make_unique<TPdfAblage>();
        m_obHome = std::make_unique<TTestHome>();
        m_obKind = TTestHome::AddPerson(QStringLiteral("Lena"), QStringLiteral("Muster"), {kwfKlient});
        m_obAnderesKind = TTestHome::AddPerson(QStringLiteral("Tim"), QStringLiteral("Andere"), {kwfKlient});
        m_obErfasser =
            TTestHome::AddPerson(QStringLiteral("Eva"), QStringLiteral("Betreuerin"), {kwfMitarbeiter});
        Journal(QStringLiteral("T-Alpha"), Am(10, 1), 2, 0, 0);
        Journal(QStringLiteral("T-Beta"), Am(1, 2, 18, 30), 1, 7, 5);
        Journal(QStringLiteral("T-Gamma"), Am(15, 2, 8), 2, 7, 6);
        Journal(QStringLiteral("T-Delta"), Am(1, 3, 12), 1, 8, 5);
        // About another child only: never in Lena's report.
        TTestHome::AddJournal({m_obAnderesKind}, Am(2, 2), QStringLiteral("T-Fremd"));
        // About Lena and Tim, and first also about Mia, whose link was
        // removed again.
        m_obDrittesKind = TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Dritte"), {kwfKlient});
        // Index 2 is the third of the three links given here. Marking it deleted and then saving
        // is how the test models a link that was removed after the entry was made.
        TKwBoJournal* geschwister = TTestHome::AddJournal({m_obKind, m_obAnderesKind, m_obDrittesKind},
                                                          Am(4, 3), QStringLiteral("Geschwister"));
        geschwister->SetTyp(kTypGeschwister);
        geschwister->GetJournalKindListe().GetJournalKind(2)->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        TTestHome::Accessor().Save(geschwister);
    }

    void cleanupTestCase()
    {
        m_obAblage.reset();
        m_obHome.reset();
    }

    // Each row names the titles it expects in print order. For example, template 7 with grading 5
    // leaves only Beta, since Gamma has grading 6. Sort order 1 groups type 1 (Beta, Delta) before
    // type 2 (Alpha, Gamma), each by date.
    void journalFilters_data()
    {
        QTest::addColumn<TOwnIntList>("typen");
        QTest::addColumn<TOwnIntList>("vorlagen");
        QTest::addColumn<TOwnIntList>("einstufungen");
        QTest::addColumn<QDate>("von");
        QTest::addColumn<QDate>("bis");
        QTest::addColumn<int>("sortierung");
        QTest::addColumn<QStringList>("erwartet");
        // A default QDate is invalid; journalFilters treats it as "no period".
        const QDate ohne;
        const QStringList alle{"Alpha", "Beta", "Gamma", "Delta"};
        // Empty lists must filter nothing. This row expects all four entries with only the empty
        // lists set.
        QTest::newRow("ohne Filter") << TOwnIntList{} << TOwnIntList{} << TOwnIntList{} << ohne << ohne << 0
                                     << alle;
        QTest::newRow("Typ") << TOwnIntList{1} << TOwnIntList{} << TOwnIntList{} << ohne << ohne << 0
                             << QStringList{"Beta", "Delta"};
        QTest::newRow("Vorlage") << TOwnIntList{} << TOwnIntList{7} << TOwnIntList{} << ohne << ohne << 0
                                 << QStringList{"Beta", "Gamma"};
        QTest::newRow("Einstufung") << TOwnIntList{} << TOwnIntList{} << TOwnIntList{5, 6} << ohne << ohne
                                    << 0 << QStringList{"Beta", "Gamma", "Delta"};
        QTest::newRow("Vorlage und Einstufung")
            << TOwnIntList{} << TOwnIntList{7} << TOwnIntList{5} << ohne << ohne << 0 << QStringList{"Beta"};
        // von lies one day after Alpha, so Alpha drops out. bis is Beta's own day, and Beta at
        // 18:30 must still be kept, so the end bound covers that whole day.
        QTest::newRow("bis schliesst den Abend des letzten Tages ein")
            << TOwnIntList{} << TOwnIntList{} << TOwnIntList{} << QDate(2026, 1, 11) << QDate(2026, 2, 1) << 0
            << QStringList{"Beta"};
        // von is Gamma's day and Gamma is recorded at 8:00, so the start bound has to begin with
        // that day's first hour.
        QTest::newRow("von schliesst den ganzen ersten Tag ein")
            << TOwnIntList{} << TOwnIntList{} << TOwnIntList{} << QDate(2026, 2, 15) << QDate(2026, 12, 31)
            << 0 << QStringList{"Gamma", "Delta"};
        QTest::newRow("nach Typ, dann Datum") << TOwnIntList{} << TOwnIntList{} << TOwnIntList{} << ohne
                                              << ohne << 1 << QStringList{"Beta", "Delta", "Alpha", "Gamma"};
    }

    void journalFilters()
    {
        QFETCH(TOwnIntList, typen);
        QFETCH(TOwnIntList, vorlagen);
        QFETCH(TOwnIntList, einstufungen);
        QFETCH(QDate, von);
        QFETCH(QDate, bis);
        QFETCH(int, sortierung);
        QFETCH(QStringList, erwartet);
        // The lambda captures the fetched values by reference. This is fine because DruckeJournal
        // calls it before returning.
        const QString pdf = DruckeJournal(
            [&](TPrtJournal& r) {
                r.SetFilterNotizTyp(typen);
                r.SetFilterVorlage(vorlagen);
                r.SetFilterEinstufung(einstufungen);
                // Only von is checked, so every row gives either both dates or neither.
                if (von.isValid())
                    r.SetFilterDatum(OwnDateTime::FromDate(von), OwnDateTime::FromDate(bis));
                // The integer column is cast straight to the sort enum, so row values must be
                // valid enumerators.
                r.SetSortierTyp(static_cast<TKwPrtNotizSortierTyp>(sortierung));
            },
            QStringLiteral("filter"));
        QCOMPARE(Titel(pdf), erwartet);
    }

    // Checks that filter values are bound as parameters instead of being written into the SQL
    // text. Neither the person ID nor the year may appear literally. The count of five is checked
    // exactly, and the person ID must be the first parameter.
    void statementBindsItsValues()
    {
        TPrtJournal report(TTestHome::Accessor());
        report.SetFilterNotizTyp({1, 2});
        report.SetFilterDatum(Am(1, 1), Am(31, 1));
        const TKwPrtSql sql = report.BuildSql(42);
        QVERIFY(!sql.sSql.contains(QLatin1String("42")));
        QVERIFY(!sql.sSql.contains(QLatin1String("2026")));
        QCOMPARE(sql.arParameter.size(), 5);
        QCOMPARE(sql.arParameter.first().toInt(), 42);
    }

    void columnsStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<bool>("erfasser");
        QTest::addColumn<double>("titel");
        QTest::addColumn<double>("notiz");
        QTest::newRow("ohne Erfasser") << false << 220.0 << 400.0;
        QTest::newRow("mit Erfasser") << true << 340.0 << 520.0;
    }

    void columnsStandWhereTheLayoutPutsThem()
    {
        QFETCH(bool, erfasser);
        QFETCH(double, titel);
        QFETCH(double, notiz);
        const QString pdf =
            DruckeJournal([&](TPrtJournal& r) { r.SetShowErfasser(erfasser); }, QStringLiteral("spalten"));
        const QList<Wort> woerter = Woerter(pdf);
        // Pairs each word with the left edge, in pixels, where it must begin on page 1. The date
        // and "Muster" are Alpha's row values below the headings.
        struct
        {
            const char* szWort;
            double dLinks;
        } const spalten[] = {{"Datum", 0},     {"Kinder", 80},     {"Typ", 170},      {"Titel", titel},
                             {"Notiz", notiz}, {"T-Alpha", titel}, {"10.01.2026", 0}, {"Muster", 0}};
        for (const auto& s : spalten) {
            const Wort* w = Finde(woerter, QString::fromLatin1(s.szWort));
            QVERIFY2(w, s.szWort);
            // "Muster" is only required to exist. Its position is not checked.
            if (QLatin1String(s.szWort) != QLatin1String("Muster"))
                QVERIFY2(qAbs(w->dX - SpalteX(s.dLinks)) < 1.0, s.szWort);
        }
        // The heading and Eva's surname must appear exactly when the author column is switched on.
        QCOMPARE(Finde(woerter, QStringLiteral("Erfasser")) != nullptr, erfasser);
        QCOMPARE(Finde(woerter, QStringLiteral("Betreuerin")) != nullptr, erfasser);
        if (erfasser)
            QVERIFY(qAbs(Finde(woerter, QStringLiteral("Erfasser"))->dX - SpalteX(220)) < 1.0);
        // The date keeps its one line: the column is wide enough for it.
        const Wort* datum = Finde(woerter, QStringLiteral("10.01.2026"));
        // A date wrapped onto a second line would start lower than the title in the same row.
        QVERIFY(qAbs(datum->dY - Finde(woerter, QStringLiteral("T-Alpha"))->dY) < 1.0);
        // The PDF carries the file name as its title.
        QCOMPARE(Info(pdf, QStringLiteral("Title")), QStringLiteral("spalten"));
        Bild(pdf, erfasser ? QStringLiteral("journal-mit-erfasser") : QStringLiteral("journal"));
    }

    // An entry about two children names both in the report of either of
    // them; a child whose link was removed is neither named nor printed for.
    void childrenColumnNamesEveryChild_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("kinder");
        // Both linked children are listed as surname and first name, separated by a comma, in the
        // same order for either child's report.
        QTest::newRow("für Lena") << 0 << QStringLiteral("Muster Lena, Andere Tim");
        QTest::newRow("für Tim") << 1 << QStringLiteral("Muster Lena, Andere Tim");
        QTest::newRow("für Mia, entfernt") << 2 << QString();
    }

    void childrenColumnNamesEveryChild()
    {
        QFETCH(int, kind);
        QFETCH(QString, kinder);
        // Picks the child for this row by index: 0 Lena, 1 Tim, 2 Mia.
        const TKwBoPerson* person = QList<TKwBoPerson*>{m_obKind, m_obAnderesKind, m_obDrittesKind}[kind];
        TPrtJournal report(TTestHome::Accessor());
        report.SetFilterPersonID(person->GetID());
        report.SetFilterNotizTyp({kTypGeschwister});
        report.CollectData();
        report.GeneratePdf(QStringLiteral("geschwister"));
        const QList<Wort> woerter = Woerter(report.GetPdfDatei());
        // The words of the children column below its heading, in reading order.
        const double kopf = Finde(woerter, QStringLiteral("Kinder"))->dY;
        QStringList spalte;
        for (const Wort& w : woerter)
            if (w.dY > kopf + 1 && w.dX > SpalteX(80) - 1 && w.dX < SpalteX(170) - 1)
                spalte.append(w.sText);
        // pdftotext splits "Muster Lena, Andere Tim" into four words. Joining them with spaces
        // rebuilds the text to compare.
        QCOMPARE(spalte.join(QLatin1Char(' ')), kinder);
        QCOMPARE(Finde(woerter, QStringLiteral("Geschwister")) != nullptr, !kinder.isEmpty());
    }

    // The first page says what the paper holds: the period and the filters
    // it was printed with, when and by whom. The column headings stay
    // where they were, below it.
    void firstPageNamesFiltersAndPrinter()
    {
        const TKwBoEinstufung* einstufung = TTestHome::Accessor().GetEinstufungListe().GetEinstufung(0);
        TPrtJournal report(TTestHome::Accessor());
        report.SetFilterPersonID(m_obKind->GetID());
        report.SetFilterDatum(Am(1, 1), Am(31, 3));
        report.SetFilterNotizTyp({1, 2});
        report.SetFilterEinstufung({einstufung->GetID()});
        report.SetGedrucktVon(QStringLiteral("Betreuerin Eva"));
        report.CollectData();
        report.GeneratePdf(QStringLiteral("angaben"));
        // simplified collapses line breaks and runs of spaces, so header text that the layout
        // spread over several lines still matches the one expected string.
        const QString text = Text(report.GetPdfDatei()).simplified();
        // "Vorlagen: alle" comes from leaving the template filter unset. The print time is written
        // out in full, so the report's clock must give exactly that time.
        const QString erwartet =
            QStringLiteral("Zeitraum: 01.01.2026 – 31.03.2026; Journaltypen: %1, %2; "
                           "Vorlagen: alle; Einstufungen: %3; Gedruckt am 15.03.2026 "
                           "10:30:00 von Betreuerin Eva")
                .arg(TKwHelper::GetNotizTypTitel(TTestHome::Accessor().GetNotizTitelListe(), 1),
                     TKwHelper::GetNotizTypTitel(TTestHome::Accessor().GetNotizTitelListe(), 2),
                     einstufung->GetName());
        QVERIFY2(text.contains(erwartet), qPrintable(text));
        const QList<Wort> woerter = Woerter(report.GetPdfDatei());
        // beside the name, above the headings, which keep their columns
        QVERIFY(Finde(woerter, QStringLiteral("Zeitraum:"))->dX > SpalteX(200) - 1);
        QVERIFY(Finde(woerter, QStringLiteral("Gedruckt"))->dY < Finde(woerter, QStringLiteral("Datum"))->dY);
        QVERIFY(qAbs(Finde(woerter, QStringLiteral("Titel"))->dX - SpalteX(220)) < 1.0);
        // only on the first page
        QCOMPARE(Text(report.GetPdfDatei()).count(QStringLiteral("Gedruckt am")), 1);
        Bild(report.GetPdfDatei(), QStringLiteral("journal-angaben"));
    }

    // No entry in the test data has type 999, so the report has no rows. The column headings and
    // the page footer must still be printed, on one single page.
    void emptyReportHasHeaderAndFooterOnly()
    {
        const QString pdf =
            DruckeJournal([](TPrtJournal& r) { r.SetFilterNotizTyp({999}); }, QStringLiteral("leer"));
        const QList<Wort> woerter = Woerter(pdf);
        QVERIFY(Finde(woerter, QStringLiteral("Datum")));
        QVERIFY(Finde(woerter, QStringLiteral("Seite")));
        QVERIFY(Titel(pdf).isEmpty());
        QCOMPARE(Info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    }

    // A note of 100 000 characters continues over as many pages as it
    // needs: every word arrives, in order, and every page has its footer.
    void longNoteIsPrintedWhole()
    {
        // Each piece is "w", six zero-padded digits and a space: 8 characters. The loop stops once
        // the note holds 100000 characters, after exactly 12500 pieces, so n ends at 12500.
        QString notiz;
        int n = 0;
        while (notiz.size() < 100000)
            notiz += QStringLiteral("w%1 ").arg(++n, 6, 10, QLatin1Char('0'));
        // Type 3 is used by no other entry, so filtering by it prints only this long note.
        Journal(QStringLiteral("T-Lang"), Am(5, 3), 3, 0, 0, notiz);
        TPrtJournal report(TTestHome::Accessor());
        report.SetFilterPersonID(m_obKind->GetID());
        report.SetFilterNotizTyp({3});
        report.CollectData();
        report.GeneratePdf(QStringLiteral("lang"));
        const QList<Wort> woerter = Woerter(report.GetPdfDatei());
        int erwartet = 1;
        QList<int> fussSeiten;
        // Walks all words in reading order. Numbered words must come without gaps or swaps, and
        // each "Seite" must be followed by the number of the page it stands on.
        for (int i = 0; i < woerter.size(); ++i) {
            const Wort& w = woerter[i];
            // Only words of exactly 7 characters starting with "w" are counted, which keeps other
            // text out of the sequence.
            if (w.sText.size() == 7 && w.sText.startsWith(QLatin1Char('w'))) {
                QCOMPARE(w.sText, QStringLiteral("w%1").arg(erwartet, 6, 10, QLatin1Char('0')));
                ++erwartet;
            }
            // The bounds check keeps woerter[i + 1] valid if "Seite" is the last word of the
            // document.
            if (w.sText == QLatin1String("Seite") && i + 1 < woerter.size()) {
                QCOMPARE(woerter[i + 1].sText, QString::number(w.iSeite));
                fussSeiten.append(w.iSeite);
            }
        }
        // erwartet is one past the last number found, so this proves every piece arrived.
        QCOMPARE(erwartet - 1, n);
        Bild(report.GetPdfDatei(), QStringLiteral("journal-lange-notiz"));
        QVERIFY(report.GetSeiten() > 3);
        // One footer per page. A page without a footer would make the list shorter, and a page
        // with two would make it longer.
        QCOMPARE(fussSeiten.size(), report.GetSeiten());
        // The footer stands at the right edge of every page.
        for (const Wort& w : woerter)
            if (w.sText == QLatin1String("Seite"))
                QVERIFY(w.dX > SpalteX(900));
    }

    // Type 2 selects Alpha and Gamma, so the page holds two data rows.
    void oddRowsAreShaded()
    {
        const QString pdf =
            DruckeJournal([](TPrtJournal& r) { r.SetFilterNotizTyp({2}); }, QStringLiteral("zeilen"));
        // Rendered at 96 dpi, one layout pixel is one image pixel, and the 10 mm margin is 37.8
        // pixels.
        const QImage seite = Seite(pdf, 1);
        QVERIFY(!seite.isNull());
        // Far right in the text column, where the short notes leave paper
        // free: the title band ends at 40, each row is 20 high.
        const int x = qRound(10.0 / 25.4 * 96.0 + 1000);
        // Samples one pixel column near the right edge. For example, farbe(50) reads image row
        // qRound(87.8) = 88, inside the first data row (40–60), which must stay white. farbe(70)
        // falls in the second row (60–80), which must be shaded.
        auto farbe = [&](double dY) { return seite.pixelColor(x, qRound(10.0 / 25.4 * 96.0 + dY)); };
        QCOMPARE(farbe(50), QColor(Qt::white));
        QVERIFY(farbe(70) != QColor(Qt::white));
    }

    // Only the person filter is set, and the name is checked before any data is collected or
    // printed.
    void fileNameNamesTheChildAndTheTime()
    {
        TPrtJournal report(TTestHome::Accessor());
        report.SetFilterPersonID(m_obKind->GetID());
        QCOMPARE(report.GetDateiName(),
                 QStringLiteral("%1_Muster_Lena_15.03.2026_10.30.00").arg(TKwHelper::GetApplName()));
    }

    // The quali entry saved here stays in the database for the later quali test, which therefore
    // filters by its own type.
    void qualiReportHasNoChildrenColumn()
    {
        auto* quali = new TKwBoQuali;
        quali->SetTitel(QStringLiteral("T-Kurs"));
        quali->SetNotiz(QStringLiteral("Erste Hilfe"));
        quali->SetNotizDatum(Am(3, 3));
        quali->SetMitarbeiterID(m_obErfasser->GetID());
        quali->SetErfasserID(m_obErfasser->GetID());
        TTestHome::Accessor().Save(quali);
        TPrtQuali report(TTestHome::Accessor());
        report.SetFilterPersonID(m_obErfasser->GetID());
        report.CollectData();
        report.GeneratePdf(QStringLiteral("quali"));
        const QList<Wort> woerter = Woerter(report.GetPdfDatei());
        QVERIFY(!Finde(woerter, QStringLiteral("Kinder")));
        // Without a children column, the type column moves left to 100 px.
        QVERIFY(qAbs(Finde(woerter, QStringLiteral("Typ"))->dX - SpalteX(100)) < 1.0);
        QVERIFY(Finde(woerter, QStringLiteral("T-Kurs")));
        QVERIFY(Finde(woerter, QStringLiteral("03.03.2026")));
        Bild(report.GetPdfDatei(), QStringLiteral("quali"));
    }

    // The type column breaks a title only between its words: a word wider
    // than the column reaches into the free room beside it, up to the next
    // column, and one wider still is shortened with "…".
    void qualiTypeBreaksOnlyBetweenWords_data()
    {
        // The type column runs from 100 to 220 px. An empty word list marks the case where the
        // type must be cut short with an ellipsis.
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QStringList>("woerter");
        QTest::newRow("mit Schrägstrich")
            << QStringLiteral("Krankheit / Unfall") << QStringList{"Krankheit", "/", "Unfall"};
        QTest::newRow("ein breites Wort")
            << QStringLiteral("Vereinbarungen") << QStringList{"Vereinbarungen"};
        QTest::newRow("zwei breite Wörter")
            << QStringLiteral("Ausbildung Praxisausbildung") << QStringList{"Ausbildung", "Praxisausbildung"};
        QTest::newRow("zu breit") << QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmütze")
                                  << QStringList{};
    }

    void qualiTypeBreaksOnlyBetweenWords()
    {
        QFETCH(QString, typ);
        QFETCH(QStringList, woerter);
        // Each row saves its own type title, and the report filters by its ID, so entries left
        // over from earlier rows and tests do not show up.
        auto* titel = new TKwBoNotizTitel;
        titel->SetTitel(typ);
        titel->SetTyp(kwnaQuali);
        TTestHome::Accessor().Save(titel);
        auto* quali = new TKwBoQuali;
        quali->SetTitel(QStringLiteral("Gespräch"));
        quali->SetNotiz(QStringLiteral("Notiz"));
        quali->SetNotizDatum(Am(2, 3));
        quali->SetTyp(titel->GetID());
        quali->SetMitarbeiterID(m_obErfasser->GetID());
        quali->SetErfasserID(m_obErfasser->GetID());
        TTestHome::Accessor().Save(quali);
        TPrtQuali report(TTestHome::Accessor());
        report.SetFilterPersonID(m_obErfasser->GetID());
        report.SetFilterNotizTyp({titel->GetID()});
        report.CollectData();
        report.GeneratePdf(QStringLiteral("qualityp"));
        const QList<Wort> alle = Woerter(report.GetPdfDatei());
        const double kopf = Finde(alle, QStringLiteral("Typ"))->dY;
        QStringList spalte;
        for (const Wort& w : alle) {
            // Collects the words below the heading that start inside the type column. Each of them
            // must also end before the title column, with 1 pt to spare.
            if (w.dY > kopf + 1 && w.dX > SpalteX(100) - 1 && w.dX < SpalteX(220) - 1) {
                spalte.append(w.sText);
                // never into the title column
                QVERIFY2(w.dXEnde < SpalteX(220) - 1, qPrintable(w.sText));
            }
        }
        // Truncated case: exactly one word must remain. It ends in the ellipsis character
        // (U+2026), and without that character it is the start of the full type name.
        if (woerter.isEmpty()) {
            QCOMPARE(spalte.size(), 1);
            QVERIFY2(spalte[0].endsWith(QChar(0x2026)) && typ.startsWith(spalte[0].chopped(1)),
                     qPrintable(spalte[0]));
        } else {
            QCOMPARE(spalte, woerter);
        }
        QVERIFY(Finde(alle, QStringLiteral("Gespräch")));
    }

    void addressListMatchesWholeCodes()
    {
        // Anna and Karl are added only here. Eva, Lena and the others from initTestCase are also
        // in the database.
        TTestHome::AddPerson(QStringLiteral("Anna"), QStringLiteral("Mitarbeit"), {kwfMitarbeiter});
        TTestHome::AddPerson(QStringLiteral("Karl"), QStringLiteral("Familie"), {kwfKontaktfamilie});
        // Stored as "1011": holds 10 and 11, not 01.
        TTestHome::AddPerson(QStringLiteral("Nina"), QStringLiteral("Nachbar"),
                             {kwfLehrkraft, kwfPersonenAdmin});
        // Each case lists the names that must appear in the printed list and the names that must
        // not.
        struct
        {
            TOwnIntList arFunktionen;
            QStringList arDrin;
            QStringList arNicht;
        } const faelle[] = {
            {{kwfMitarbeiter, kwfKontaktfamilie},
             {"Mitarbeit", "Familie", "Betreuerin"},
             {"Nachbar", "Muster"}},
            {{kwfSystemAdmin}, {}, {"Nachbar", "Mitarbeit"}},
            {{kwfLehrkraft}, {"Nachbar"}, {"Mitarbeit"}},
        };
        for (const auto& fall : faelle) {
            TPrtAdressetiketten report(TTestHome::Accessor());
            // The report keeps a pointer to the list. fall outlives the report in each pass, so
            // the pointer stays valid while it is used.
            report.SetZuDruckendeFunktionen(&fall.arFunktionen);
            report.CollectData();
            report.GeneratePdf(QStringLiteral("adressen"));
            const QString text = Text(report.GetPdfDatei());
            // Every case writes the same picture file, so only the last case's list remains.
            Bild(report.GetPdfDatei(), QStringLiteral("adressliste"));
            QVERIFY(text.contains(QLatin1String("Adressliste")));
            for (const QString& name : fall.arDrin)
                QVERIFY2(text.contains(name), qPrintable(name));
            for (const QString& name : fall.arNicht)
                QVERIFY2(!text.contains(name), qPrintable(name));
        }
    }

    // The address list and the persons as the start loads them come in
    // German order, on the files as on the server.
    void personsInGermanOrder()
    {
        // Lowercase and umlaut names test German order, where case is ignored and Ä and Ö sort as
        // A and O. So "adam" comes before "Ähm" (d before h), and "Oberle" before "Özdemir" (b
        // before z).
        for (const char* name : {"Oberle", "Zander", "adam", "Özdemir", "Ähm"})
            TTestHome::AddPerson(QStringLiteral("Vera"), QString::fromUtf8(name), {kwfVerwandt});
        // The same name by first name.
        TTestHome::AddPerson(QStringLiteral("Beat"), QStringLiteral("Oberle"), {kwfVerwandt});
        // Surnames only, in the order the person list loaded at start must yield.
        const QStringList deutsch{QStringLiteral("adam"), QStringLiteral("Ähm"), QStringLiteral("Oberle"),
                                  QStringLiteral("Özdemir"), QStringLiteral("Zander")};

        const TOwnIntList verwandte{kwfVerwandt};
        TPrtAdressetiketten report(TTestHome::Accessor());
        report.SetZuDruckendeFunktionen(&verwandte);
        report.CollectData();
        report.GeneratePdf(QStringLiteral("adressen-reihenfolge"));
        QStringList zeilen;
        // Keeps the lines naming one of the added relatives. The first two fields of each are
        // surname and first name. Beat comes before Vera under the same surname Oberle.
        for (const QString& zeile : Text(report.GetPdfDatei()).split(QLatin1Char('\n'))) {
            if (zeile.contains(QStringLiteral("Vera")) || zeile.contains(QStringLiteral("Beat")))
                zeilen.append(zeile.simplified().section(QLatin1Char(' '), 0, 1));
        }
        QCOMPARE(zeilen, QStringList({QStringLiteral("adam Vera"), QStringLiteral("Ähm Vera"),
                                      QStringLiteral("Oberle Beat"), QStringLiteral("Oberle Vera"),
                                      QStringLiteral("Özdemir Vera"), QStringLiteral("Zander Vera")}));

        // Loads the persons the way the start does. Only the expected surnames are kept, each
        // once, since Oberle occurs twice.
        TKwBoPersonListe geladen;
        TKwDBManager::GetInstance().LoadPersonListe(geladen);
        QStringList namen;
        for (const TKwBoPerson* person : geladen) {
            if (deutsch.contains(person->GetName()) && !namen.contains(person->GetName()))
                namen.append(person->GetName());
        }
        QCOMPARE(namen, deutsch);
    }

    void everyPrintIsShown()
    {
        // Cleared first, because earlier tests have also printed and been recorded.
        m_obAblage->arGeoeffnet.clear();
        DruckeJournal([](TPrtJournal&) {}, QStringLiteral("gezeigt"));
        QCOMPARE(m_obAblage->arGeoeffnet.size(), 1);
        // The file must lie in the test's PDF folder, and neither group nor others may read it.
        QVERIFY(m_obAblage->arGeoeffnet.first().startsWith(m_obAblage->Pfad()));
        QCOMPARE(QFileInfo(m_obAblage->arGeoeffnet.first()).permissions() &
                     (QFile::ReadOther | QFile::ReadGroup),
                 QFileDevice::Permissions());
    }

    // Without a PDF viewer (the desktop's opener fails after it started)
    // the user learns where the report lies and keeps a copy of it.
    void ohneBetrachterBleibtDerBericht()
    {
        QTemporaryDir ordner;
        const QString oeffner = ordner.filePath(QStringLiteral("xdg-open"));
        QFile skript(oeffner);
        QVERIFY(skript.open(QIODevice::WriteOnly));
        skript.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
        skript.close();
        QVERIFY(skript.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        TOwnDateiAnzeige anzeige(oeffner);
        TOwnDateiAnzeige::Set(&anzeige);
        // the desktop's viewer instead of the recorder, for this test only
        TPrtBasic::SetPdfOeffner({});
        // qScopeGuard runs when the test leaves its scope, so a failed check further down still
        // removes the opener and puts back a recorder. That recorder appends the file to
        // arGeoeffnet and reports success.
        const auto zurueck = qScopeGuard([this] {
            TOwnDateiAnzeige::Set(nullptr);
            TPrtBasic::SetPdfOeffner([this](const QString& sDatei) {
                m_obAblage->arGeoeffnet.append(sDatei);
                return true;
            });
        });
        // Records the messages the report shows and answers the save dialog with a path in the
        // temporary folder.
        TTestPrompt prompt;
        prompt.sSpeichernUnter = ordner.filePath(QStringLiteral("Bericht.pdf"));

        const QString pdf = DruckeJournal([](TPrtJournal&) {}, QStringLiteral("ohne Betrachter"));

        // The failure is only known once the opener has exited, so the test waits up to 30 s for
        // exactly one message.
        QTRY_COMPARE_WITH_TIMEOUT(prompt.Shown().size(), 1, 30000);
        QVERIFY2(
            prompt.LastText().startsWith(QStringLiteral("Es ist kein Programm zum Anzeigen von PDF-Dateien "
                                                        "eingerichtet. Die Datei liegt hier:\n") +
                                         QDir::toNativeSeparators(pdf)),
            qPrintable(prompt.LastText()));
        // The original file must remain, and the saved copy must match it byte for byte.
        QVERIFY(QFile::exists(pdf));
        QFile original(pdf), kopie(ordner.filePath(QStringLiteral("Bericht.pdf")));
        QVERIFY(original.open(QIODevice::ReadOnly) && kopie.open(QIODevice::ReadOnly));
        QCOMPARE(kopie.readAll(), original.readAll());
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstReports)
#include "tst_reports.moc"

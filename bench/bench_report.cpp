// Report and statistics benchmarks on the synthetic ten-year home: a journal
// report of 2 000 entries for one child from the click to the written file,
// beside the floor of drawing the same text with bare QPainter calls on
// QPdfWriter; and opening the statistics dialog with its three charts.
//
//   bench_report [--scale=F] [benchmark options]

#include "BenchHome.h"

#include "DlgStatistic.h"
#include "KwBoJournal.h"
#include "KwBoPerson.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwUserManager.h"
#include "OwnClock.h"
#include "PrtNotiz.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <memory>

namespace {

// Times the journal report for one child, from collecting its data to the written PDF, against a
// floor that draws the same rows with bare QPainter calls, and times showing the statistics
// dialog. Every benchmark opens the shared home through g_obHome and closes it at its end, so main
// must set g_obHome before RunSpecifiedBenchmarks. KindMitEintraegen picks the same child for both
// report benchmarks, and the floor loads its rows with the report's own BuildSql.
TBenchHome* g_obHome = nullptr;
// The count a child must reach; the top-up loop adds entries until the chosen child has at least
// this many journal links.
constexpr int kEintraege = 2000;

// A child with about kEintraege entries, topped up to that many if none has them.
qint32 KindMitEintraegen()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    // Journal links per child ID, counted over all rows the query returns.
    QHash<qint32, int> anzahl;
    TKwBoJournalListe alle;
    accessor.LoadJournalListeWithSQL(alle,
                                     QStringLiteral("SELECT j.*, jk.ID AS ID_1, jk.DbStatus AS DbStatus_1, "
                                                    "jk.FK_KindID FROM Journal j JOIN JournalKind jk ON "
                                                    "(j.ID = jk.FK_JournalID) WHERE j.DbStatus <> 3"),
                                     {}, true, false);
    for (const TKwBoJournal* j : alle)
        for (const TKwBoJournalKind* k : j->GetJournalKindListe())
            ++anzahl[k->GetKindID()];
    // The child with the fewest entries from kEintraege on, else the one
    // with the most.
    qint32 kind = 0;
    // Example with counts A=1500, B=2300, C=2100 in that order: A is taken as the first, B
    // replaces it because it reaches 2000 and A does not, and C replaces B as the smaller count
    // still at 2000 or more. C is returned and nothing is added. Only ties make the choice depend
    // on QHash's iteration order.
    for (auto it = anzahl.cbegin(); it != anzahl.cend(); ++it) {
        const int bisher = anzahl.value(kind);
        const bool besser = kind == 0 ||
                            (it.value() >= kEintraege && (bisher < kEintraege || it.value() < bisher)) ||
                            (bisher < kEintraege && it.value() > bisher);
        if (besser)
            kind = it.key();
    }
    // Each missing entry is dated 0.1 further back from NowDt than the previous one and saved on
    // its own; with no links at all, kind stays 0 and all kEintraege entries are created for ID 0.
    for (int i = anzahl.value(kind); i < kEintraege; ++i) {
        auto* journal = new TKwBoJournal;
        journal->SetTitel(QStringLiteral("Ergänzt %1").arg(i));
        journal->SetNotiz(QStringLiteral("Ein Eintrag, damit das Kind %1 Einträge hat.").arg(kEintraege));
        journal->SetNotizDatum(TOwnClock::NowDt() - i * 0.1);
        journal->SetErfassungsDatum(journal->GetNotizDatum());
        auto* link = new TKwBoJournalKind;
        link->SetKindID(kind);
        journal->GetJournalKindListe().Add(link);
        accessor.Save(journal);
    }
    return kind;
}

void BM_JournalBericht(benchmark::State& state)
{
    g_obHome->Open();
    // Picking and topping up happen before the timing loop, so saving entries never counts toward
    // the report time.
    const qint32 kind = KindMitEintraegen();
    int seiten = 0;
    int zeilen = 0;
    // A fresh report per iteration times collecting and PDF writing together; seiten keeps the
    // last run's page count.
    for (auto _ : state) {
        TPrtJournal report(TKwDataAccessor::GetInstance());
        report.SetFilterPersonID(kind);
        report.SetShowErfasser(true);
        report.CollectData();
        report.GeneratePdf(QStringLiteral("bench"));
        seiten = report.GetSeiten();
    }
    // The entry counter comes from a separate BuildSql load after the timed loop.
    TPrtJournal zaehler(TKwDataAccessor::GetInstance());
    zaehler.SetFilterPersonID(kind);
    TKwBoJournalListe liste;
    const TKwPrtSql sql = zaehler.BuildSql(kind);
    TKwDataAccessor::GetInstance().LoadJournalListeWithSQL(liste, sql.sSql, sql.arParameter, true, false);
    zeilen = liste.Count();
    state.counters["seiten"] = seiten;
    state.counters["eintraege"] = zeilen;
    g_obHome->Close();
}

// The same entries' texts drawn into the same columns with QPainter's own
// word wrap, a new page when the next row does not fit; no data loading,
// no variables, no page footer.
void BM_Boden(benchmark::State& state)
{
    g_obHome->Open();
    const qint32 kind = KindMitEintraegen();
    TPrtJournal report(TKwDataAccessor::GetInstance());
    // The rows are loaded once, outside the loop, so only layout and drawing are timed.
    const TKwPrtSql sql = report.BuildSql(kind);
    TKwBoJournalListe liste;
    TKwDataAccessor::GetInstance().LoadJournalListeWithSQL(liste, sql.sSql, sql.arParameter, true, false);
    const TKwBoPersonListe& personen = TKwDataAccessor::GetInstance().GetPersonListe();
    int seiten = 0;
    for (auto _ : state) {
        QBuffer puffer;
        puffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&puffer);
        // At 96 dpi the painter's units match paintRectPixels(96), so the column positions and
        // unten share one scale.
        pdf.setResolution(96);
        pdf.setPageOrientation(QPageLayout::Landscape);
        QPainter p(&pdf);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(9);
        p.setFont(font);
        const double unten = pdf.pageLayout().paintRectPixels(96).height() - 20;
        double y = 40;
        seiten = 1;
        for (const TKwBoJournal* j : liste) {
            const TKwBoPerson* erfasser = personen.GetPersonWithNr(j->GetErfasserID());
            const struct
            {
                double dLinks, dBreite;
                QString sText;
            } spalten[] = {
                {0, 80, OwnDateTime::FormatDate(j->GetNotizDatum())},
                {80, 90, j->GetJournalKindListe().GetAllKinderFullName(personen, j->GetAlleKinder())},
                {170, 50,
                 TKwHelper::GetNotizTypTitelKurz(TKwDataAccessor::GetInstance().GetNotizTitelListe(),
                                                 j->GetTyp())},
                {220, 120, erfasser ? erfasser->GetFullName() : QString()},
                {340, 180, j->GetTitel()},
                {520, 530, j->GetNotiz()}};
            // Each column is measured in a box 10000 high, so boundingRect returns its wrapped
            // height; the row takes the tallest of the six, at least 20. The columns span 0 to
            // 1050 (80+90+50+120+180+530).
            double hoehe = 20;
            QRectF rahmen[6];
            for (int i = 0; i < 6; ++i) {
                rahmen[i] = p.boundingRect(QRectF(spalten[i].dLinks, 0, spalten[i].dBreite, 10000),
                                           Qt::TextWordWrap, spalten[i].sText);
                hoehe = std::max(hoehe, rahmen[i].height());
            }
            if (y + hoehe > unten) {
                pdf.newPage();
                ++seiten;
                y = 0;
            }
            for (int i = 0; i < 6; ++i)
                p.drawText(QRectF(spalten[i].dLinks, y, spalten[i].dBreite, hoehe), Qt::TextWordWrap,
                           spalten[i].sText);
            y += hoehe;
        }
        // end() completes the PDF in the buffer, and reading its size afterwards keeps the output
        // from counting as unused.
        p.end();
        benchmark::DoNotOptimize(puffer.size());
    }
    state.counters["seiten"] = seiten;
    state.counters["eintraege"] = liste.Count();
    g_obHome->Close();
}

void BM_StatistikOeffnen(benchmark::State& state)
{
    g_obHome->Open();
    // The current user is set before the dialog exists; InitDialog runs once outside the loop, so
    // only ShowDialog and the events it posts are timed.
    TKwUserManager::GetInstance().SetCurrentUser(
        TKwDataAccessor::GetInstance().GetPersonListe().GetSystemAdmin());
    TDlgStatistic dlg;
    dlg.InitDialog();
    for (auto _ : state) {
        dlg.ShowDialog();
        QApplication::processEvents();
    }
    g_obHome->Close();
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QApplication start without a display; XDG_RUNTIME_DIR points at
    // a temporary directory that lives until main returns.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir temp;
    qputenv("XDG_RUNTIME_DIR", temp.path().toLocal8Bit());
    QApplication app(argc, argv);
    TBenchHome home(argc, argv);
    if (!home.IsReady())
        return 1;
    g_obHome = &home;
    // Every PDF a report writes is handed to this lambda, which ignores the path and returns true.
    TPrtBasic::SetPdfOeffner([](const QString&) { return true; });
    for (auto [name, fn] :
         {std::pair{"BM_JournalBericht", &BM_JournalBericht}, std::pair{"BM_Boden", &BM_Boden},
          std::pair{"BM_StatistikOeffnen", &BM_StatistikOeffnen}})
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Main-window benchmarks on the synthetic ten-year home: rebuilding the
// journal list for its twelve-month window and the person list, taking in
// another workstation's save row by row and by loading everything, and the
// time from start to the painted main window with the share of LoadAll in it.
// The two rebuilds also for a staff member in a group with every child,
// once with everybody seeing every child and once with the rule that asks
// each row whether he may see it: the same rows, so the difference is the
// rule's cost.
//
//   bench_ui [--scale=F] [benchmark options]

#include "BenchHome.h"

#include "KwAenderungsstand.h"
#include "KwBoEinstellungen.h"
#include "KwBoGruppe.h"
#include "KwBoGruppePerson.h"
#include "KwBoPerson.h"
#include "KwDBManager.h"
#include "KwDBTables.h"
#include "KwDataAccessor.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnClock.h"
#include "OwnListView.h"
#include "WinMain.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

TBenchHome* g_obHome = nullptr;

std::unique_ptr<TWinMain> ShownWindow(const TKwBoPerson* obBenutzer = nullptr)
{
    TKwUserManager::GetInstance().SetCurrentUser(
        obBenutzer ? obBenutzer : TKwDataAccessor::GetInstance().GetPersonListe().GetSystemAdmin());
    auto win = std::make_unique<TWinMain>();
    win->resize(1500, 900);
    win->show();
    QApplication::processEvents();
    return win;
}

void BM_RefreshJournalListe(benchmark::State& state)
{
    g_obHome->Open();
    auto win = ShownWindow();
    for (auto _ : state)
        win->RefreshJournalListe();
    state.counters["zeilen"] = double(win->LivJournal()->Model()->RowCount());
    win.reset();
    g_obHome->Close();
}

void BM_RefreshPersonListe(benchmark::State& state)
{
    g_obHome->Open();
    auto win = ShownWindow();
    for (auto _ : state)
        win->RefreshPersonListe();
    state.counters["zeilen"] = double(win->LivPerson()->Model()->RowCount());
    win.reset();
    g_obHome->Close();
}

// A staff member (no System Admin, no Leitung) in a new group with every
// child, and the home's visibility set as asked.
const TKwBoPerson* MitarbeiterMitAllenKindern(qint32 iSichtbarkeit)
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    const TKwBoPerson* mitarbeiter = nullptr;
    for (const TKwBoPerson* person : accessor.GetPersonListe())
        if (person->IsFunktionSet(kwfMitarbeiter) && !person->IsFunktionSet(kwfSystemAdmin) &&
            !person->IsFunktionSet(kwfLeitung) && person->CanShow(false)) {
            mitarbeiter = person;
            break;
        }
    if (!mitarbeiter)
        return nullptr;
    accessor.GetEinstellungen().SetSichtbarkeit(iSichtbarkeit);
    for (const TKwBoGruppe* vorhanden : accessor.GetGruppeListe())
        if (vorhanden->GetName() == QStringLiteral("Alle Kinder"))
            return mitarbeiter; // an earlier repetition made it
    auto* gruppe = new TKwBoGruppe;
    gruppe->SetName(QStringLiteral("Alle Kinder"));
    gruppe->CreateAndAddGruppePerson(mitarbeiter->GetID(), kwgptMitarbeiter);
    for (const TKwBoPerson* person : accessor.GetPersonListe())
        if (person->IsFunktionSet(kwfKlient))
            gruppe->CreateAndAddGruppePerson(person->GetID(), kwgptKind);
    accessor.Save(gruppe);
    return mitarbeiter;
}

// state.range(0): 0 everybody sees every child, 1 each his groups' children.
void BM_Sichtbarkeit(benchmark::State& state, bool fJournale)
{
    g_obHome->Open();
    const TKwBoPerson* mitarbeiter = MitarbeiterMitAllenKindern(
        state.range(0) == 0 ? TKwBoEinstellungen::kwsbAlle : TKwBoEinstellungen::kwsbEigeneGruppen);
    if (!mitarbeiter) {
        state.SkipWithError("kein Mitarbeiter im Heim");
        g_obHome->Close();
        return;
    }
    auto win = ShownWindow(mitarbeiter);
    for (auto _ : state)
        fJournale ? win->RefreshJournalListe() : win->RefreshPersonListe();
    state.counters["zeilen"] =
        double((fJournale ? win->LivJournal() : win->LivPerson())->Model()->RowCount());
    win.reset();
    g_obHome->Close();
}

// Database opened (with its key derivation), everything loaded, the main
// window created, filled and painted once. The login in between is the
// user's time and left out.
void BM_StartBisHauptfenster(benchmark::State& state)
{
    double loadAllMs = 0;
    for (auto _ : state) {
        TBenchHome::SetAppFolder(g_obHome->ArbeitsPfad());
        TKwDBManager::GetInstance().Initialize();
        QElapsedTimer load;
        load.start();
        TKwDataAccessor::GetInstance().LoadAll();
        loadAllMs += double(load.nsecsElapsed()) / 1e6;
        TKwDataAccessor::GetInstance().WaitForProfilBildThread();
        auto win = ShownWindow();
        benchmark::DoNotOptimize(win->grab());
        state.PauseTiming();
        win.reset();
        g_obHome->Close();
        state.ResumeTiming();
    }
    state.counters["LoadAll_ms"] = loadAllMs / double(state.iterations());
}

// Another workstation on the same home: its own connection, saving as the
// program does (with the change counter).
class TAndererArbeitsplatz
{
public:
    TAndererArbeitsplatz()
    {
        m_obDb.Open(TKwDBManager::GetInstance().GetConnection().GetPath(),
                    TKwInstallation::GetInstance().GetDatenbankPasswort(), false);
        m_obDb.SetAenderungsStempel([this](const QList<TOwnDbAenderung>& arAenderungen) {
            return TKwAenderungsstand::Stempeln(m_obDb, arAenderungen);
        });
        m_arKinder = TBenchHome::ZweiKinder();
    }
    // One journal entry about two children, as one write.
    void Speichern()
    {
        std::unique_ptr<TKwBoJournal> journal(TBenchHome::NeuesJournal(m_arKinder));
        journal->SetErfassungsDatum(TOwnClock::TodayDt());
        journal->SetNotizDatum(TOwnClock::TodayDt());
        TOwnDbTransaction tx(m_obDb, TOwnDbWriteKind::Post);
        TKwDBTableJournal(m_obDb).Save(journal.get());
        for (TKwBoJournalKind* kind : journal->GetJournalKindListe()) {
            kind->SetJournalID(journal->GetID());
            TKwDBTableJournalKind(m_obDb).Save(kind);
        }
        tx.Commit();
    }

private:
    TOwnDbConnection m_obDb;
    QList<qint32> m_arKinder;
};

// Another workstation saved one entry with two children: from the notice to
// the updated lists. zeilen: rows read from the database per refresh.
void FremdeAenderung(benchmark::State& state, bool fNeuLaden)
{
    g_obHome->Open();
    auto win = ShownWindow();
    TAndererArbeitsplatz anderer;
    TOwnDbConnection& db = TKwDBManager::GetInstance().GetConnection();
    qint64 zeilen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        anderer.Speichern();
        state.ResumeTiming();
        const qint64 vorher = db.GetGeleseneZeilen();
        if (fNeuLaden)
            win->Action(QStringLiteral("ActDatenAktualisieren"))->trigger();
        else
            win->AenderungenUebernehmen();
        zeilen += db.GetGeleseneZeilen() - vorher;
    }
    state.counters["zeilen"] = double(zeilen) / double(std::max<qint64>(state.iterations(), 1));
    state.counters["journale"] = double(win->LivJournal()->Model()->RowCount());
    win.reset();
    g_obHome->Close();
}

void BM_FremdeAenderung(benchmark::State& state)
{
    FremdeAenderung(state, false);
}

void BM_FremdeAenderung_Neuladen(benchmark::State& state)
{
    FremdeAenderung(state, true);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchHome home(argc, argv);
    if (!home.IsReady())
        return 1;
    g_obHome = &home;
    benchmark::RegisterBenchmark("BM_RefreshJournalListe", BM_RefreshJournalListe)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_RefreshPersonListe", BM_RefreshPersonListe)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    for (const bool journale : {true, false})
        benchmark::RegisterBenchmark(journale ? "BM_SichtbarkeitJournalListe" : "BM_SichtbarkeitPersonListe",
                                     BM_Sichtbarkeit, journale)
            ->ArgName("nurEigene")
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_FremdeAenderung", BM_FremdeAenderung)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_FremdeAenderung_Neuladen", BM_FremdeAenderung_Neuladen)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_StartBisHauptfenster", BM_StartBisHauptfenster)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

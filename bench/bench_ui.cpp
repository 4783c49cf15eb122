// Main-window benchmarks on the synthetic ten-year home: rebuilding the
// journal list for its twelve-month window and the person list, and the time
// from start to the painted main window with the share of LoadAll in it.
//
//   bench_ui [--scale=F] [benchmark options]

#include "BenchHome.h"

#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwUserManager.h"
#include "OwnListView.h"
#include "WinMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

TBenchHome* g_obHome = nullptr;

std::unique_ptr<TWinMain> ShownWindow()
{
    TKwUserManager::GetInstance().SetCurrentUser(
        TKwDataAccessor::GetInstance().GetPersonListe().GetSystemAdmin());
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
    benchmark::RegisterBenchmark("BM_StartBisHauptfenster", BM_StartBisHauptfenster)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

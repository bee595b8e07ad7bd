#include "bench/AutoUpdateWindow.h"
#include "bench/LargeBoardHome.h"
#include "platform/posix/RecoveryFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The auto-update pace while the recovery copy is kept current, beside the pace without it: the
// whole program's pieces on a 2000 x 2000 board (about half its cells live, every generation a
// change), the view 1600 x 1200 at pitch 1, auto-update every 10 ms, for a few seconds. With
// copies, the program's recovery timer runs every copy_interval_ms (far more often than its 30
// seconds, so that copies are written all through the run): each turn copies the board's cells
// in the window's thread, and the store's worker writes, syncs and renames 4 MB into a state
// folder on the disk. Reports generations a second, the copies written, and the time one copy
// takes in the window's thread.

namespace {

std::string g_boardPath;
std::string g_stateFolder;

void RunWithCopies(benchmark::State& state, int copyIntervalMs)
{
    constexpr int kSeconds = 4;
    for (auto _ : state) {
        std::filesystem::remove_all(g_stateFolder);
        ::setenv("GRIDWICK_RECOVERY_INTERVAL_MS",
            std::to_string(copyIntervalMs > 0 ? copyIntervalMs : 30000).c_str(), 1);
        CGridwickApp app;
        CGridwickQtProgram program(app);
        auto store = std::make_shared<CRecoveryFolder>(g_stateFolder);
        app.SetRecoveryStore(copyIntervalMs > 0 ? store : nullptr);
        const std::optional<CAutoUpdateWindow> shown
            = StartAutoUpdateWindow(app, program, g_boardPath, 10, 1, false);
        if (!shown) {
            state.SkipWithError("Gridwick showed no 2000 x 2000 board in a window");
            break;
        }
        CGridwickDoc* doc = shown->doc;
        CGridwickView* view = shown->view;

        // Copies written: each one a new file under the copy's name (a new inode by its rename).
        std::uintmax_t copies = 0;
        std::filesystem::file_time_type lastCopy{};
        QTimer watch;
        watch.setInterval(copyIntervalMs > 0 ? copyIntervalMs / 4 : 1000);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            std::error_code error;
            for (std::filesystem::directory_iterator it(g_stateFolder, error), end; !error && it != end;
                 it.increment(error))
                if (it->path().extension() == ".gwk" && it->last_write_time() != lastCopy) {
                    lastCopy = it->last_write_time();
                    ++copies;
                }
        });
        watch.start();

        const int firstGeneration = doc->m_nGeneration;
        QElapsedTimer wall;
        wall.start();
        view->OnRunAutoStart();
        QEventLoop loop;
        QTimer::singleShot(kSeconds * 1000 + 5, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        view->OnRunAutoStop();
        watch.stop();
        const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        const int generations = doc->m_nGeneration - firstGeneration;

        state.SetIterationTime(seconds);
        state.counters["gens_per_s"] = static_cast<double>(generations) / kSeconds;
        state.counters["copies"] = static_cast<double>(copies);
        state.counters["copy_interval_ms"] = copyIntervalMs;

        // The window thread's share of one copy: the cells serialized and handed to the worker.
        if (copyIntervalMs > 0) {
            store->WaitForWorker();
            doc->SetCell(0, 0, doc->GetCell(0, 0) ? 0 : 1);
            QElapsedTimer handOver;
            handOver.start();
            app.KeepRecoveryCopyCurrent();
            state.counters["copy_ms_in_window"] = static_cast<double>(handOver.nsecsElapsed()) / 1e6;
        }
        store->WaitForWorker();
        app.ExitInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_AutoUpdate10msWithoutCopies(benchmark::State& state)
{
    RunWithCopies(state, 0);
}

void BM_AutoUpdate10msWithACopyEvery500ms(benchmark::State& state)
{
    RunWithCopies(state, 500);
}

void BM_AutoUpdate10msWithACopyEvery100ms(benchmark::State& state)
{
    RunWithCopies(state, 100);
}

} // namespace

BENCHMARK(BM_AutoUpdate10msWithoutCopies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AutoUpdate10msWithACopyEvery500ms)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_AutoUpdate10msWithACopyEvery100ms)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const CLargeBoardHome home("gw_bench_recovery");
    g_boardPath = home.BoardPath();
    // On the disk, not in memory: the state folder of a user.
    g_stateFolder = home.Path("state/gridwick");

    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench/AutoUpdateWindow.h"
#include "bench/LargeBoardHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <unistd.h>

// Auto-update as a user runs it: the whole program's pieces (main window with its title, tool
// bar and status bar, the view widget, the document) on a 2000 x 2000 random board, the view
// filling a 1600 x 1200 client area, for a few seconds: at pitch 1 every 10 ms and every second,
// and at pitch 10 with grid lines every 10 ms; and at pitch 1 every 10 ms on a board that changes
// only in three rows (blinkers side by side), where a tick repaints only those rows. Reports generations a
// second (over the whole seconds run) and the process's CPU time per generation (step, title, drawing,
// showing). On Qt's offscreen platform by default; QT_QPA_PLATFORM=xcb under an X server (xvfb-run) adds the
// window system. GW_AUTOUPDATE_SHOT=prefix saves the window at the end of each run as
// prefix-<interval>ms-pitch<pitch>.png.

namespace {

std::string g_boardPath;
std::string g_blinkersPath;

double ProcessCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void RunAutoUpdate(benchmark::State& state, int intervalMs, int pitch, bool gridLines,
    const std::string& boardPath = g_boardPath)
{
    constexpr int kSeconds = 4;
    for (auto _ : state) {
        CGridwickApp app;
        CGridwickQtProgram program(app);
        const std::optional<CAutoUpdateWindow> shown
            = StartAutoUpdateWindow(app, program, boardPath, intervalMs, pitch, gridLines);
        if (!shown) {
            state.SkipWithError("Gridwick showed no 2000 x 2000 board in a window");
            break;
        }
        CGridwickDoc* doc = shown->doc;
        CGridwickView* view = shown->view;
        CQtMainWindow* window = shown->window;

        const int firstGeneration = doc->m_nGeneration;
        const double cpu0 = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        view->OnRunAutoStart();
        QEventLoop loop;
        // Half an interval more, so that the last tick of the last whole second is counted.
        QTimer::singleShot(kSeconds * 1000 + intervalMs / 2, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        view->OnRunAutoStop();
        const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        const double cpu = ProcessCpuSeconds() - cpu0;
        const int generations = doc->m_nGeneration - firstGeneration;

        state.SetIterationTime(seconds);
        state.counters["gens_per_s"] = static_cast<double>(generations) / kSeconds;
        state.counters["cpu_ms_per_tick"] = generations > 0 ? cpu * 1e3 / generations : 0.0;
        state.counters["cpu_share"] = cpu / seconds;
        state.counters["client_w"] = window->ViewWidget()->GetClientRect().right;
        state.counters["client_h"] = window->ViewWidget()->GetClientRect().bottom;
        if (const char* shot = std::getenv("GW_AUTOUPDATE_SHOT"))
            window->grab().save(QStringLiteral("%1-%2ms-pitch%3.png")
                                    .arg(QString::fromLocal8Bit(shot))
                                    .arg(intervalMs)
                                    .arg(pitch));

        app.ExitInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_AutoUpdate10msPitch1(benchmark::State& state)
{
    RunAutoUpdate(state, 10, 1, false);
}

void BM_AutoUpdate1sPitch1(benchmark::State& state)
{
    RunAutoUpdate(state, 1000, 1, false);
}

void BM_AutoUpdate10msPitch10GridLines(benchmark::State& state)
{
    RunAutoUpdate(state, 10, 10, true);
}

void BM_AutoUpdate10msPitch1Blinkers(benchmark::State& state)
{
    RunAutoUpdate(state, 10, 1, false, g_blinkersPath);
}

} // namespace

BENCHMARK(BM_AutoUpdate10msPitch1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AutoUpdate1sPitch1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AutoUpdate10msPitch10GridLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AutoUpdate10msPitch1Blinkers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // Offscreen unless the caller names a platform, with a settings folder of its own.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const CLargeBoardHome home("gw_bench_autoupdate");
    g_boardPath = home.BoardPath();
    g_blinkersPath = home.Path("blinkers.gwk");
    {
        // Blinkers in row 600, every fourth column: rows 599 to 601 change, the rest stays dead.
        CGridwickDoc doc;
        doc.m_nWidth = 2000;
        doc.m_nHeight = 2000;
        doc.AllocateBoard();
        std::fill(doc.m_pCells, doc.m_pCells + 2000 * 2000, 0);
        for (int x = 4; x + 3 < 1996; x += 4)
            for (int i = 0; i < 3; ++i)
                doc.m_pCells[600 * 2000 + x + i] = 1;
        doc.OnSaveDocument(g_blinkersPath);
    }

    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

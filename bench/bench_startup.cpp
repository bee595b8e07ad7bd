#include "app/CGridwickApp.h"
#include "app/qt/CGridwickQtProgram.h"
#include "app/qt/CQtFrameHost.h"
#include "app/qt/CQtMainWindow.h"
#include "bench/FirstPaint.h"
#include "bench/LargeBoardHome.h"
#include "platform/framework/CCommandLineInfo.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "view/CScrollMapper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Start-up on Qt's offscreen platform: side by side with a bare Qt main window, each in a fresh
// process; and in two parts that add up to the whole:
// - in the process, from before InitInstance to the main window being exposed and painted, with
//   the pieces main puts together and a 2000 x 2000 board file on the command line;
// - the process itself: the built Gridwick with "-dde", which sets up Qt (and its translation)
//   and the application and ends right after the start-up checks, started and waited for.

extern char** environ;

namespace {

std::string g_boardPath;
// A 100 x 100 board, the size of a new one.
std::string g_smallBoardPath;

void BM_StartupToShownWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bool shown = false;
        {
            CGridwickApp app;
            CGridwickQtProgram program(app);
            FirstPaint painted;
            QApplication::instance()->installEventFilter(&painted);

            const char* argv[] = {"Gridwick", g_boardPath.c_str()};
            CCommandLineInfo info;
            ParseCommandLine(2, argv, info);
            if (program.Start(info, "/usr/local/bin/Gridwick")) {
                CQtMainWindow* window
                    = app.GetDocTemplate() != nullptr && app.GetDocTemplate()->GetFrame() != nullptr
                    ? CQtFrameHost::WindowOf(*app.GetDocTemplate()->GetFrame())
                    : nullptr;
                while (window != nullptr && timer.elapsed() < 5000
                    && !(window->windowHandle() != nullptr && window->windowHandle()->isExposed()
                        && painted.m_bPainted))
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                shown = window != nullptr && painted.m_bPainted;
            }
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            state.SetIterationTime(seconds);
            // The first start in the process also pays for what Qt sets up once (fonts, the
            // platform's window system): reported on its own.
            static double first = seconds;
            state.counters["first_ms"] = first * 1e3;

            QApplication::instance()->removeEventFilter(&painted);
            app.ExitInstance();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            theBoardMapper = CScrollMapper();
        }
        if (!shown) {
            state.SkipWithError("the main window was not shown");
            break;
        }
    }
}

void BM_ProcessStartAndEnd_Dde(benchmark::State& state)
{
    const std::string program = GRIDWICK_EXECUTABLE;
    for (auto _ : state) {
        const char* argv[] = {program.c_str(), "-dde", nullptr};
        QElapsedTimer timer;
        timer.start();
        pid_t pid = 0;
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ)
            != 0) {
            state.SkipWithError("cannot start Gridwick");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (!WIFEXITED(status)) {
            state.SkipWithError("Gridwick did not end normally");
            break;
        }
    }
}

// One start of startup_child with args: its CPU time when its window was shown and the wall
// time from its start to then, in milliseconds; false when it showed no window.
bool RunChild(const std::vector<std::string>& args, double& cpuMs, double& wallMs)
{
    std::vector<char*> argv;
    const std::string program = STARTUP_CHILD;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const bool started = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    char c = 0;
    while (started && ::read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    wallMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    ::close(out[0]);
    int status = 0;
    if (started)
        ::waitpid(pid, &status, 0);
    if (!started || line.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    cpuMs = std::strtod(line.c_str(), nullptr);
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Side by side, in fresh processes: a bare QMainWindow, the floor, and Gridwick as its main
// starts it with a board file (argument: its side, 100 or 2000 cells), each until its window is
// shown, alternating which starts first. The figure is Gridwick's CPU time; the counters give
// the medians of both and their ratio.
void BM_StartToShownWindowAgainstBareQt(benchmark::State& state)
{
    const std::string board = state.range(0) == 2000 ? g_boardPath : g_smallBoardPath;
    std::vector<double> cpu[2], wall[2];
    int n = 0;
    for (auto _ : state) {
        double cpuMs[2] = {}, wallMs[2] = {};
        for (int k = 0; k < 2; ++k) {
            const int which = (n + k) % 2;
            const bool ok = which == 0 ? RunChild({"gridwick", board}, cpuMs[0], wallMs[0])
                                       : RunChild({"bare"}, cpuMs[1], wallMs[1]);
            if (!ok) {
                state.SkipWithError(
                    which == 0 ? "Gridwick showed no window" : "the bare window was not shown");
                return;
            }
        }
        ++n;
        for (int i = 0; i < 2; ++i) {
            cpu[i].push_back(cpuMs[i]);
            wall[i].push_back(wallMs[i]);
        }
        state.SetIterationTime(cpuMs[0] / 1e3);
    }
    state.counters["gridwick_cpu_ms"] = Median(cpu[0]);
    state.counters["bare_qt_cpu_ms"] = Median(cpu[1]);
    state.counters["cpu_ratio"] = Median(cpu[0]) / Median(cpu[1]);
    state.counters["gridwick_wall_ms"] = Median(wall[0]);
    state.counters["bare_qt_wall_ms"] = Median(wall[1]);
}

} // namespace

BENCHMARK(BM_StartToShownWindowAgainstBareQt)
    ->Arg(100)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(BM_StartupToShownWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ProcessStartAndEnd_Dde)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    // Offscreen unless a platform is named, with a settings folder of its own.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const CLargeBoardHome home("gw_bench_startup");
    g_boardPath = home.BoardPath();
    g_smallBoardPath = home.Path("small.gwk");
    {
        CGridwickDoc doc;
        FillHalfLive(doc, 3, 100);
        doc.OnSaveDocument(g_smallBoardPath);
    }

    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

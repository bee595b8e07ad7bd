#include "LargeBoardHome.h"
#include "app/CGridwickApp.h"
#include "app/qt/CGridwickQtProgram.h"
#include "app/qt/CQtFrameHost.h"
#include "app/qt/CQtMainWindow.h"
#include "platform/CCommandLineInfo.h"
#include "platform/CFrameWnd.h"
#include "platform/CSingleDocTemplate.h"
#include "view/CScrollMapper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Start-up on Qt's offscreen platform, in two parts that add up to the whole:
// - in the process, from before InitInstance to the main window being exposed and painted, with
//   the pieces main puts together and a 2000 x 2000 board file on the command line;
// - the process itself: the built Gridwick with "-dde", which sets up Qt (and its translation)
//   and the application and ends right after the start-up checks, started and waited for.

extern char** environ;

namespace {

std::string g_boardPath;

// Watches the first paint of a widget of the main window.
class FirstPaint : public QObject {
public:
    bool m_bPainted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_bPainted = true;
        return QObject::eventFilter(watched, event);
    }
};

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

} // namespace

BENCHMARK(BM_StartupToShownWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ProcessStartAndEnd_Dde)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    // Offscreen, with a settings folder of its own.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const CLargeBoardHome home("gw_bench_startup");
    g_boardPath = home.BoardPath();

    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

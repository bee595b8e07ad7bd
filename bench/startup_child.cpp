// A program started by bench_startup, in a process of its own, that ends as soon as its main
// window is exposed and painted:
//   startup_child bare             a bare QMainWindow on a QApplication, the floor;
//   startup_child gridwick [file]  Gridwick as its main starts it, through the same pieces.
// Once the window is shown it writes the process's CPU time so far, in milliseconds, on a line of
// its own on standard output; it answers 0 then, 1 otherwise.
#include "app/CGridwickApp.h"
#include "app/qt/CGridwickQtProgram.h"
#include "app/qt/CQtFrameHost.h"
#include "app/qt/CQtMainWindow.h"
#include "bench/FirstPaint.h"
#include "platform/framework/CCommandLineInfo.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/qt/StartApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QWindow>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <time.h>

namespace {

// Runs events until window is exposed and something was painted, for at most 5 s.
bool WaitUntilShown(QWidget* window, const FirstPaint& painted)
{
    QElapsedTimer timer;
    timer.start();
    while (window != nullptr && timer.elapsed() < 5000
        && !(window->windowHandle() != nullptr && window->windowHandle()->isExposed() && painted.m_bPainted))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (window == nullptr || !painted.m_bPainted)
        return false;
    timespec cpu = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("%.3f\n", static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6);
    std::fflush(stdout);
    return true;
}

void ReportNoDisplay(const std::string& reason)
{
    std::fprintf(stderr, "startup_child: no display (%s)\n", reason.c_str());
}

} // namespace

int main(int argc, char* argv[])
{
    const bool bare = argc >= 2 && std::strcmp(argv[1], "bare") == 0;
    const std::unique_ptr<QApplication> qtApp = StartApplication(argc, argv, ReportNoDisplay, 1);
    FirstPaint painted;
    qtApp->installEventFilter(&painted);
    if (bare) {
        QMainWindow window;
        window.resize(640, 480);
        window.show();
        return WaitUntilShown(&window, painted) ? 0 : 1;
    }

    // As Gridwick's main, with the arguments after the mode.
    std::setlocale(LC_NUMERIC, "C");
    CGridwickApp theApp;
    CGridwickQtProgram program(theApp);
    CCommandLineInfo cmdInfo;
    ParseCommandLine(argc - 1, argv + 1, cmdInfo);
    bool shown = false;
    if (program.Start(cmdInfo, QCoreApplication::applicationFilePath().toStdString())) {
        CFrameWnd* frame = theApp.GetDocTemplate() != nullptr ? theApp.GetDocTemplate()->GetFrame() : nullptr;
        shown = WaitUntilShown(frame != nullptr ? CQtFrameHost::WindowOf(*frame) : nullptr, painted);
    }
    theApp.ExitInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown ? 0 : 1;
}

// Gridwick: the program's entry. Hosts the application object on Qt: the services, the frame
// host, start-up from the command line, the message loop and the end.
#include "app/CGridwickApp.h"
#include "app/qt/CGridwickQtProgram.h"
#include "platform/framework/CCommandLineInfo.h"
#include "platform/posix/EndingSignals.h"
#include "platform/posix/RecoveryFolder.h"
#include "platform/qt/QtText.h"
#include "platform/qt/StartApplication.h"

#include <QApplication>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

const char kUsage[]
    = "Usage: Gridwick [file.gwk]\n"
      "       Gridwick -p file.gwk\n"
      "       Gridwick -pt file.gwk printer [driver port]\n"
      "       Gridwick -Unregister\n"
      "       Gridwick --help | --version\n"
      "Opens the board file, or starts with a new board; -p prints it on the default printer and\n"
      "-pt on the named one, then the program ends; -Unregister removes Gridwick's file type\n"
      "registration and desktop files.\n";

void ReportNoDisplay(const std::string& reason)
{
    std::fprintf(stderr,
        "Gridwick: no display (%s); run it on a desktop, under xvfb-run, or with QT_QPA_PLATFORM=vnc.\n",
        reason.c_str());
}

// The signals that end a program end Gridwick the way its end goes after the window closes, a
// modified board kept for the next start.
void WatchEndingSignals(CGridwickQtProgram& program)
{
    if (const int fd = InstallEndingSignals(); fd >= 0)
        program.WatchEndingSignals(fd, TakeEndingSignal);
    else
        std::perror("Gridwick: signal handlers");
}

// The application while its message loop may end the process with exit().
CGridwickApp* g_pRunningApp = nullptr;

void KeepBoardOnAbruptExit()
{
    if (CGridwickApp* app = std::exchange(g_pRunningApp, nullptr))
        app->OnAbruptExit();
}

// A process ended by exit() from inside the message loop keeps a modified board, as on a signal.
void KeepBoardOnExit(CGridwickApp& app)
{
    static const bool registered = std::atexit(KeepBoardOnAbruptExit) == 0;
    if (registered)
        g_pRunningApp = &app;
}

void ReportMissingPlatform(const std::string& package)
{
    std::fprintf(stderr,
        "Gridwick: this desktop runs Wayland, and Qt's Wayland platform is not installed; install the "
        "package %s (sudo apt-get install %s), or set DISPLAY to start it through X11.\n",
        package.c_str(), package.c_str());
}

} // namespace

int main(int argc, char* argv[])
{
    // A write past the file-size limit is then an error that the file layer reports, not the end.
    std::signal(SIGXFSZ, SIG_IGN);
    if (int exitCode = 0; AnswerHelpOrVersion(argc, argv, kUsage, "Gridwick " GRIDWICK_VERSION, exitCode))
        return exitCode;

    const std::unique_ptr<QApplication> qtApp
        = StartApplication(argc, argv, ReportNoDisplay, 1, ReportMissingPlatform);
    // Texts with numbers are built with the C conventions whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    // Where a board is kept when the run ends without the user's answer; it outlives the
    // application's end.
    CRecoveryFolder recovery;
    CGridwickApp theApp;
    theApp.SetRecoveryStore(&recovery);

    // Qt's translation, the services and the frame host with its drop handler.
    CGridwickQtProgram program(theApp);
    WatchEndingSignals(program);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(argc, argv, cmdInfo);
    const std::string programPath = PathFromQt(QCoreApplication::applicationFilePath());

    KeepBoardOnExit(theApp);
    if (program.Start(cmdInfo, programPath) && !program.IsEnded())
        QApplication::exec();
    g_pRunningApp = nullptr;

    // The frame and its view go before the QApplication: the view writes its settings and the
    // application its recent-file list on the way.
    const int exitCode = theApp.ExitInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}

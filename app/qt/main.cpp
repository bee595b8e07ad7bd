// Gridwick: the program's entry. Hosts the application object on Qt: the services, the frame
// host, start-up from the command line, the message loop and the end.
#include "app/CGridwickApp.h"
#include "app/qt/CGridwickQtProgram.h"
#include "platform/framework/CCommandLineInfo.h"
#include "platform/framework/StringTable.h"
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
      "       Gridwick -pt file.gwk printer [driver [port]]\n"
      "       Gridwick -Unregister\n"
      "       Gridwick --help | --version\n"
      "Opens the board file, or starts with a new board; -p prints it on the default printer and\n"
      "-pt on the named one, then the program ends; -Unregister removes Gridwick's file type\n"
      "registration and desktop files. Qt takes its own switches, such as -platform name and\n"
      "-style name, with the argument after them (man 6 gridwick lists them).\n"
      "Its texts are Japanese whatever the locale; GRIDWICK_LANG=en in the environment shows them,\n"
      "and Qt's own dialogs, in English.\n";

void ReportNoDisplay(const std::string& reason)
{
    std::fprintf(stderr,
        "Gridwick: no display (%s); run it on a desktop, under xvfb-run, or with QT_QPA_PLATFORM=vnc.\n",
        reason.c_str());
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
    SetLanguage(LanguageFromSetting(std::getenv("GRIDWICK_LANG")));
    if (int exitCode = 0; AnswerHelpOrVersion(argc, argv, kUsage, "Gridwick " GRIDWICK_VERSION, exitCode))
        return exitCode;

    const std::unique_ptr<QApplication> qtApp
        = StartApplication(argc, argv, ReportNoDisplay, 1, ReportMissingPlatform);
    // Texts with numbers are built with the C conventions whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    CGridwickApp theApp;
    // The system's services (a modified board's recovery copies among them), Qt's translation,
    // the services and the frame host with its drop handler.
    CGridwickQtProgram program(theApp);
    // The signals that end a program end Gridwick the way its end goes after the window closes,
    // a modified board kept for the next start.
    program.WatchEndingSignals();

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

// Gridwick: the program's entry. Hosts the application object on Qt: the services, the frame
// host, start-up from the command line, the message loop and the end.
#include "app/CGridwickApp.h"
#include "app/qt/CGridwickQtProgram.h"
#include "platform/CCommandLineInfo.h"
#include "platform/qt/StartApplication.h"

#include <QApplication>
#include <QSocketNotifier>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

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

// SIGTERM and SIGINT end the program the way its end goes after the window closes: the
// document is closed without asking, and the settings and the recent-file list are written.
int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

bool InstallTerminationHandler()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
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

    bool terminated = false;
    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (InstallTerminationHandler()) {
        signalNotifier = std::make_unique<QSocketNotifier>(g_signalPipe[1], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, [&terminated] {
            char byte = 0;
            [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[1], &byte, 1);
            terminated = true;
            // Leaves the main loop and any dialog's loop.
            QCoreApplication::exit(0);
        });
    }

    CGridwickApp theApp;

    // Qt's translation, the services and the frame host with its drop handler.
    CGridwickQtProgram program(theApp);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(argc, argv, cmdInfo);
    const std::string programPath = QCoreApplication::applicationFilePath().toStdString();

    if (program.Start(cmdInfo, programPath) && !terminated)
        QApplication::exec();

    // The frame and its view go before the QApplication: the view writes its settings and the
    // application its recent-file list on the way.
    const int exitCode = theApp.ExitInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}

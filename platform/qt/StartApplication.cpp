#include "platform/qt/StartApplication.h"
#include "platform/qt/WaylandTitleRoom.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A message that Qt gave while its platform was starting.
struct CHeldMessage {
    QtMsgType m_type;
    std::string m_strFile;
    int m_nLine;
    std::string m_strFunction;
    std::string m_strCategory;
    QString m_strMessage;
};

// The argument after the last -name or --name on the command line, as Qt takes its own switches
// (-platform, -display) from it; fallback when there is none.
std::string QtSwitchValue(int argc, char** argv, const char* name, const std::string& fallback)
{
    std::string value = fallback;
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg == nullptr || arg[0] != '-')
            continue;
        if (arg[1] == '-')
            ++arg;
        if (std::strcmp(arg + 1, name) == 0 && argv[i + 1] != nullptr)
            value = argv[++i];
    }
    return value;
}

NoDisplayReport g_pReport = nullptr;
int g_nExitCode = 0;
std::vector<CHeldMessage>* g_pHeld = nullptr;
// The platform and the X display that Qt is told to use: by its switches, or else by the
// environment.
std::string g_strPlatform;
std::string g_strDisplay;

std::string ReasonPlatformFailed()
{
    const std::string& platform = g_strPlatform;
    const std::string& display = g_strDisplay;
    if (!platform.empty() && platform != "xcb")
        return "the platform \"" + platform + "\" cannot start";
    if (!display.empty())
        return "the display \"" + display + "\" cannot be opened";
    if (platform == "xcb")
        return "the platform \"xcb\" needs DISPLAY, which is unset";
    return "no platform can start";
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt aborts the process when this returns: the program's own line and exit code instead.
    if (type == QtFatalMsg) {
        g_pReport(ReasonPlatformFailed());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(g_nExitCode);
    }
    g_pHeld->push_back({type, context.file != nullptr ? context.file : "", context.line,
        context.function != nullptr ? context.function : "",
        context.category != nullptr ? context.category : "", message});
}

// Whether Qt's Wayland platform plugin lies in one of Qt's plugin folders.
bool HasWaylandPlatform()
{
    // QCoreApplication answers its plugin folders (Qt's own and QT_PLUGIN_PATH's) before it exists.
    const QStringList folders = QCoreApplication::libraryPaths();
    for (const QString& folder : folders) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        if (!platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Whether the platform asked for is Wayland: the platform's first choice (-platform, else
// QT_QPA_PLATFORM), or, with none, a Wayland desktop without X11.
bool WantsWayland(const std::string& platform, const std::string& display)
{
    if (platform.empty())
        return display.empty() && !Environment("WAYLAND_DISPLAY").empty();
    return platform.compare(0, 7, "wayland") == 0;
}

} // namespace

std::unique_ptr<QApplication> StartApplication(
    int& argc, char** argv, NoDisplayReport report, int exitCode, MissingPlatformReport missing)
{
    g_strPlatform = QtSwitchValue(argc, argv, "platform", Environment("QT_QPA_PLATFORM"));
    g_strDisplay = QtSwitchValue(argc, argv, "display", Environment("DISPLAY"));
    if (missing != nullptr && WantsWayland(g_strPlatform, g_strDisplay) && !HasWaylandPlatform()) {
        missing("qt6-wayland");
        std::fflush(stderr);
        std::exit(exitCode);
    }

    if (g_strDisplay.empty() && Environment("WAYLAND_DISPLAY").empty() && g_strPlatform.empty()) {
        report("DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset");
        std::fflush(stderr);
        std::exit(exitCode);
    }

    std::vector<CHeldMessage> held;
    g_pReport = report;
    g_nExitCode = exitCode;
    g_pHeld = &held;
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    g_pHeld = nullptr;
    for (const CHeldMessage& message : held) {
        const QMessageLogContext context(message.m_strFile.c_str(), message.m_nLine,
            message.m_strFunction.c_str(), message.m_strCategory.c_str());
        qt_message_output(message.m_type, context, message.m_strMessage);
    }
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        application->installEventFilter(new CWaylandTitleRoom(application.get()));
    return application;
}

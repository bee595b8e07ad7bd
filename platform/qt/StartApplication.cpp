#include "platform/qt/StartApplication.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>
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

NoDisplayReport g_pReport = nullptr;
int g_nExitCode = 0;
std::vector<CHeldMessage>* g_pHeld = nullptr;

std::string ReasonPlatformFailed()
{
    const std::string platform = Environment("QT_QPA_PLATFORM");
    const std::string display = Environment("DISPLAY");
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

// Whether the platform asked for is Wayland: QT_QPA_PLATFORM's first choice, or, with it unset,
// a Wayland desktop without X11.
bool WantsWayland()
{
    const std::string platform = Environment("QT_QPA_PLATFORM");
    if (platform.empty())
        return Environment("DISPLAY").empty() && !Environment("WAYLAND_DISPLAY").empty();
    return platform.compare(0, 7, "wayland") == 0;
}

} // namespace

std::unique_ptr<QApplication> StartApplication(
    int& argc, char** argv, NoDisplayReport report, int exitCode, MissingPlatformReport missing)
{
    if (missing != nullptr && WantsWayland() && !HasWaylandPlatform()) {
        missing("qt6-wayland");
        std::fflush(stderr);
        std::exit(exitCode);
    }

    if (Environment("DISPLAY").empty() && Environment("WAYLAND_DISPLAY").empty()
        && Environment("QT_QPA_PLATFORM").empty()) {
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
    return application;
}

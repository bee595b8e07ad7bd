#include "app/qt/CGridwickQtProgram.h"

#include "app/CGridwickApp.h"
#include "app/DesktopRegistration.h"
#include "app/qt/CQtMainWindow.h"
#include "app/qt/ResourceImages.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/framework/StringTable.h"
#include "platform/system/EndingSignals.h"
#include "platform/system/SystemServices.h"
#include "res/Resource.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

#include <QByteArray>

#include <cstdio>

namespace {

// Qt's texts and formats in the chosen language: its dialogs, buttons, sizes and dates, and the
// file types' names, which Qt takes from the default locale's languages.
std::unique_ptr<CQtJapaneseTexts> FollowChosenLanguage()
{
    if (GetLanguage() == "ja")
        return std::make_unique<CQtJapaneseTexts>();
    const std::string_view code = GetLanguage();
    QLocale locale(QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
    return nullptr;
}

} // namespace

CGridwickQtProgram::CGridwickQtProgram(CGridwickApp& app)
    : m_app(app)
    , m_pJapanese(FollowChosenLanguage())
    , m_services(app.m_pszAppName)
{
    // The system's files, registry and desktop; whoever runs the program in a process of its own
    // may replace one after this (a registry in memory, say) before Start.
    m_app.SetSystemServices(CreateSystemServices());
    // Every window bears Gridwick's icon, a message box shown before the main window too.
    QApplication::setWindowIcon(ResourceIcon(IDR_MAINFRAME));
    // The window's app id on Wayland (its WM_CLASS on X11) names the desktop entry, so that a
    // dock or task bar finds the entry's name and icon for it.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kGridwickDesktopId).chopped(8));
    m_host.m_onWindow = [this](CQtMainWindow* window) { m_services.SetMainWindow(window); };
    m_host.m_onDropFile = [this](const std::string& path) { m_app.OpenDocumentFile(path); };
    m_host.m_onDropText = [this](const std::string& text) { m_app.OpenPatternText(text); };
    // The recovery copy follows a modified board; the worker writes it, the window goes on.
    m_recoveryTimer.setInterval(RecoveryInterval());
    QObject::connect(&m_recoveryTimer, &QTimer::timeout, [this] { m_app.KeepRecoveryCopyCurrent(); });
    m_recoveryTimer.start();
    // The session's end: asked as the close box asks where the session lets us, else the board
    // is kept for a later start.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_sessionEnd
            = QObject::connect(gui, &QGuiApplication::commitDataRequest, [this](QSessionManager& manager) {
                  // Interaction is asked for only when there is something to ask about.
                  const CSingleDocTemplate* docTemplate = m_app.GetDocTemplate();
                  const CDocument* doc = docTemplate != nullptr ? docTemplate->GetDocument() : nullptr;
                  if (doc == nullptr || !doc->IsModified())
                      return;
                  const bool interactive = manager.allowsInteraction();
                  const bool ending = m_app.OnEndSession(interactive);
                  if (interactive)
                      manager.release();
                  if (!ending)
                      manager.cancel();
              });
    }
}

CGridwickQtProgram::~CGridwickQtProgram()
{
    QObject::disconnect(m_sessionEnd);
    if (CEndingSignals* endings = m_app.GetEndingSignals())
        endings->Watch({});
    QLocale::setDefault(m_previousLocale);
}

int CGridwickQtProgram::RecoveryInterval()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("GRIDWICK_RECOVERY_INTERVAL_MS", &ok);
    return ok && ms > 0 ? ms : 30000;
}

bool CGridwickQtProgram::Start(const CCommandLineInfo& info, const std::string& programPath)
{
    return m_app.InitInstance(info, m_host, programPath);
}

bool CGridwickQtProgram::WatchEndingSignals()
{
    CEndingSignals* endings = m_app.GetEndingSignals();
    // Called on the signals' own thread: the ending is handed to the main thread's loop.
    if (endings == nullptr || !endings->Watch([this](int signal) {
            QMetaObject::invokeMethod(
                &m_signalTarget, [this, signal] { OnEndingSignal(signal); }, Qt::QueuedConnection);
        })) {
        std::fprintf(stderr, "Gridwick: the signals that end a program cannot be watched.\n");
        return false;
    }
    return true;
}

void CGridwickQtProgram::OnEndingSignal(int signal)
{
    if (m_bEnded)
        return;
    if (!m_app.OnEndingSignal()) {
        std::fprintf(stderr,
            "Gridwick: signal %d: the modified board could not be kept for a later start; Gridwick goes on "
            "running so that it can be saved.\n",
            signal);
        return;
    }
    m_bEnded = true;
    // Leaves the main loop and any dialog's loop; a loop that starts later ends at once.
    QCoreApplication::exit(0);
}

#include "app/qt/CGridwickQtProgram.h"

#include "app/CGridwickApp.h"
#include "app/DesktopRegistration.h"
#include "app/qt/CQtMainWindow.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/system/SystemServices.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

#include <cstdio>

CGridwickQtProgram::CGridwickQtProgram(CGridwickApp& app)
    : m_app(app)
    , m_services(app.m_pszAppName)
{
    // The system's files, registry and desktop; whoever runs the program in a process of its own
    // may replace one after this (a registry in memory, say) before Start.
    m_app.SetSystemServices(CreateSystemServices());
    // The window's app id on Wayland (its WM_CLASS on X11) names the desktop entry, so that a
    // dock or task bar finds the entry's name and icon for it.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kGridwickDesktopId).chopped(8));
    m_host.m_onWindow = [this](CQtMainWindow* window) { m_services.SetMainWindow(window); };
    m_host.m_onDropFile = [this](const std::string& path) { m_app.OpenDocumentFile(path); };
    m_host.m_onDropText = [this](const std::string& text) { m_app.OpenPatternText(text); };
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
}

bool CGridwickQtProgram::Start(const CCommandLineInfo& info, const std::string& programPath)
{
    return m_app.InitInstance(info, m_host, programPath);
}

void CGridwickQtProgram::WatchEndingSignals(int fd, std::function<int(int fd)> take)
{
    m_pSignalNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(
        m_pSignalNotifier.get(), &QSocketNotifier::activated, [this, fd, take = std::move(take)] {
            if (const int signal = take(fd); signal != 0)
                OnEndingSignal(signal);
        });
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

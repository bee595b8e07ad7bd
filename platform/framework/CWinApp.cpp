/*
 * Keeps process-wide pointers to the current application object and to an optional file-system
 * override, and hands out the services the application holds. The constructor registers each new
 * application as current. AfxGetFileSystem prefers the override, which AfxFileSystemHook lets
 * callers set, and otherwise falls back to the current application's installed file system.
 */
#include "platform/framework/CWinApp.h"

#include "platform/framework/CFrameWnd.h"
#include "platform/system/FileSystem.h"

namespace {
CWinApp* g_app = nullptr;
CFileSystem* g_pFileSystem = nullptr;

template <class Service> Service& Installed(const std::shared_ptr<Service>& service, const char* name)
{
    if (service == nullptr)
        AfxServiceMissing(name);
    return *service;
}
} // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CFileSystem& AfxGetFileSystem()
{
    if (g_pFileSystem != nullptr)
        return *g_pFileSystem;
    if (g_app == nullptr)
        AfxServiceMissing("file system");
    return g_app->GetFileSystem();
}

// Returns a reference to the pointer itself, so a caller can set or clear the override that
// AfxGetFileSystem checks first.
CFileSystem*& AfxFileSystemHook()
{
    return g_pFileSystem;
}

CWinApp::CWinApp(std::string appName)
    : m_pszAppName(std::move(appName))
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::RefreshMainFrameTitle()
{
    if (m_pMainWnd != nullptr)
        m_pMainWnd->UpdateTitle();
}

CFileSystem& CWinApp::GetFileSystem()
{
    return Installed(m_services.m_pFileSystem, "file system");
}

CRegistry& CWinApp::GetRegistry()
{
    return Installed(m_services.m_pRegistry, "registry");
}

CDesktopIntegration& CWinApp::GetDesktop()
{
    return Installed(m_services.m_pDesktop, "desktop integration");
}

void CWinApp::SetRegistry(std::shared_ptr<CRegistry> registry)
{
    m_services.m_pRegistry = std::move(registry);
}

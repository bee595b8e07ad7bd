/*
 * The most recently constructed application is what AfxGetApp returns, until that object is
 * destroyed; a title refresh goes to the main window, if there is one.
 */
#include "CWinApp.h"

#include "CFrameWnd.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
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

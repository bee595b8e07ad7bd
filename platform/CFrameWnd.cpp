/*
 * Routes a command to the active view, then the active document, then the frame's own handlers and
 * finally the application; the first that handles it ends the search.
 */
#include "platform/CFrameWnd.h"

#include "platform/CDocument.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"

bool CFrameWnd::OnCmdMsg(unsigned id, CCmdUI* pCmdUI)
{
    if (m_pActiveView != nullptr && m_pActiveView->OnCmdMsg(id, pCmdUI))
        return true;
    if (m_pActiveDocument != nullptr && m_pActiveDocument->OnCmdMsg(id, pCmdUI))
        return true;
    if (OnFrameCmdMsg(id, pCmdUI))
        return true;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, pCmdUI);
}

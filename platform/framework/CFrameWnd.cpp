/*
 * Routes a command to the active view, then the active document, then the frame's own table, then
 * the application. The first one that answers true ends the search.
 */
#include "platform/framework/CFrameWnd.h"

#include "platform/framework/CDocument.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"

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

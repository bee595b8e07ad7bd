/*
 * Keeps the main window's title and the two bar commands. UpdateTitle gathers the path, modified
 * flag, size and generation of the active document and the auto-updating flag of the active view.
 * It hands them to ComposeFrameTitle and writes the text only when it changed. The bar commands
 * share two visibility flags through IsBarVisible and ShowBar. OnFrameCmdMsg sends an executed bar
 * command to OnBarCheck, sends update requests through the table, and passes everything else to
 * the base frame.
 */
#include "app/CMainFrame.h"

#include "app/FrameTitle.h"
#include "board/CGridwickDoc.h"
#include "res/Resource.h"
#include "view/CGridwickView.h"

#include <optional>
#include <string>

namespace {
const CommandEntry<CMainFrame> kFrameCommands[] = {
    {ID_VIEW_TOOLBAR, nullptr, &CMainFrame::OnUpdateControlBarMenu},
    {ID_VIEW_STATUS_BAR, nullptr, &CMainFrame::OnUpdateControlBarMenu},
};
} // namespace

void CMainFrame::UpdateTitle()
{
    const auto* pView = dynamic_cast<const CGridwickView*>(GetActiveView());
    const auto* pDoc = dynamic_cast<const CGridwickDoc*>(GetActiveDocument());

    // When there is no active document, or it is not a CGridwickDoc, this optional stays empty,
    // which tells ComposeFrameTitle there is no document.
    std::optional<FrameTitleDocument> document;
    if (pDoc != nullptr) {
        document = FrameTitleDocument{
            pDoc->GetPathName(), pDoc->IsModified(), pDoc->m_nWidth, pDoc->m_nHeight, pDoc->m_nGeneration};
    }
    std::optional<bool> viewRunning;
    if (pView != nullptr)
        viewRunning = pView->m_bAutoUpdating;
    std::string title = ComposeFrameTitle(document, viewRunning);
    // Every step asks again; the window hears only of a new text.
    if (title != GetWindowText())
        SetWindowText(title);
}

bool CMainFrame::IsBarVisible(unsigned id) const
{
    return id == ID_VIEW_TOOLBAR ? m_bToolBarVisible : m_bStatusBarVisible;
}

void CMainFrame::ShowBar(unsigned id, bool show)
{
    (id == ID_VIEW_TOOLBAR ? m_bToolBarVisible : m_bStatusBarVisible) = show;
}

void CMainFrame::OnBarCheck(unsigned id)
{
    ShowBar(id, !IsBarVisible(id));
}

void CMainFrame::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(true);
    pCmdUI->SetCheck(IsBarVisible(pCmdUI->m_nID) ? 1 : 0);
}

bool CMainFrame::OnFrameCmdMsg(unsigned id, CCmdUI* pCmdUI)
{
    // The bar commands carry their id, which a table entry's handler does not receive.
    if (pCmdUI == nullptr && (id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR)) {
        OnBarCheck(id);
        return true;
    }
    return DispatchCommand(this, kFrameCommands, id, pCmdUI) || CFrameWnd::OnFrameCmdMsg(id, pCmdUI);
}

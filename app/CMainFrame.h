#pragma once

#include "platform/framework/CFrameWnd.h"

// The main window's logic: the title composed from the document and the view, and the tool bar
// and status bar commands. The Qt frame derives from it and implements the window hooks.
class CMainFrame : public CFrameWnd {
public:
    CMainFrame() = default;
    ~CMainFrame() override = default;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Composes the title from the active CGridwickDoc and CGridwickView (either may be missing)
    // and sets it through SetWindowText when its text differs from the current one.
    void UpdateTitle() override;

    // Whether the bar with command id ID_VIEW_TOOLBAR or ID_VIEW_STATUS_BAR is shown, and showing
    // or hiding it. The Qt frame implements them; here they keep a flag per bar, both shown.
    virtual bool IsBarVisible(unsigned id) const;
    virtual void ShowBar(unsigned id, bool show);

    // Handlers of ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR: toggle the bar; checked while shown.
    void OnBarCheck(unsigned id);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

protected:
    bool OnFrameCmdMsg(unsigned id, CCmdUI* pCmdUI) override;

private:
    bool m_bToolBarVisible = true;
    bool m_bStatusBarVisible = true;
};

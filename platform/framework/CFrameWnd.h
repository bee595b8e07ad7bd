#pragma once

#include "platform/framework/CCmdTarget.h"
// GetWindowText and SetWindowText are macros in <windows.h>: see WindowsHeader.h.
#include "platform/system/WindowsHeader.h"

#include <string>

class CDocument;
class CView;

// The main window's core: its active document and view, command routing and its title.
// The Qt host shows it; tests run it without a window.
class CFrameWnd : public CCmdTarget {
public:
    ~CFrameWnd() override = default;

    CDocument* GetActiveDocument() const { return m_pActiveDocument; }
    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveDocument(CDocument* pDoc) { m_pActiveDocument = pDoc; }
    void SetActiveView(CView* pView) { m_pActiveView = pView; }

    // Composes and sets the title; the base does nothing. Called once by whatever changed what the
    // title shows, after the change is complete: the document template after an open or a new
    // document, a save, the document's edits and steps, the view's auto-update switch; never by a
    // drawing, which shows nothing of it.
    virtual void UpdateTitle() { }

    // The window text, as last set.
    virtual void SetWindowText(const std::string& text) { m_strTitle = text; }
    const std::string& GetWindowText() const { return m_strTitle; }

    // Routes view, document, the frame's own table (OnFrameCmdMsg), then the application.
    bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI) override;

protected:
    // A frame class with a command table overrides this, not OnCmdMsg, so that the view and
    // the document come first.
    virtual bool OnFrameCmdMsg(unsigned /*id*/, CCmdUI* /*pCmdUI*/) { return false; }

    CDocument* m_pActiveDocument = nullptr;
    CView* m_pActiveView = nullptr;
    std::string m_strTitle;
};

#pragma once

#include <memory>

class CDocument;
class CFrameWnd;
class CView;

// The window side of the one document's frame. The document template creates, shows and closes
// the main window only through this interface; the Qt host implements it, tests fake it.
//
// The host never closes the main window on its own: its close box runs ID_APP_EXIT through the
// frame (RunCommand), which offers to save and then calls CloseFrame, or keeps the window on
// Cancel. The frame object outlives its window until its owner destroys it (at the end, after
// the message loop), so a command may close the window without destroying its own frame.
class CFrameHost {
public:
    virtual ~CFrameHost() = default;

    // Creates the main frame window, hidden, with the widget of view attached to view
    // (view.AttachWindow). The frame object is the program's frame class (the Qt frame derives
    // from it); the caller owns it and sets its active document and view. Null when the window
    // cannot be created.
    virtual std::unique_ptr<CFrameWnd> CreateFrame(CDocument& doc, CView& view) = 0;

    // Shows or hides the frame window; showing also activates it.
    virtual void ShowFrame(CFrameWnd& frame, bool show) = 0;

    // Closes the frame window for good; called once for each frame, before its owner destroys
    // it. Closing the shown main window ends the message loop.
    virtual void CloseFrame(CFrameWnd& frame) = 0;
};

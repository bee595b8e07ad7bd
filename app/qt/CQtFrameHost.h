#pragma once

#include "platform/framework/CFrameHost.h"

#include <functional>
#include <string>

class CQtMainWindow;

// Makes Gridwick's frames as Qt main windows. Each new window is handed to onWindow (to own
// dialogs and message boxes), and files dropped on it go to onDropFile, text to
// onDropText.
class CQtFrameHost : public CFrameHost {
public:
    CQtFrameHost() = default;
    ~CQtFrameHost() override = default;

    std::unique_ptr<CFrameWnd> CreateFrame(CDocument& doc, CView& view) override;
    void ShowFrame(CFrameWnd& frame, bool show) override;
    void CloseFrame(CFrameWnd& frame) override;

    // The window of a frame this host made, or null.
    static CQtMainWindow* WindowOf(CFrameWnd& frame);

    std::function<void(CQtMainWindow* window)> m_onWindow;
    std::function<void(const std::string& path)> m_onDropFile;
    std::function<void(const std::string& text)> m_onDropText;
};

#pragma once

#include "app/CMainFrame.h"

#include <QPointer>

class CQtMainWindow;

// Gridwick's main frame on Qt: the frame's logic with a window that shows it. The window lives
// as long as this object; its title, bars and command states follow the frame.
class CQtMainFrame : public CMainFrame {
public:
    CQtMainFrame();
    ~CQtMainFrame() override;

    CQtMainWindow* Window() const { return m_pWindow; }

    // Sets the exact text as the window's title and refreshes the command states, which read the
    // same state as the title.
    void SetWindowText(const std::string& text) override;
    bool IsBarVisible(unsigned id) const override;
    void ShowBar(unsigned id, bool show) override;

private:
    QPointer<CQtMainWindow> m_pWindow;
};

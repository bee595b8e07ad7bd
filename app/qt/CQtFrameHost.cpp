/*
 * Builds each frame as a CQtMainFrame whose window shows the view, and shows, hides or closes
 * frames made by this host.
 */
#include "app/qt/CQtFrameHost.h"

#include "app/qt/CQtMainFrame.h"
#include "app/qt/CQtMainWindow.h"
#include "platform/qt/CViewWidget.h"

std::unique_ptr<CFrameWnd> CQtFrameHost::CreateFrame(CDocument&, CView& view)
{
    auto frame = std::make_unique<CQtMainFrame>();
    CQtMainWindow* window = frame->Window();
    window->ViewWidget()->AttachView(&view);
    // The callbacks are copied, so a later change to the host's members does not reach a window
    // already made.
    window->m_onDropFile = m_onDropFile;
    window->m_onDropText = m_onDropText;
    // The window is handed on only after its view is attached.
    if (m_onWindow)
        m_onWindow(window);
    return frame;
}

CQtMainWindow* CQtFrameHost::WindowOf(CFrameWnd& frame)
{
    // A frame not made by this host gives null, and the callers then do nothing.
    auto* qtFrame = dynamic_cast<CQtMainFrame*>(&frame);
    return qtFrame != nullptr ? qtFrame->Window() : nullptr;
}

void CQtFrameHost::ShowFrame(CFrameWnd& frame, bool show)
{
    CQtMainWindow* window = WindowOf(frame);
    if (window == nullptr)
        return;
    if (!show) {
        window->hide();
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
    // Focus goes to the view so that keys reach the board at once.
    window->ViewWidget()->setFocus();
}

void CQtFrameHost::CloseFrame(CFrameWnd& frame)
{
    CQtMainWindow* window = WindowOf(frame);
    if (window == nullptr)
        return;
    // The view is detached first, so the closing window no longer refers to it.
    window->ViewWidget()->AttachView(nullptr);
    window->CloseForGood();
}

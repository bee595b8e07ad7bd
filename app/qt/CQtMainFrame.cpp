/*
 * Keeps the frame's state in CMainFrame and mirrors the title and bars onto its Qt window. Because
 * m_pWindow is a QPointer, a window destroyed elsewhere reads as null, and the calls then fall
 * back to CMainFrame.
 */
#include "app/qt/CQtMainFrame.h"

#include "app/qt/CQtMainWindow.h"

CQtMainFrame::CQtMainFrame()
    : m_pWindow(new CQtMainWindow(*this))
{ }

CQtMainFrame::~CQtMainFrame()
{
    // If the window is already gone, data() is null and delete does nothing.
    delete m_pWindow.data();
}

void CQtMainFrame::SetWindowText(const std::string& text)
{
    CMainFrame::SetWindowText(text);
    if (m_pWindow != nullptr) {
        m_pWindow->SetTitle(text);
        m_pWindow->UpdateCommandStates();
    }
}

bool CQtMainFrame::IsBarVisible(unsigned id) const
{
    return m_pWindow != nullptr ? m_pWindow->IsBarVisible(id) : CMainFrame::IsBarVisible(id);
}

void CQtMainFrame::ShowBar(unsigned id, bool show)
{
    if (m_pWindow != nullptr)
        m_pWindow->ShowBar(id, show);
    else
        CMainFrame::ShowBar(id, show);
}

/*
 * Writes each CWnd call as one line of text in m_log and applies it to matching state: the scroll
 * bar fields, the timer map, the list of invalidations, and the focus and context counters.
 * FireTimer checks the timer map before it forwards a tick to the attached view, and GetClientDC
 * hands out RecordingDCs whose destruction lowers the count of open contexts.
 */
#include "tests/support/fakes/FakeWnd.h"

#include "platform/framework/CView.h"
#include "tests/support/fakes/RecordingDC.h"

namespace {

std::string BarName(int bar)
{
    // A bar value other than these two prints as its number, so 2 prints as "2".
    return bar == SB_HORZ ? "SB_HORZ" : bar == SB_VERT ? "SB_VERT" : std::to_string(bar);
}

const char* BoolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

CRect FakeWnd::GetClientRect() const
{
    // m_log is mutable, so this const call can still be logged.
    m_log.push_back("GetClientRect()");
    return m_client;
}

void FakeWnd::ShowScrollBar(int bar, bool show)
{
    m_log.push_back("ShowScrollBar(" + BarName(bar) + ", " + BoolText(show) + ")");
    // Any bar other than SB_VERT, including those logged as plain numbers, updates the horizontal
    // bar.
    MutableBar(bar).m_bShown = show;
}

void FakeWnd::EnableScrollBar(int bar, int arrows)
{
    m_log.push_back("EnableScrollBar(" + BarName(bar) + ", "
        + (arrows == ESB_ENABLE_BOTH ? std::string("ESB_ENABLE_BOTH") : std::to_string(arrows)) + ")");
    // Any arrows value other than ESB_ENABLE_BOTH marks the bar disabled.
    MutableBar(bar).m_bEnabled = arrows == ESB_ENABLE_BOTH;
}

void FakeWnd::SetScrollRange(int bar, int minPos, int maxPos, bool redraw)
{
    m_log.push_back("SetScrollRange(" + BarName(bar) + ", " + std::to_string(minPos) + ", "
        + std::to_string(maxPos) + ", " + BoolText(redraw) + ")");
    MutableBar(bar).m_nMin = minPos;
    MutableBar(bar).m_nMax = maxPos;
}

void FakeWnd::SetScrollPos(int bar, int pos, bool redraw)
{
    m_log.push_back(
        "SetScrollPos(" + BarName(bar) + ", " + std::to_string(pos) + ", " + BoolText(redraw) + ")");
    MutableBar(bar).m_nPos = pos;
}

void FakeWnd::InvalidateRect(const CRect* rect, bool erase)
{
    Invalidation inv;
    inv.m_bErase = erase;
    if (rect == nullptr) {
        m_log.push_back(std::string("InvalidateRect(null, ") + BoolText(erase) + ")");
    } else {
        // A null rect stays m_bWhole with a default rectangle; otherwise the rectangle is copied.
        inv.m_bWhole = false;
        inv.m_rect = *rect;
        m_log.push_back("InvalidateRect(" + std::to_string(rect->left) + ", " + std::to_string(rect->top)
            + ", " + std::to_string(rect->right) + ", " + std::to_string(rect->bottom) + ", "
            + BoolText(erase) + ")");
    }
    m_invalidations.push_back(inv);
}

void FakeWnd::SetTimer(unsigned id, unsigned elapseMs)
{
    m_log.push_back("SetTimer(" + std::to_string(id) + ", " + std::to_string(elapseMs) + ")");
    // There is one map entry per id, so arming an id again replaces its interval.
    m_timers[id] = elapseMs;
}

void FakeWnd::KillTimer(unsigned id)
{
    m_log.push_back("KillTimer(" + std::to_string(id) + ")");
    m_timers.erase(id);
}

void FakeWnd::SetFocus()
{
    m_log.push_back("SetFocus()");
    ++m_nFocusCalls;
}

std::unique_ptr<CDC> FakeWnd::GetClientDC()
{
    m_log.push_back("GetClientDC()");
    ++m_nClientDCs;
    ++m_nOpenClientDCs;
    auto dc = std::make_unique<RecordingDC>(this);
    // The callback captures this, so the window must outlive every context it hands out.
    dc->m_onRelease = [this] { --m_nOpenClientDCs; };
    return dc;
}

bool FakeWnd::FireTimer(unsigned id)
{
    if (m_pView == nullptr || !IsTimerArmed(id))
        return false;
    m_pView->OnTimer(id);
    return true;
}

unsigned FakeWnd::TimerInterval(unsigned id) const
{
    const auto it = m_timers.find(id);
    return it == m_timers.end() ? 0 : it->second;
}

void FakeWnd::ClearLog()
{
    m_log.clear();
    m_invalidations.clear();
}

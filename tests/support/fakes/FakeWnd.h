#pragma once

#include "platform/framework/CWnd.h"

#include <map>
#include <string>
#include <vector>

class CView;

// A view window for tests. It logs every CWnd call in order as text, such as
// "SetScrollPos(SB_HORZ, 220, true)" or "InvalidateRect(16, 0, 34, 21, true)", keeps the state
// those calls leave (scroll bars, armed timers, invalidations) and delivers timer ticks on demand.
class FakeWnd : public CWnd {
public:
    // State of one standard scroll bar.
    struct ScrollBar {
        bool m_bShown = false;
        bool m_bEnabled = false;
        int m_nMin = 0;
        int m_nMax = 0;
        int m_nPos = 0;
    };

    // One InvalidateRect call; m_bWhole when it named no rectangle.
    struct Invalidation {
        bool m_bWhole = true;
        CRect m_rect;
        bool m_bErase = true;
    };

    explicit FakeWnd(CRect client = {0, 0, 500, 400})
        : m_client(client)
    { }

    CRect GetClientRect() const override;
    double GetPixelRatio() const override { return m_fPixelRatio; }
    void ShowScrollBar(int bar, bool show) override;
    void EnableScrollBar(int bar, int arrows) override;
    void SetScrollRange(int bar, int minPos, int maxPos, bool redraw) override;
    void SetScrollPos(int bar, int pos, bool redraw) override;
    void InvalidateRect(const CRect* rect, bool erase) override;
    void SetTimer(unsigned id, unsigned elapseMs) override;
    void KillTimer(unsigned id) override;
    void SetFocus() override;
    // A RecordingDC on this window; the fake counts it as open until it is destroyed.
    std::unique_ptr<CDC> GetClientDC() override;

    void SetClientRect(const CRect& client) { m_client = client; }
    // Device pixels per logical pixel; 1 unless a test scales the screen.
    void SetPixelRatio(double ratio) { m_fPixelRatio = ratio; }

    // The view that receives ticks.
    void SetView(CView* pView) { m_pView = pView; }
    // Delivers one expiry of timer id to the view's OnTimer, as the platform would; does
    // nothing and answers false when that timer is not armed or there is no view.
    bool FireTimer(unsigned id);
    bool IsTimerArmed(unsigned id) const { return m_timers.count(id) != 0; }
    // Interval of an armed timer in milliseconds; 0 when it is not armed.
    unsigned TimerInterval(unsigned id) const;
    const std::map<unsigned, unsigned>& ArmedTimers() const { return m_timers; }

    const ScrollBar& Bar(int bar) const { return m_bars[bar == SB_VERT ? 1 : 0]; }
    const std::vector<Invalidation>& Invalidations() const { return m_invalidations; }

    const std::vector<std::string>& Log() const { return m_log; }
    // Forgets the log and the invalidations; the scroll bars and timers keep their state.
    void ClearLog();

    int m_nFocusCalls = 0;
    // Client contexts handed out, and those not yet destroyed.
    int m_nClientDCs = 0;
    int m_nOpenClientDCs = 0;

private:
    ScrollBar& MutableBar(int bar) { return m_bars[bar == SB_VERT ? 1 : 0]; }

    CRect m_client;
    double m_fPixelRatio = 1.0;
    CView* m_pView = nullptr;
    ScrollBar m_bars[2];
    std::map<unsigned, unsigned> m_timers;
    std::vector<Invalidation> m_invalidations;
    mutable std::vector<std::string> m_log;
};

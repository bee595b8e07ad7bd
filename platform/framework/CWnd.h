#pragma once

#include "platform/framework/AfxTypes.h"

#include <memory>

class CDC;

// The window services a view draws into and scrolls: client area, the two standard scroll
// bars, invalidation, timers by numeric id and focus. The Qt host implements it; tests fake it.
class CWnd {
public:
    virtual ~CWnd() = default;

    // Client area in device pixels (the screen's own pixels); left and top are 0.
    virtual CRect GetClientRect() const = 0;
    // Device pixels per logical pixel of the desktop: 1 on an unscaled screen, 1.25, 1.5 or 2
    // on a scaled one. Sizes the user sets are logical pixels.
    virtual double GetPixelRatio() const { return 1.0; }

    // bar is SB_HORZ or SB_VERT. Results are not reported: the view ignores them.
    virtual void ShowScrollBar(int bar, bool show) = 0;
    virtual void EnableScrollBar(int bar, int arrows) = 0;
    virtual void SetScrollRange(int bar, int minPos, int maxPos, bool redraw) = 0;
    virtual void SetScrollPos(int bar, int pos, bool redraw) = 0;

    // Marks a rectangle (or, with null, the whole client area) for repainting.
    virtual void InvalidateRect(const CRect* rect, bool erase) = 0;
    void Invalidate(bool erase = true) { InvalidateRect(nullptr, erase); }

    // Arms (or re-arms) a periodic timer; each expiry reaches the view's OnTimer(id).
    // No tick arrives after KillTimer; killing a timer that is not armed is harmless.
    virtual void SetTimer(unsigned id, unsigned elapseMs) = 0;
    virtual void KillTimer(unsigned id) = 0;

    virtual void SetFocus() = 0;

    // A device context on the client area, valid until released (the framework's CClientDC).
    virtual std::unique_ptr<CDC> GetClientDC() = 0;
};

#pragma once

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"

#include <memory>

// A view window that is only a client area of a fixed size: every other call does nothing.
class IdleWnd : public CWnd {
public:
    IdleWnd(int w, int h)
        : m_client{0, 0, w, h}
    { }
    CRect GetClientRect() const override { return m_client; }
    void ShowScrollBar(int, bool) override { }
    void EnableScrollBar(int, int) override { }
    void SetScrollRange(int, int, int, bool) override { }
    void SetScrollPos(int, int, bool) override { }
    void InvalidateRect(const CRect*, bool) override { }
    void SetTimer(unsigned, unsigned) override { }
    void KillTimer(unsigned) override { }
    void SetFocus() override { }
    std::unique_ptr<CDC> GetClientDC() override { return nullptr; }

private:
    CRect m_client;
};

/*
 * Maps between world coordinates and a device rectangle, for drawing on a window or a printed
 * page. AttachDC must come first. It stores the DC and sets the device rectangle: the whole client
 * area on screen, or a square at the printable offset on paper. SetWorldSize gives the world
 * extent that GetVisibleRange clamps to. The drawing helpers convert each end point and draw
 * through the stored DC.
 */
#include "view/CCoordMapper.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"

#include <algorithm>
#include <cstdint>

namespace {

// Clamps a 64-bit intermediate into int.
int ClampToInt(std::int64_t v)
{
    // Saturates instead of wrapping; for example 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

void CCoordMapper::SetWorldSize(float width, float height)
{
    m_fWorldW = width;
    m_fWorldH = height;
}

void CCoordMapper::AttachDC(CDC* pDC)
{
    m_pDC = pDC;
    // A printing DC always takes the page path below, even when it could report a window.
    m_pWnd = pDC->m_bPrinting ? nullptr : pDC->GetWindow();
    if (m_pWnd != nullptr) {
        const CRect client = m_pWnd->GetClientRect();
        m_nDevX = 0;
        m_nDevY = 0;
        // Differences are taken in 64 bits, since a client rectangle spanning INT_MIN to INT_MAX
        // would overflow int.
        m_nDevW = ClampToInt(std::int64_t{client.right} - client.left);
        m_nDevH = ClampToInt(std::int64_t{client.bottom} - client.top);
        return;
    }

    // The printed square: its corner at the physical offset, its side 80 % of the smaller
    // printable side, the axis with the relatively shorter pixels stretched to keep it square.
    const std::int64_t offsetX = pDC->GetDeviceCaps(PHYSICALOFFSETX);
    const std::int64_t offsetY = pDC->GetDeviceCaps(PHYSICALOFFSETY);
    m_nDevX = static_cast<int>(offsetX);
    m_nDevY = static_cast<int>(offsetY);
    // The printable side is the physical side less the offset taken off both ends.
    const std::int64_t w = pDC->GetDeviceCaps(PHYSICALWIDTH) - 2 * offsetX;
    const std::int64_t h = pDC->GetDeviceCaps(PHYSICALHEIGHT) - 2 * offsetY;
    const double m = static_cast<double>(std::min(w, h));
    const int ax = pDC->GetDeviceCaps(ASPECTX);
    const int ay = pDC->GetDeviceCaps(ASPECTY);
    // r is the smaller aspect over the larger, so it lies in (0, 1]. For example, ASPECTX 2 and
    // ASPECTY 1 give r 0.5, and with m 1000 the result is 800 wide and 1600 high.
    const double r = ax > ay ? static_cast<double>(ay) / ax : static_cast<double>(ax) / ay;
    // When both aspects are zero, 0/0 gives NaN; when one is zero, r is 0. Either way an
    // unstretched square is used.
    if (r == 0.0 || std::isnan(r)) {
        m_nDevW = m_nDevH = TruncToInt(m * 0.8);
    } else if (ax > ay) {
        m_nDevW = TruncToInt(m * 0.8);
        m_nDevH = TruncToInt(m / r * 0.8);
    } else {
        m_nDevW = TruncToInt(m / r * 0.8);
        m_nDevH = TruncToInt(m * 0.8);
    }
}

void CCoordMapper::GetVisibleRange(CRect& range) const
{
    // The range stays empty on every early return.
    range = CRect{};
    if (m_nDevW <= 0 || m_nDevH <= 0)
        return;
    const double x0 = DevToWorldX(m_nDevX);
    const double y0 = DevToWorldY(m_nDevY);
    const double x1 = DevToWorldX(ClampToInt(std::int64_t{m_nDevX} + m_nDevW));
    const double y1 = DevToWorldY(ClampToInt(std::int64_t{m_nDevY} + m_nDevH));
    // A shown extent of 0 (or NaN) maps the whole device rectangle onto one point: nothing to show.
    if (!(x0 < x1) || !(y0 < y1) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    // A start left of or above the world is clamped to 0.
    range.left = std::max(TruncToInt(x0), 0);
    range.top = std::max(TruncToInt(y0), 0);
    // This is one past the last column touched, capped at the world width: x1 of 7.3 gives 8, or
    // the width if that is smaller.
    range.right = ClampToInt(std::min<std::int64_t>(std::int64_t{TruncToInt(x1)} + 1, TruncToInt(m_fWorldW)));
    range.bottom
        = ClampToInt(std::min<std::int64_t>(std::int64_t{TruncToInt(y1)} + 1, TruncToInt(m_fWorldH)));
}

void CCoordMapper::DrawLine(float x1, float y1, float x2, float y2)
{
    m_pDC->MoveTo(WorldToDevX(x1), WorldToDevY(y1));
    m_pDC->LineTo(WorldToDevX(x2), WorldToDevY(y2));
}

void CCoordMapper::DrawRect(float x1, float y1, float x2, float y2)
{
    // Draws the four edges (top, right, bottom, left), each from its lower coordinate.
    DrawLine(x1, y1, x2, y1);
    DrawLine(x2, y1, x2, y2);
    DrawLine(x1, y2, x2, y2);
    DrawLine(x1, y1, x1, y2);
}

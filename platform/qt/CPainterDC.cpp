#include "CPainterDC.h"

#include "LinePixels.h"

#include <QPainter>
#include <QPrinter>

#include <vector>

CPrinterCaps CPrinterCaps::FromPrinter(const QPrinter& printer)
{
    const int resolution = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect paper = layout.fullRectPixels(resolution);
    const QRect printable = layout.paintRectPixels(resolution);
    CPrinterCaps caps;
    caps.m_nOffsetX = printable.left() - paper.left();
    caps.m_nOffsetY = printable.top() - paper.top();
    caps.m_nWidth = paper.width();
    caps.m_nHeight = paper.height();
    // Qt's printers have square pixels.
    caps.m_nAspectX = resolution;
    caps.m_nAspectY = resolution;
    return caps;
}

CPainterDC::CPainterDC(QPainter& painter, const CPrinterCaps& caps)
    : m_painter(painter)
    , m_caps(caps)
{
    m_bPrinting = true;
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

void CPainterDC::FillSolidRect(const CRect& rect, COLORREF colour)
{
    m_crBk = colour;
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // The four-argument QRect: the two-corner form would include right and bottom.
    m_painter.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
        QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
}

void CPainterDC::MoveTo(int x, int y)
{
    m_ptCurrent = CPoint{x, y};
}

void CPainterDC::LineTo(int x, int y)
{
    const CPoint from = m_ptCurrent;
    m_ptCurrent = CPoint{x, y};
    // Horizontal and vertical lines are one-pixel rectangles short of the end pixel; a pen would
    // draw the end pixel as well.
    if (from.y == y && from.x != x) {
        const int x0 = from.x < x ? from.x : x + 1;
        const int x1 = from.x < x ? x : from.x + 1;
        m_painter.fillRect(QRect(x0, y, x1 - x0, 1), Qt::black);
        return;
    }
    if (from.x == x && from.y != y) {
        const int y0 = from.y < y ? from.y : y + 1;
        const int y1 = from.y < y ? y : from.y + 1;
        m_painter.fillRect(QRect(x, y0, 1, y1 - y0), Qt::black);
        return;
    }
    std::vector<QPoint> points;
    ForEachLinePixel(from.x, from.y, x, y, [&](int px, int py) { points.emplace_back(px, py); });
    if (points.empty())
        return;
    m_painter.save();
    m_painter.setPen(QPen(Qt::black, 1));
    m_painter.drawPoints(points.data(), static_cast<int>(points.size()));
    m_painter.restore();
}

int CPainterDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case PHYSICALOFFSETX:
        return m_caps.m_nOffsetX;
    case PHYSICALOFFSETY:
        return m_caps.m_nOffsetY;
    case PHYSICALWIDTH:
        return m_caps.m_nWidth;
    case PHYSICALHEIGHT:
        return m_caps.m_nHeight;
    case ASPECTX:
        return m_caps.m_nAspectX;
    case ASPECTY:
        return m_caps.m_nAspectY;
    default:
        return 0;
    }
}

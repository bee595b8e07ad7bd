#include "platform/qt/CPainterDC.h"

#include "platform/qt/LinePixels.h"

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
    if (from.x == x && from.y == y)
        return;
    // A cosmetic pen is one pixel wide on whatever device finally shows the page: one printer
    // pixel on paper, and one screen pixel in the scaled-down preview, where a line one printer
    // pixel wide would shrink to nothing.
    QPen pen(Qt::black, 0);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    m_painter.save();
    m_painter.setPen(pen);
    if (from.y == y || from.x == x) {
        // Through the pixel centres from the start pixel's edge to the end pixel's edge: a flat
        // cap leaves the end pixel undrawn, whichever way the line runs.
        const bool horizontal = from.y == y;
        const double x0 = horizontal ? (from.x < x ? from.x : from.x + 1) : from.x + 0.5;
        const double x1 = horizontal ? (from.x < x ? x : x + 1) : x + 0.5;
        const double y0 = horizontal ? y + 0.5 : (from.y < y ? from.y : from.y + 1);
        const double y1 = horizontal ? y + 0.5 : (from.y < y ? y : y + 1);
        m_painter.drawLine(QLineF(x0, y0, x1, y1));
    } else {
        std::vector<QPoint> points;
        ForEachLinePixel(from.x, from.y, x, y, [&](int px, int py) { points.emplace_back(px, py); });
        m_painter.drawPoints(points.data(), static_cast<int>(points.size()));
    }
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

#pragma once

#include "platform/framework/CDC.h"

class QPainter;
class QPrinter;

// The printer capabilities a printing context answers, in the printer's device pixels.
struct CPrinterCaps {
    int m_nOffsetX = 0; // PHYSICALOFFSETX: left edge of the printable area on the paper
    int m_nOffsetY = 0; // PHYSICALOFFSETY
    int m_nWidth = 0; // PHYSICALWIDTH: the whole paper
    int m_nHeight = 0; // PHYSICALHEIGHT
    int m_nAspectX = 0; // ASPECTX and ASPECTY: relative pixel width and height
    int m_nAspectY = 0;

    // The capabilities of printer's current page layout and resolution.
    static CPrinterCaps FromPrinter(const QPrinter& printer);
};

// The printing context (printer and preview): draws through a QPainter whose origin is the
// printable area's corner, without antialiasing. Its lines are one pixel wide on the device that
// finally shows them, so a preview scaled down from the printer's resolution keeps them. It
// belongs to no window.
class CPainterDC : public CDC {
public:
    // painter must be active for the life of the context.
    CPainterDC(QPainter& painter, const CPrinterCaps& caps);

    void FillSolidRect(const CRect& rect, COLORREF colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    int GetDeviceCaps(int index) const override;
    CWnd* GetWindow() const override { return nullptr; }

    COLORREF GetBkColor() const { return m_crBk; }

private:
    QPainter& m_painter;
    CPrinterCaps m_caps;
    CPoint m_ptCurrent;
    COLORREF m_crBk = RGB(255, 255, 255);
};

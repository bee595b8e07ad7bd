#pragma once

#include "platform/framework/AfxTypes.h"

#include <cstddef>
#include <cstdint>

class CWnd;

// The few drawing operations the views use. Backends: an image context for the screen, a
// QPainter context for printer and preview, and a recording context for tests.
class CDC {
public:
    virtual ~CDC() = default;

    // True for printing and print preview.
    bool m_bPrinting = false;

    // Fills the rectangle opaquely (left and top included, right and bottom excluded) and
    // leaves colour as the context's background colour.
    virtual void FillSolidRect(const CRect& rect, COLORREF colour) = 0;

    // Lines in device coordinates with the current pen (black, one pixel); LineTo leaves its
    // end pixel undrawn and moves the current position there.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;

    // PHYSICALOFFSETX/Y, PHYSICALWIDTH/HEIGHT, ASPECTX/Y of the attribute device (the printer,
    // also during preview); 0 for anything else.
    virtual int GetDeviceCaps(int index) const = 0;

    // The window that owns this context's output; null when it draws into no window.
    virtual CWnd* GetWindow() const = 0;

    // Fills one row of cells at once: cell i (0 <= i < count) spans x from xEdges[i] to
    // xEdges[i + 1] and y from top to bottom; a cell byte of 0 is skipped, any other is filled
    // with colours[ColourIndex(byte)]. The result is exactly one FillSolidRect per live cell in
    // column order, which is what this default does; a fast backend fills runs directly.
    virtual void FillCellRow(int top, int bottom, const int* xEdges, const std::uint8_t* cells, int count,
        const COLORREF* colours);

    // Fills a block of rows of cells over a background: first the whole block, xEdges[0] to
    // xEdges[count] by yEdges[0] to yEdges[rows], with background; then row r (0 <= r < rows),
    // cells + r * stride, spanning y from yEdges[r] to yEdges[r + 1], as FillCellRow does. This
    // default does exactly that; a fast backend writes each pixel once where the edges ascend.
    virtual void FillCellRows(const int* yEdges, int rows, const int* xEdges, const std::uint8_t* cells,
        std::size_t stride, int count, const COLORREF* colours, COLORREF background);

    // Grid lines over a block of cells with the current pen: one line along the top edge of each
    // row, MoveTo(xEdges[0], yEdges[r]) and LineTo(xEdges[count], yEdges[r]) for r = 0 to
    // rows - 1, then one along the left edge of each column, MoveTo(xEdges[c], yEdges[0]) and
    // LineTo(xEdges[c], yEdges[rows]) for c = 0 to count - 1. This default draws exactly those
    // lines; a fast backend sets the same pixels row by row.
    virtual void DrawGridLines(const int* yEdges, int rows, const int* xEdges, int count);

    // Index into a four-entry colour table for a cell byte: bytes 1 to 3 are their own entry,
    // any other live byte (above 3, or negative as a signed byte) is drawn as 1.
    static int ColourIndex(std::uint8_t cell) { return cell <= 3 ? cell : 1; }
};

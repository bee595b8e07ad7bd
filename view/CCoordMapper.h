#pragma once

#include "platform/framework/AfxTypes.h"
#include "view/MapperMath.h"

class CDC;
class CWnd;

// Maps the whole world (the board, in cells) onto a device rectangle: a window's client area or
// a printed page. World coordinates are floats in cells, device coordinates int pixels; every
// formula is evaluated in double and truncated toward zero. A plain value: copies are memberwise,
// the pointers included.
class CCoordMapper {
public:
    CCoordMapper() = default;
    CCoordMapper(const CCoordMapper&) = default;
    CCoordMapper& operator=(const CCoordMapper&) = default;
    virtual ~CCoordMapper() = default;

    // Sets the world size in cells.
    virtual void SetWorldSize(float width, float height);

    // Takes the device rectangle from pDC: the client area of its window, or, for a printing
    // context, the printed square (80 % of the smaller printable side, stretched by the aspect).
    virtual void AttachDC(CDC* pDC);

    // The whole cells the device rectangle touches, half-open and limited to the world. Empty
    // (all 0) when the device rectangle or the shown extent has no size.
    virtual void GetVisibleRange(CRect& range) const;

    virtual int WorldToDevX(float x) const
    {
        return OffsetTrunc(m_nDevX, static_cast<double>(m_nDevW) * x / m_fWorldW);
    }
    virtual int WorldToDevY(float y) const
    {
        return OffsetTrunc(m_nDevY, static_cast<double>(m_nDevH) * y / m_fWorldH);
    }
    // Unrounded world coordinate of a device coordinate; callers truncate it to a cell index.
    virtual double DevToWorldX(int d) const
    {
        return (static_cast<double>(d) - m_nDevX) * m_fWorldW / m_nDevW;
    }
    virtual double DevToWorldY(int d) const
    {
        return (static_cast<double>(d) - m_nDevY) * m_fWorldH / m_nDevH;
    }

    // A line in world coordinates on m_pDC: a move to the start, a line to the end (whose pixel
    // stays undrawn). Only on a mapper attached to the context being drawn into.
    void DrawLine(float x1, float y1, float x2, float y2);
    // The outline as four lines, each with its own move: top, right, bottom, left.
    void DrawRect(float x1, float y1, float x2, float y2);

    // Device context of the last AttachDC; not owned, valid only during the handler that attached it.
    CDC* m_pDC = nullptr;
    // Window of that context; null when it prints. Not owned.
    CWnd* m_pWnd = nullptr;
    float m_fWorldW = 1.0f;
    float m_fWorldH = 1.0f;
    // Device rectangle in pixels.
    int m_nDevX = 0;
    int m_nDevY = 0;
    int m_nDevW = 0;
    int m_nDevH = 0;
};

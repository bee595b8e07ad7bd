#pragma once

#include "platform/framework/CDC.h"

#include <QImage>

#include <vector>

// The screen's device context: draws straight into the pixels of a Format_RGB32 image, clipped
// to a rectangle of it (a paint's update rectangle), or the whole image. Lines use the default
// pen, black and one pixel wide.
class CImageDC : public CDC {
public:
    // image must be Format_RGB32 and outlive the context, and nothing else may share or resize
    // its pixels meanwhile; pWnd is the window the image backs, or null. Draws only inside clip
    // (a null rectangle: the whole image).
    CImageDC(QImage& image, CWnd* pWnd, const QRect& clip = QRect());

    void FillSolidRect(const CRect& rect, COLORREF colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    // A screen has no printer capabilities: always 0.
    int GetDeviceCaps(int index) const override;
    CWnd* GetWindow() const override { return m_pWnd; }
    // Fills runs of equal neighbouring cells as one span, and a row of cells taller than one
    // pixel by filling its first pixel row and copying those spans to the others.
    void FillCellRow(int top, int bottom, const int* xEdges, const std::uint8_t* cells, int count,
        const COLORREF* colours) override;

    // Writes each pixel of the block once where the edges ascend: dead cells in the background,
    // live ones in their colour, whole rows of one-pixel cells by vector code where the
    // processor has it; the pixels are those of the default's fills.
    void FillCellRows(const int* yEdges, int rows, const int* xEdges, const std::uint8_t* cells,
        std::size_t stride, int count, const COLORREF* colours, COLORREF background) override;

    // Sets the pixels of the default's lines row by row, each once.
    void DrawGridLines(const int* yEdges, int rows, const int* xEdges, int count) override;

    // Whether FillCellRows may use the processor's vector instructions (it checks that they are
    // there); tests turn it off to check the portable code on the same machine.
    static bool s_bUseVectorCode;

    // The colour of the last fill.
    COLORREF GetBkColor() const { return m_crBk; }
    // Whether anything has been drawn through this context.
    bool HasDrawn() const { return m_bDrawn; }

    // The image pixel for a colour.
    static std::uint32_t PixelOf(COLORREF colour);

private:
    struct Span {
        int x0;
        int x1;
    };

    void FillSpan(std::uint32_t* row, int x0, int x1, std::uint32_t pixel) const;
    // The pixels of image row y.
    std::uint32_t* Row(int y) const
    {
        return reinterpret_cast<std::uint32_t*>(m_pBits + static_cast<std::size_t>(y) * m_nStride);
    }

    QImage& m_image;
    CWnd* m_pWnd;
    // The image's pixels, taken (and so made its own) once for the context's life.
    uchar* m_pBits;
    std::size_t m_nStride;
    // The clip rectangle, right and bottom excluded; empty when nothing may be drawn.
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
    CPoint m_ptCurrent;
    COLORREF m_crBk = RGB(255, 255, 255);
    bool m_bDrawn = false;
    std::vector<Span> m_spans; // spans of the row being filled, reused between rows
    std::vector<int> m_columns; // columns of the grid's vertical lines inside the image
    // Pixel by cell byte for the colour table m_lutColours.
    std::uint32_t m_lut[256] = {};
    COLORREF m_lutColours[4] = {};
    bool m_bLutValid = false;
};

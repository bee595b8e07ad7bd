#include "CImageDC.h"

#include "LinePixels.h"

#include <algorithm>
#include <cstring>

CImageDC::CImageDC(QImage& image, CWnd* pWnd)
    : m_image(image)
    , m_pWnd(pWnd)
{ }

std::uint32_t CImageDC::PixelOf(COLORREF colour)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16)
        | (static_cast<std::uint32_t>(GetGValue(colour)) << 8)
        | static_cast<std::uint32_t>(GetBValue(colour));
}

void CImageDC::FillSpan(std::uint32_t* row, int x0, int x1, std::uint32_t pixel) const
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_image.width());
    if (x0 < x1)
        std::fill(row + x0, row + x1, pixel);
}

void CImageDC::FillSolidRect(const CRect& rect, COLORREF colour)
{
    m_crBk = colour;
    m_bDrawn = true;
    const int x0 = std::max(rect.left, 0);
    const int x1 = std::min(rect.right, m_image.width());
    const int y0 = std::max(rect.top, 0);
    const int y1 = std::min(rect.bottom, m_image.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::uint32_t pixel = PixelOf(colour);
    auto* first = reinterpret_cast<std::uint32_t*>(m_image.scanLine(y0));
    std::fill(first + x0, first + x1, pixel);
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(reinterpret_cast<std::uint32_t*>(m_image.scanLine(y)) + x0, first + x0, bytes);
}

void CImageDC::MoveTo(int x, int y)
{
    m_ptCurrent = CPoint{x, y};
}

void CImageDC::LineTo(int x, int y)
{
    m_bDrawn = true;
    const std::uint32_t black = PixelOf(RGB(0, 0, 0));
    const int w = m_image.width();
    const int h = m_image.height();
    const CPoint from = m_ptCurrent;
    m_ptCurrent = CPoint{x, y};
    if (from.y == y && from.x != x) {
        // Horizontal: the end pixel is the one nearest (x, y), left out.
        if (y < 0 || y >= h)
            return;
        const int x0 = from.x < x ? from.x : x + 1;
        const int x1 = from.x < x ? x : from.x + 1;
        FillSpan(reinterpret_cast<std::uint32_t*>(m_image.scanLine(y)), x0, x1, black);
        return;
    }
    if (from.x == x && from.y != y) {
        if (x < 0 || x >= w)
            return;
        const int y0 = std::max(from.y < y ? from.y : y + 1, 0);
        const int y1 = std::min(from.y < y ? y : from.y + 1, h);
        for (int row = y0; row < y1; ++row)
            reinterpret_cast<std::uint32_t*>(m_image.scanLine(row))[x] = black;
        return;
    }
    ForEachLinePixel(from.x, from.y, x, y, [&](int px, int py) {
        if (px >= 0 && px < w && py >= 0 && py < h)
            reinterpret_cast<std::uint32_t*>(m_image.scanLine(py))[px] = black;
    });
}

int CImageDC::GetDeviceCaps(int /*index*/) const
{
    return 0;
}

void CImageDC::FillCellRow(
    int top, int bottom, const int* xEdges, const std::uint8_t* cells, int count, const COLORREF* colours)
{
    // The last live cell sets the background colour, as its own fill would.
    for (int i = count - 1; i >= 0; --i) {
        if (cells[i] != 0) {
            m_crBk = colours[ColourIndex(cells[i])];
            m_bDrawn = true;
            break;
        }
    }
    const int y0 = std::max(top, 0);
    const int y1 = std::min(bottom, m_image.height());
    if (y0 >= y1 || count <= 0)
        return;

    const std::uint32_t pixels[4]
        = {PixelOf(colours[0]), PixelOf(colours[1]), PixelOf(colours[2]), PixelOf(colours[3])};
    const int w = m_image.width();

    // Cells at most one pixel wide (the smallest pitch): a branch per cell would be mispredicted
    // half the time on a random board, so every cell writes its pixel, the old one if dead.
    bool narrow = true;
    for (int i = 0; i < count; ++i)
        narrow &= static_cast<unsigned>(xEdges[i + 1] - xEdges[i]) <= 1u;
    if (narrow) {
        int i0 = 0;
        while (i0 < count && xEdges[i0] < 0)
            ++i0;
        int i1 = count;
        while (i1 > i0 && xEdges[i1 - 1] >= w)
            --i1;
        if (!m_bLutValid || !std::equal(colours, colours + 4, m_lutColours)) {
            std::copy(colours, colours + 4, m_lutColours);
            for (int v = 0; v < 256; ++v)
                m_lut[v] = pixels[ColourIndex(static_cast<std::uint8_t>(v))];
            m_bLutValid = true;
        }
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(m_image.scanLine(y));
            for (int i = i0; i < i1; ++i) {
                const std::uint8_t v = cells[i];
                const int x = xEdges[i];
                // All ones for a live cell one pixel wide, else 0; a mask, so that no branch is taken.
                const std::uint32_t mask = 0u - static_cast<std::uint32_t>((v != 0) & (xEdges[i + 1] != x));
                row[x] = (m_lut[v] & mask) | (row[x] & ~mask);
            }
        }
        return;
    }

    auto* first = reinterpret_cast<std::uint32_t*>(m_image.scanLine(y0));
    m_spans.clear();
    int i = 0;
    while (i < count) {
        if (cells[i] == 0) {
            ++i;
            continue;
        }
        const std::uint32_t pixel = pixels[ColourIndex(cells[i])];
        const int x0 = xEdges[i];
        int j = i + 1;
        // A run grows over live neighbours of the same colour while the edges ascend, so that
        // its span is exactly the union of its cells.
        if (xEdges[j] >= x0) {
            while (j < count && cells[j] != 0 && pixels[ColourIndex(cells[j])] == pixel
                && xEdges[j + 1] >= xEdges[j])
                ++j;
        }
        const int s0 = std::max(x0, 0);
        const int s1 = std::min(xEdges[j], w);
        if (s0 < s1) {
            std::fill(first + s0, first + s1, pixel);
            m_spans.push_back(Span{s0, s1});
        }
        i = j;
    }
    for (int y = y0 + 1; y < y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(m_image.scanLine(y));
        for (const Span& span : m_spans)
            std::memcpy(row + span.x0, first + span.x0,
                static_cast<std::size_t>(span.x1 - span.x0) * sizeof(std::uint32_t));
    }
}

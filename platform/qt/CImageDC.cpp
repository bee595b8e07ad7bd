#include "platform/qt/CImageDC.h"

#include "platform/qt/LinePixels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GRIDWICK_IMAGE_DC_AVX2 1
#endif

bool CImageDC::s_bUseVectorCode = true;

namespace {

// Pixels of a row of one-pixel cells: palette[min(cell, 4)], where entry 0 is the background
// and entry 4 the colour of live bytes above 3.
void ExpandCellsPortable(std::uint32_t* dst, const std::uint8_t* cells, int n, const std::uint32_t* palette)
{
    for (int k = 0; k < n; ++k)
        dst[k] = palette[std::min<unsigned>(cells[k], 4u)];
}

#ifdef GRIDWICK_IMAGE_DC_AVX2
__attribute__((target("avx2"))) void ExpandCellsAvx2(
    std::uint32_t* dst, const std::uint8_t* cells, int n, const std::uint32_t* palette)
{
    // Eight pixels per permute: the cell byte, capped at 4, picks one of eight table lanes.
    const __m256i table = _mm256_setr_epi32(static_cast<int>(palette[0]), static_cast<int>(palette[1]),
        static_cast<int>(palette[2]), static_cast<int>(palette[3]), static_cast<int>(palette[4]),
        static_cast<int>(palette[4]), static_cast<int>(palette[4]), static_cast<int>(palette[4]));
    const __m256i four = _mm256_set1_epi8(4);
    int k = 0;
    for (; k + 32 <= n; k += 32) {
        const __m256i index
            = _mm256_min_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + k)), four);
        const __m128i lo = _mm256_castsi256_si128(index);
        const __m128i hi = _mm256_extracti128_si256(index, 1);
        auto* out = reinterpret_cast<__m256i*>(dst + k);
        _mm256_storeu_si256(out, _mm256_permutevar8x32_epi32(table, _mm256_cvtepu8_epi32(lo)));
        _mm256_storeu_si256(
            out + 1, _mm256_permutevar8x32_epi32(table, _mm256_cvtepu8_epi32(_mm_srli_si128(lo, 8))));
        _mm256_storeu_si256(out + 2, _mm256_permutevar8x32_epi32(table, _mm256_cvtepu8_epi32(hi)));
        _mm256_storeu_si256(
            out + 3, _mm256_permutevar8x32_epi32(table, _mm256_cvtepu8_epi32(_mm_srli_si128(hi, 8))));
    }
    ExpandCellsPortable(dst + k, cells + k, n - k, palette);
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

void ExpandCells(std::uint32_t* dst, const std::uint8_t* cells, int n, const std::uint32_t* palette)
{
#ifdef GRIDWICK_IMAGE_DC_AVX2
    if (CImageDC::s_bUseVectorCode && HasAvx2()) {
        ExpandCellsAvx2(dst, cells, n, palette);
        return;
    }
#endif
    ExpandCellsPortable(dst, cells, n, palette);
}

// Whether any of the n bytes at p is non-zero: eight at a time and without stopping early, which
// the compiler turns into vector code; a sparse board's rows are searched that way for its last
// live cell at every paint.
bool AnyNonZero(const std::uint8_t* p, int n)
{
    std::uint64_t any = 0;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p + i, sizeof word);
        any |= word;
    }
    for (; i < n; ++i)
        any |= p[i];
    return any != 0;
}

bool Ascending(const int* edges, int n)
{
    for (int i = 1; i < n; ++i) {
        if (edges[i] < edges[i - 1])
            return false;
    }
    return true;
}

} // namespace

CImageDC::CImageDC(QImage& image, CWnd* pWnd, const QRect& clip)
    : m_image(image)
    , m_pWnd(pWnd)
    , m_pBits(image.bits())
    , m_nStride(static_cast<std::size_t>(image.bytesPerLine()))
{
    const QRect area = clip.isNull() ? image.rect() : clip.intersected(image.rect());
    if (!area.isEmpty()) {
        m_nLeft = area.left();
        m_nTop = area.top();
        m_nRight = area.right() + 1;
        m_nBottom = area.bottom() + 1;
    }
}

std::uint32_t CImageDC::PixelOf(COLORREF colour)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16)
        | (static_cast<std::uint32_t>(GetGValue(colour)) << 8)
        | static_cast<std::uint32_t>(GetBValue(colour));
}

void CImageDC::FillSpan(std::uint32_t* row, int x0, int x1, std::uint32_t pixel) const
{
    x0 = std::max(x0, m_nLeft);
    x1 = std::min(x1, m_nRight);
    if (x0 < x1)
        std::fill(row + x0, row + x1, pixel);
}

void CImageDC::FillSolidRect(const CRect& rect, COLORREF colour)
{
    m_crBk = colour;
    m_bDrawn = true;
    const int x0 = std::max(rect.left, m_nLeft);
    const int x1 = std::min(rect.right, m_nRight);
    const int y0 = std::max(rect.top, m_nTop);
    const int y1 = std::min(rect.bottom, m_nBottom);
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::uint32_t pixel = PixelOf(colour);
    auto* first = Row(y0);
    std::fill(first + x0, first + x1, pixel);
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(Row(y) + x0, first + x0, bytes);
}

void CImageDC::MoveTo(int x, int y)
{
    m_ptCurrent = CPoint{x, y};
}

void CImageDC::LineTo(int x, int y)
{
    m_bDrawn = true;
    const std::uint32_t black = PixelOf(RGB(0, 0, 0));
    const int w = m_nRight;
    const int h = m_nBottom;
    const CPoint from = m_ptCurrent;
    m_ptCurrent = CPoint{x, y};
    if (from.y == y && from.x != x) {
        // Horizontal: the end pixel is the one nearest (x, y), left out.
        if (y < m_nTop || y >= h)
            return;
        const int x0 = from.x < x ? from.x : x + 1;
        const int x1 = from.x < x ? x : from.x + 1;
        FillSpan(Row(y), x0, x1, black);
        return;
    }
    if (from.x == x && from.y != y) {
        if (x < m_nLeft || x >= w)
            return;
        const int y0 = std::max(from.y < y ? from.y : y + 1, m_nTop);
        const int y1 = std::min(from.y < y ? y : from.y + 1, h);
        for (int row = y0; row < y1; ++row)
            Row(row)[x] = black;
        return;
    }
    ForEachLinePixel(from.x, from.y, x, y, [&](int px, int py) {
        if (px >= m_nLeft && px < w && py >= m_nTop && py < h)
            Row(py)[px] = black;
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
    const int y0 = std::max(top, m_nTop);
    const int y1 = std::min(bottom, m_nBottom);
    if (y0 >= y1 || count <= 0)
        return;

    const std::uint32_t pixels[4]
        = {PixelOf(colours[0]), PixelOf(colours[1]), PixelOf(colours[2]), PixelOf(colours[3])};
    const int w = m_nRight;

    // Cells at most one pixel wide (the smallest pitch): a branch per cell would be mispredicted
    // half the time on a random board, so every cell writes its pixel, the old one if dead.
    bool narrow = true;
    for (int i = 0; i < count; ++i)
        narrow &= static_cast<unsigned>(xEdges[i + 1] - xEdges[i]) <= 1u;
    if (narrow) {
        int i0 = 0;
        while (i0 < count && xEdges[i0] < m_nLeft)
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
            auto* row = Row(y);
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

    auto* first = Row(y0);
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
        const int s0 = std::max(x0, m_nLeft);
        const int s1 = std::min(xEdges[j], w);
        if (s0 < s1) {
            std::fill(first + s0, first + s1, pixel);
            m_spans.push_back(Span{s0, s1});
        }
        i = j;
    }
    for (int y = y0 + 1; y < y1; ++y) {
        auto* row = Row(y);
        for (const Span& span : m_spans)
            std::memcpy(row + span.x0, first + span.x0,
                static_cast<std::size_t>(span.x1 - span.x0) * sizeof(std::uint32_t));
    }
}

void CImageDC::FillCellRows(const int* yEdges, int rows, const int* xEdges, const std::uint8_t* cells,
    std::size_t stride, int count, const COLORREF* colours, COLORREF background)
{
    // Where edges go back, cells overlap and the order of the fills decides a pixel.
    if (rows <= 0 || count <= 0 || !Ascending(xEdges, count + 1) || !Ascending(yEdges, rows + 1)) {
        CDC::FillCellRows(yEdges, rows, xEdges, cells, stride, count, colours, background);
        return;
    }
    m_bDrawn = true;
    // The background colour is what the last fill would leave: the last live cell's colour.
    m_crBk = background;
    for (int r = rows - 1, found = 0; r >= 0 && found == 0; --r) {
        const std::uint8_t* row = cells + static_cast<std::size_t>(r) * stride;
        if (!AnyNonZero(row, count))
            continue;
        for (int i = count - 1; i >= 0; --i) {
            if (row[i] != 0) {
                m_crBk = colours[ColourIndex(row[i])];
                found = 1;
                break;
            }
        }
    }

    const int xa = std::max(xEdges[0], m_nLeft);
    const int xb = std::min(xEdges[count], m_nRight);
    if (xa >= xb)
        return;
    // Cells i0 to i1 - 1 reach into the image.
    int i0 = 0;
    while (xEdges[i0 + 1] <= xa)
        ++i0;
    int i1 = count;
    while (xEdges[i1 - 1] >= xb)
        --i1;
    bool unit = true;
    for (int i = i0; i < i1 && unit; ++i)
        unit = xEdges[i + 1] - xEdges[i] == 1;

    const std::uint32_t palette[5] = {PixelOf(background), PixelOf(colours[1]), PixelOf(colours[2]),
        PixelOf(colours[3]), PixelOf(colours[1])};
    const std::size_t rowBytes = static_cast<std::size_t>(xb - xa) * sizeof(std::uint32_t);
    const int h = m_nBottom;
    for (int r = 0; r < rows; ++r) {
        const int y0 = std::max(yEdges[r], m_nTop);
        const int y1 = std::min(yEdges[r + 1], h);
        if (y0 >= y1)
            continue;
        const std::uint8_t* row = cells + static_cast<std::size_t>(r) * stride;
        auto* first = Row(y0);
        if (unit) {
            ExpandCells(first + xEdges[i0], row + i0, i1 - i0, palette);
        } else {
            for (int i = i0; i < i1; ++i) {
                const int s0 = std::max(xEdges[i], xa);
                const int s1 = std::min(xEdges[i + 1], xb);
                std::fill(first + s0, first + std::max(s0, s1), palette[std::min<unsigned>(row[i], 4u)]);
            }
        }
        for (int y = y0 + 1; y < y1; ++y)
            std::memcpy(Row(y) + xa, first + xa, rowBytes);
    }
}

void CImageDC::DrawGridLines(const int* yEdges, int rows, const int* xEdges, int count)
{
    const int xa = xEdges[0];
    const int xb = count > 0 ? xEdges[count] : xa;
    const int ya = yEdges[0];
    const int yb = rows > 0 ? yEdges[rows] : ya;
    // Lines drawn backwards leave out other end pixels; those go the line by line way.
    if (rows <= 0 || count <= 0 || xb < xa || yb < ya) {
        CDC::DrawGridLines(yEdges, rows, xEdges, count);
        return;
    }
    m_bDrawn = true;
    m_ptCurrent = CPoint{xEdges[count - 1], yb};
    const std::uint32_t black = PixelOf(RGB(0, 0, 0));
    const int w = m_nRight;
    const int h = m_nBottom;
    // A horizontal line covers xa to xb, its end pixel left out; none when xa == xb.
    for (int r = 0; r < rows; ++r) {
        const int y = yEdges[r];
        if (y >= m_nTop && y < h && xa < xb)
            FillSpan(Row(y), xa, xb, black);
    }
    // A vertical line covers ya to yb at its column, yb left out; none when ya == yb.
    m_columns.clear();
    for (int c = 0; c < count; ++c) {
        if (xEdges[c] >= m_nLeft && xEdges[c] < w)
            m_columns.push_back(xEdges[c]);
    }
    const int y0 = std::max(ya, m_nTop);
    const int y1 = std::min(yb, h);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = Row(y);
        for (const int x : m_columns)
            row[x] = black;
    }
}

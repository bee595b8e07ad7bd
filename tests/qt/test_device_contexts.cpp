/*
 * Checks the Qt device contexts against plain reference drawing: the batched cell-row, cell-block
 * and grid-line calls of CImageDC must leave exactly the pixels that one FillSolidRect per live
 * cell, or the base CDC grid lines, leave on a copy of the same grey image. Rows of cells come
 * from RandomRow with fixed seeds, so a run repeats the same rows. The block and clip tests run
 * once with CImageDC::s_bUseVectorCode on and once off, then set it back to true, since every
 * context shares the flag. A clipped context must draw inside its clip what an unclipped one draws
 * and leave the rest grey, and CImageDC and CPainterDC must agree pixel for pixel on one sample
 * drawing. The last test reads device capabilities from a screen and a printer context.
 */
#include "platform/qt/CImageDC.h"
#include "platform/qt/CPainterDC.h"

#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The colours a cell value selects through CDC::ColourIndex; the batched and the reference drawing
// read this same table.
const COLORREF kColours[4] = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

// Mid grey differs from every colour the tests draw, so a pixel an operation writes by mistake
// changes the comparison.
QImage GreyImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    return image;
}

// One row of cells with its column edges.
struct CellRow {
    // Rows run from top up to, but not including, bottom; edges has one entry more than cells,
    // cell i spans edges[i] to edges[i + 1], and a cell byte of 0 is left unfilled.
    int top;
    int bottom;
    std::vector<int> edges;
    std::vector<std::uint8_t> cells;
};

// A row of count cells of pitch pixels from x, mostly live with all four colours and bytes
// above 3; startY and height give the rows.
CellRow RandomRow(std::mt19937& rng, int x, double pitch, int count, int top, int height)
{
    // Only the cell bytes draw on rng; the edges follow from x, pitch and count alone.
    CellRow row{top, top + height, {}, {}};
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> kind(0, 9);
    // Edges truncate i × pitch and, for pitches above 3, add i mod 3 so widths vary: pitch 7 from
    // x 2 gives 2, 10, 18, 23, widths 8, 8, 5. Pitch 0.93 repeats edges, giving cells of no width.
    for (int i = 0; i <= count; ++i)
        row.edges.push_back(x + static_cast<int>(i * pitch) + (pitch > 3 ? i % 3 : 0));
    for (int i = 0; i < count; ++i) {
        // k 0 to 3 gives 0, 4 to 7 gives 1, 8 gives 2 and 9 a random byte, which can itself be 0
        // or exceed 3 and then reaches the table only through ColourIndex.
        const int k = kind(rng);
        // Mostly dead and red, so that runs of several equal cells occur.
        row.cells.push_back(static_cast<std::uint8_t>(k < 4 ? 0 : k < 7 ? 1 : k == 9 ? byte(rng) : k - 6));
    }
    return row;
}

// The reference path fills each nonzero cell left to right, so where edges fall back a later cell
// paints over an earlier one.
void PerCellFills(CDC& dc, const CellRow& row)
{
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        if (row.cells[i] != 0)
            dc.FillSolidRect(CRect{row.edges[i], row.top, row.edges[i + 1], row.bottom},
                kColours[CDC::ColourIndex(row.cells[i])]);
    }
}

TEST(ImageDC, CellRowsMatchOneFillPerLiveCell)
{
    struct Case {
        const char* name;
        int x; // left edge of the first cell
        double pitch; // cell width
        int count;
        int top;
        int height;
    };
    // Every case draws on a 200 × 100 image: negative x or top clips at the left and top, x 300
    // lies wholly to the right, and height 0 gives rows that draw nothing.
    const Case cases[] = {
        {"pitch 1", 0, 1, 200, 3, 1},
        {"pitch 1, several rows", 0, 1, 200, 5, 4},
        {"pitch 1 clipped on both sides", -30, 1, 260, 2, 3},
        {"narrower than a pixel", -3, 0.93, 240, 0, 2},
        {"pitch 7 with uneven edges", 2, 7, 30, 10, 9},
        {"clipped left and top", -25, 5, 60, -6, 12},
        {"clipped right and bottom", 120, 6, 40, 90, 30},
        {"wholly outside", 300, 4, 10, 10, 5},
        {"empty rows", 0, 3, 20, 40, 0},
    };
    // A fixed seed repeats the same rows on each run, so a failing trial number can be replayed.
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int trial = 0; trial < 20; ++trial) {
            const CellRow row = RandomRow(rng, c.x, c.pitch, c.count, c.top, c.height);
            QImage fast = GreyImage(200, 100);
            QImage slow = fast.copy();
            CImageDC fastDC(fast, nullptr);
            CImageDC slowDC(slow, nullptr);
            // The batched call gets the raw arrays and c.count, which equals row.cells.size().
            fastDC.FillCellRow(row.top, row.bottom, row.edges.data(), row.cells.data(), c.count, kColours);
            PerCellFills(slowDC, row);
            ASSERT_EQ(fast, slow) << "trial " << trial;
            // Besides the pixels, the batched call must leave the background colour just as the
            // per-cell fills leave it.
            EXPECT_EQ(fastDC.GetBkColor(), slowDC.GetBkColor());
        }
    }
}

TEST(ImageDC, CellRowWithFallingEdgesMatchesOneFillPerLiveCell)
{
    // Edges that go back cover less than a run from the first to the last edge would.
    const int edges[] = {10, 20, 15, 30, 5, 40};
    // Values 1, 1, 1 then 2, 2 form two runs, each crossing edges that go back.
    const std::uint8_t cells[] = {1, 1, 1, 2, 2};
    QImage fast = GreyImage(50, 6);
    QImage slow = fast.copy();
    CImageDC fastDC(fast, nullptr);
    CImageDC slowDC(slow, nullptr);
    fastDC.FillCellRow(1, 4, edges, cells, 5, kColours);
    PerCellFills(
        slowDC, CellRow{1, 4, {std::begin(edges), std::end(edges)}, {std::begin(cells), std::end(cells)}});
    EXPECT_EQ(fast, slow);
}

// A block of rows of cells, as the board view hands it over: the background under the block,
// then one fill per live cell, row by row; with and without the vector code.
TEST(ImageDC, CellBlocksMatchABackgroundFillThenOneFillPerLiveCell)
{
    struct Case {
        const char* name;
        int x; // left edge of the first column
        double pitchW; // cell width
        int count; // columns
        int y; // top edge of the first row
        // Row height; 0 and fractions give rows of no height through truncation.
        double pitchH;
        int rows;
    };
    const Case cases[] = {
        {"pitch 1", 0, 1, 200, 0, 1, 100},
        {"pitch 1, odd count in the middle", 3, 1, 77, 5, 1, 20},
        {"pitch 1 clipped on all sides", -30, 1, 270, -4, 1, 110},
        {"narrower than a pixel", -3, 0.93, 240, -2, 0.8, 130},
        {"between one and two pixels", 1, 1.5, 140, 0, 1.3, 80},
        {"pitch 7 with uneven edges", 2, 7, 30, 3, 7, 14},
        {"pitch 10 clipped right and bottom", 120, 10, 12, 60, 10, 8},
        {"wholly outside", 300, 4, 10, 10, 5, 3},
        {"rows of no height", 0, 3, 20, 40, 0, 4},
    };
    const COLORREF background = RGB(255, 255, 255);
    std::mt19937 rng(11);
    // The flag is static and shared by every CImageDC, so it picks the path for both contexts, and
    // both paths must match the reference.
    for (const bool vector : {true, false}) {
        CImageDC::s_bUseVectorCode = vector;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vector ? ", vector code" : ", portable code"));
            for (int trial = 0; trial < 5; ++trial) {
                std::vector<int> yEdges;
                // Row edges truncate r × pitchH: with pitch 0.8 from y −2 they run −2, −2, −1, 0,
                // 1, so some rows have no height.
                for (int r = 0; r <= c.rows; ++r)
                    yEdges.push_back(c.y + static_cast<int>(r * c.pitchH));
                std::vector<CellRow> rows;
                std::vector<std::uint8_t> cells;
                for (int r = 0; r < c.rows; ++r) {
                    rows.push_back(
                        RandomRow(rng, c.x, c.pitchW, c.count, yEdges[r], yEdges[r + 1] - yEdges[r]));
                    // FillCellRows takes one array of column edges for all rows, so the reference
                    // rows use the first row's edges too.
                    rows.back().edges = rows.front().edges;
                    // Cells are packed row after row, c.count bytes each.
                    cells.insert(cells.end(), rows.back().cells.begin(), rows.back().cells.end());
                }
                const std::vector<int>& xEdges = rows.front().edges;
                QImage fast = GreyImage(200, 100);
                QImage slow = fast.copy();
                CImageDC fastDC(fast, nullptr);
                CImageDC slowDC(slow, nullptr);
                // Both size arguments are the column count here, matching that packing.
                fastDC.FillCellRows(yEdges.data(), c.rows, xEdges.data(), cells.data(),
                    static_cast<std::size_t>(c.count), c.count, kColours, background);
                // The reference fills the rectangle from the first to the last edge on each axis,
                // then each row's live cells over it.
                slowDC.FillSolidRect(
                    CRect{xEdges.front(), yEdges.front(), xEdges.back(), yEdges.back()}, background);
                for (const CellRow& row : rows)
                    PerCellFills(slowDC, row);
                ASSERT_EQ(fast, slow) << "trial " << trial;
                EXPECT_EQ(fastDC.GetBkColor(), slowDC.GetBkColor());
            }
        }
    }
    // Later tests run with the flag back at true.
    CImageDC::s_bUseVectorCode = true;

    // Falling edges: the fills overlap, and the later one wins as it would.
    const int xEdges[] = {10, 20, 15, 30, 5, 40};
    const int yEdges[] = {1, 4, 9};
    // Row 0 is 1, 1, 1, 2, 2 and row 1 is 0, 3, 0, 2, 1: five bytes each, matching the stride of
    // 5.
    const std::uint8_t cells[] = {1, 1, 1, 2, 2, 0, 3, 0, 2, 1};
    QImage fast = GreyImage(50, 12);
    QImage slow = fast.copy();
    CImageDC fastDC(fast, nullptr);
    CImageDC slowDC(slow, nullptr);
    fastDC.FillCellRows(yEdges, 2, xEdges, cells, 5, 5, kColours, background);
    // The background runs from the first to the last edge, x 10 to 40 and y 1 to 9, not from the
    // smallest x edge, 5.
    slowDC.FillSolidRect(CRect{10, 1, 40, 9}, background);
    for (int r = 0; r < 2; ++r)
        PerCellFills(slowDC,
            CellRow{yEdges[r], yEdges[r + 1], {std::begin(xEdges), std::end(xEdges)},
                {cells + 5 * r, cells + 5 * r + 5}});
    EXPECT_EQ(fast, slow);
}

// Grid lines over a block: the same pixels as the lines drawn one by one, also where they are
// clipped, empty or drawn backwards.
// A paint redraws only its update rectangle: every operation of a clipped context draws inside
// the clip exactly what an unclipped one draws there, and nothing outside it.
TEST(ImageDC, ClippedContextDrawsOnlyInsideItsClipWhatTheWholeDrawingHasThere)
{
    struct Case {
        const char* name;
        double pitch;
        QRect clip;
    };
    // The last clip runs past the 200 × 100 image, and pitch 10 with a one-pixel clip checks a
    // clip inside a single cell.
    const Case cases[] = {
        {"pitch 1, a band of rows", 1, QRect(0, 37, 200, 21)},
        {"pitch 1, a block inside", 1, QRect(33, 10, 71, 50)},
        {"narrower than a pixel", 0.93, QRect(5, 5, 120, 30)},
        {"pitch 7, cutting cells", 7, QRect(18, 23, 60, 44)},
        {"pitch 10, one pixel", 10, QRect(40, 40, 1, 1)},
        {"reaching past the image", 10, QRect(150, 80, 100, 100)},
    };
    std::mt19937 rng(5);
    for (const bool vector : {true, false}) {
        CImageDC::s_bUseVectorCode = vector;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vector ? ", vector code" : ", portable code"));
            // One cell more than fits, so the last edges pass the image: pitch 7 gives 29 columns,
            // the last edge at 203.
            const int count = static_cast<int>(200 / c.pitch) + 1;
            const int rows = static_cast<int>(100 / c.pitch) + 1;
            std::vector<int> xEdges;
            std::vector<int> yEdges;
            for (int i = 0; i <= count; ++i)
                xEdges.push_back(static_cast<int>(i * c.pitch));
            for (int r = 0; r <= rows; ++r)
                yEdges.push_back(static_cast<int>(r * c.pitch));
            std::vector<std::uint8_t> cells;
            for (int r = 0; r < rows; ++r) {
                // Only the cell bytes of these rows are used; xEdges and yEdges replace their
                // edges and rows.
                const CellRow row = RandomRow(rng, 0, c.pitch, count, 0, 1);
                cells.insert(cells.end(), row.cells.begin(), row.cells.end());
            }
            // A separate row from y 61 up to 70, drawn after the grid lines so that it covers some
            // of them.
            const CellRow single = RandomRow(rng, 0, c.pitch, count, 61, 9);
            // Every kind of operation in one sequence, so each is checked under the clip: block
            // fill, grid lines, single row, plain fill and two lines.
            auto draw = [&](CImageDC& dc) {
                dc.FillCellRows(yEdges.data(), rows, xEdges.data(), cells.data(),
                    static_cast<std::size_t>(count), count, kColours, RGB(255, 255, 255));
                dc.DrawGridLines(yEdges.data(), rows, xEdges.data(), count);
                dc.FillCellRow(
                    single.top, single.bottom, single.edges.data(), single.cells.data(), count, kColours);
                dc.FillSolidRect(CRect{20, 30, 170, 45}, RGB(0, 0, 255));
                dc.MoveTo(3, 97);
                dc.LineTo(190, 2);
                dc.MoveTo(100, 0);
                dc.LineTo(100, 100);
            };
            QImage whole = GreyImage(200, 100);
            QImage clipped = whole.copy();
            // An untouched copy gives the expected pixels outside the clip.
            const QImage grey = whole.copy();
            CImageDC wholeDC(whole, nullptr);
            // The third constructor argument is the clip; the other context has none and draws
            // everything.
            CImageDC clippedDC(clipped, nullptr, c.clip);
            draw(wholeDC);
            draw(clippedDC);
            int wrong = 0;
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 200; ++x) {
                    // Inside the clip a pixel must equal the unclipped drawing; outside it must
                    // still be the starting grey.
                    const QRgb expected = c.clip.contains(x, y) ? whole.pixel(x, y) : grey.pixel(x, y);
                    wrong += clipped.pixel(x, y) != expected;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
    CImageDC::s_bUseVectorCode = true;
}

TEST(ImageDC, GridLinesMatchTheLinesDrawnOneByOne)
{
    struct Case {
        const char* name;
        std::vector<int> xEdges;
        std::vector<int> yEdges;
    };
    const Case cases[] = {
        {"pitch 10", {0, 10, 20, 30, 40}, {0, 10, 20, 30}},
        {"pitch 1 clipped on all sides", {-2, -1, 0, 1, 2, 3}, {-1, 0, 1, 2}},
        {"beyond the right and bottom", {180, 190, 200, 210}, {90, 95, 100, 105}},
        {"uneven, one column of no width", {3, 4, 4, 9, 17}, {5, 6, 13}},
        {"no width at all", {7, 7, 7}, {2, 8}},
        {"no height at all", {1, 5, 9}, {6, 6, 6}},
        {"backwards", {40, 30, 20}, {30, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each cell lies between two neighbouring edges, so the counts are one less than the edge
        // counts.
        const int count = static_cast<int>(c.xEdges.size()) - 1;
        const int rows = static_cast<int>(c.yEdges.size()) - 1;
        QImage fast = GreyImage(200, 100);
        QImage slow = fast.copy();
        CImageDC fastDC(fast, nullptr);
        CImageDC slowDC(slow, nullptr);
        fastDC.DrawGridLines(c.yEdges.data(), rows, c.xEdges.data(), count);
        // The qualified name calls CDC's own DrawGridLines rather than the CImageDC one, so it
        // serves as the line-by-line reference.
        slowDC.CDC::DrawGridLines(c.yEdges.data(), rows, c.xEdges.data(), count);
        EXPECT_EQ(fast, slow);
        // Both end where the last line ended.
        fastDC.LineTo(0, 99);
        // LineTo starts at the current position, so equal pixels here show that both calls left
        // the pen at the same place.
        slowDC.LineTo(0, 99);
        EXPECT_EQ(fast, slow);
    }
}

// The same drawing on both contexts must give the same pixels: fills without their right and
// bottom edges, lines without their end pixel, clipped at the image.
void DrawSample(CDC& dc)
{
    dc.FillSolidRect(CRect{0, 0, 60, 40}, RGB(255, 255, 255));
    dc.FillSolidRect(CRect{5, 6, 21, 26}, RGB(255, 0, 0));
    dc.FillSolidRect(CRect{50, 30, 90, 70}, RGB(0, 0, 255));
    dc.FillSolidRect(CRect{30, 10, 30, 20}, RGB(0, 255, 0)); // empty
    dc.MoveTo(2, 3);
    dc.LineTo(12, 3); // right
    dc.MoveTo(12, 35);
    dc.LineTo(2, 35); // left
    dc.MoveTo(40, 2);
    dc.LineTo(40, 12); // down
    dc.MoveTo(45, 12);
    dc.LineTo(45, 2); // up
    dc.MoveTo(-5, 38);
    // From x −5 to 70 the line crosses both sides of the 60-pixel-wide image.
    dc.LineTo(70, 38); // clipped at both ends
    dc.MoveTo(20, 20);
    // A diagonal from (20, 20) to (35, 28), whose end pixel stays white.
    dc.LineTo(35, 28); // diagonal
}

TEST(DeviceContexts, ImageAndPainterContextsDrawTheSamePixels)
{
    QImage direct = GreyImage(60, 40);
    CImageDC imageDC(direct, nullptr);
    DrawSample(imageDC);

    QImage painted = GreyImage(60, 40);
    {
        // The painter lives in its own block, so its destructor ends painting on painted before
        // the comparison.
        QPainter painter(&painted);
        CPainterDC painterDC(painter, CPrinterCaps{});
        DrawSample(painterDC);
    }
    EXPECT_EQ(direct, painted);

    // Spot checks of what both drew.
    EXPECT_EQ(direct.pixel(5, 6), qRgb(255, 0, 0));
    // The red fill covers (5, 6) up to (20, 25); column 21 and row 26 stay white.
    EXPECT_EQ(direct.pixel(20, 25), qRgb(255, 0, 0));
    EXPECT_EQ(direct.pixel(21, 10), qRgb(255, 255, 255));
    EXPECT_EQ(direct.pixel(10, 26), qRgb(255, 255, 255));
    // Lines come out black and stop one pixel short: from (2, 3) to (12, 3) they colour x 2 to 11,
    // and the leftward one from 12 to 2 colours x 12 down to 3.
    EXPECT_EQ(direct.pixel(2, 3), qRgb(0, 0, 0));
    EXPECT_EQ(direct.pixel(11, 3), qRgb(0, 0, 0));
    EXPECT_EQ(direct.pixel(12, 3), qRgb(255, 255, 255));
    EXPECT_EQ(direct.pixel(2, 35), qRgb(255, 255, 255));
    EXPECT_EQ(direct.pixel(3, 35), qRgb(0, 0, 0));
    EXPECT_EQ(direct.pixel(40, 11), qRgb(0, 0, 0));
    EXPECT_EQ(direct.pixel(40, 12), qRgb(255, 255, 255));
    EXPECT_EQ(direct.pixel(45, 2), qRgb(255, 255, 255));
    EXPECT_EQ(direct.pixel(45, 3), qRgb(0, 0, 0));
    // The clipped line reaches both image edges, x 0 and x 59.
    EXPECT_EQ(direct.pixel(0, 38), qRgb(0, 0, 0));
    EXPECT_EQ(direct.pixel(59, 38), qRgb(0, 0, 0));
    EXPECT_EQ(direct.pixel(20, 20), qRgb(0, 0, 0));
    EXPECT_EQ(direct.pixel(35, 28), qRgb(255, 255, 255));
}

TEST(DeviceContexts, ContextsTellScreenFromPrinter)
{
    QImage image = GreyImage(4, 4);
    CImageDC screen(image, nullptr);
    EXPECT_FALSE(screen.m_bPrinting);
    // A screen context reports no physical page width.
    EXPECT_EQ(screen.GetDeviceCaps(PHYSICALWIDTH), 0);

    // The printer caps, in order, are the physical offsets, the physical size and the aspect
    // values, as the checks below read them.
    QPainter painter(&image);
    const CPrinterCaps caps{150, 140, 5100, 6600, 600, 600};
    CPainterDC printer(painter, caps);
    EXPECT_TRUE(printer.m_bPrinting);
    EXPECT_EQ(printer.GetWindow(), nullptr);
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALOFFSETX), 150);
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALOFFSETY), 140);
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALWIDTH), 5100);
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALHEIGHT), 6600);
    EXPECT_EQ(printer.GetDeviceCaps(ASPECTX), 600);
    EXPECT_EQ(printer.GetDeviceCaps(ASPECTY), 600);
    // Index 0 is not one of the capabilities read here, and it yields 0.
    EXPECT_EQ(printer.GetDeviceCaps(0), 0);
}

} // namespace

// A QGuiApplication exists for the whole run, before any test draws with Qt.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

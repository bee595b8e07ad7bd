#include "tests/view/ViewFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using ViewDrawing = ViewTest;

TEST_F(ViewDrawing, DocumentWithoutBoardDrawsNothingAndKeepsTheTitle)
{
    RecordingDC dc(&wnd);
    view.OnDraw(&dc);

    EXPECT_THAT(dc.Calls(), IsEmpty());
    EXPECT_THAT(wnd.Log(), IsEmpty());
    EXPECT_EQ(frame.m_nTitles, 0);
}

// A drawing shows nothing of the title, so it leaves the title alone.
TEST_F(ViewDrawing, AllDeadBoardIsOneWhiteFillAndNoTitle)
{
    ShowBoard(30, 20);

    EXPECT_THAT(Paint(), ElementsAre(DCCall::Fill({0, 0, 500, 400}, kWhite)));
    EXPECT_EQ(frame.m_nTitles, 0);
}

TEST_F(ViewDrawing, LiveCellsAreFilledOverTheirExactEdgesInTheirColours)
{
    ShowBoard(30, 20);
    // Bytes above 3, or negative as signed bytes, have no colour of their own and are drawn red.
    const unsigned char bytes[] = {1, 2, 3, 4, 0xFF, 0x80};
    for (int x = 0; x < 6; ++x)
        SetCellByte(x, 0, bytes[x]);
    SetCellByte(1, 2, 1);

    EXPECT_THAT(Paint(),
        ElementsAre(DCCall::Fill({0, 0, 500, 400}, kWhite), DCCall::Fill({0, 0, 16, 20}, kRed),
            DCCall::Fill({16, 0, 33, 20}, kGreen), DCCall::Fill({33, 0, 50, 20}, kBlue),
            DCCall::Fill({50, 0, 66, 20}, kRed), DCCall::Fill({66, 0, 83, 20}, kRed),
            DCCall::Fill({83, 0, 100, 20}, kRed), DCCall::Fill({16, 40, 33, 60}, kRed)));
}

TEST_F(ViewDrawing, GridLinesRunAlongTheTopAndLeftEdgesOfVisibleCells)
{
    view.m_bDrawCellLine = 1;
    ShowBoard(30, 20);
    SetCellByte(1, 0, 1);

    RecordingDC dc(&wnd);
    view.OnDraw(&dc);

    std::vector<DCSegment> expected;
    for (int r = 0; r < 20; ++r)
        expected.push_back({0, 20 * r, 500, 20 * r});
    for (int c = 0; c < 30; ++c) {
        const int x = c * 500 / 30;
        expected.push_back({x, 0, x, 400});
    }
    EXPECT_EQ(dc.Segments(), expected);
    // The lines come after the cells, each with its own move.
    EXPECT_EQ(dc.Calls().size(), 2 + 2 * expected.size());
    EXPECT_EQ(dc.Calls()[1], DCCall::Fill({16, 0, 33, 20}, kRed));
    EXPECT_EQ(dc.Calls()[2], DCCall::Move(0, 0));
    EXPECT_EQ(expected[21], (DCSegment{16, 0, 16, 400}));
    EXPECT_EQ(expected[22], (DCSegment{33, 0, 33, 400}));
}

TEST_F(ViewDrawing, ScrolledBoardDrawsOnlyTheVisibleRange)
{
    ShowBoard(100, 100);
    theBoardMapper.m_fScrollX = 25;
    theBoardMapper.Refit();
    for (int x : {24, 25, 75, 76})
        SetCellByte(x, 0, 1);
    SetCellByte(30, 41, 1); // below the visible rows 0 to 40
    SetCellByte(30, 40, 1); // the partly visible last row

    // Column 75 starts at the window's right edge and is clipped there.
    EXPECT_THAT(Paint(),
        ElementsAre(DCCall::Fill({0, 0, 510, 410}, kWhite), DCCall::Fill({0, 0, 10, 10}, kRed),
            DCCall::Fill({500, 0, 510, 10}, kRed), DCCall::Fill({50, 400, 60, 410}, kRed)));
}

// Wherever a scroll offset puts the cell edges, a float's hair off a whole pixel included, every
// cell at a pitch of whole device pixels is exactly that many pixels wide and high, and the grid
// lines run along the top and left edges of those cells.
TEST_F(ViewDrawing, AtAWholePitchEveryCellIsThePitchWhateverTheOffset)
{
    struct Case {
        double ratio;
        CRect client;
        float scrollX, scrollY;
    };
    const Case cases[] = {
        {1.0, {0, 0, 387, 203}, 0.7f, 12.6f},
        {1.0, {0, 0, 387, 203}, 5.1f, 37.7f},
        {1.0, {0, 0, 387, 203}, 150.45f, 12.3f},
        {1.5, {0, 0, 385, 205}, 12.6f, 12.6f},
        {2.0, {0, 0, 387, 203}, 0.7f, 12.3f},
    };
    view.m_bDrawCellLine = 1;
    for (const Case& c : cases) {
        theBoardMapper = CScrollMapper();
        wnd.SetClientRect(c.client);
        wnd.SetPixelRatio(c.ratio);
        ShowBoard(200, 200);
        std::fill(doc.m_pCells, doc.m_pCells + 200 * 200, 1);
        theBoardMapper.m_fScrollX = c.scrollX;
        theBoardMapper.m_fScrollY = c.scrollY;

        RecordingDC dc(&wnd);
        view.OnDraw(&dc);

        const int cell = static_cast<int>(10 * c.ratio);
        const std::string name = "ratio " + std::to_string(c.ratio) + ", offset " + std::to_string(c.scrollX)
            + ", " + std::to_string(c.scrollY);
        std::set<int> lefts;
        std::set<int> tops;
        // The first column and row start before the window's edge, which clips them.
        std::set<int> widths;
        std::set<int> heights;
        const std::vector<DCCall> fills = dc.Fills();
        ASSERT_GT(fills.size(), 1u) << name;
        for (std::size_t i = 1; i < fills.size(); ++i) {
            const CRect& rect = fills[i].rect;
            lefts.insert(rect.left);
            tops.insert(rect.top);
            if (rect.left > 0)
                widths.insert(rect.Width());
            if (rect.top > 0)
                heights.insert(rect.Height());
        }
        EXPECT_EQ(widths, std::set<int>{cell}) << name;
        EXPECT_EQ(heights, std::set<int>{cell}) << name;
        std::set<int> lineXs;
        std::set<int> lineYs;
        for (const DCSegment& s : dc.Segments())
            (s.y1 == s.y2 ? lineYs : lineXs).insert(s.y1 == s.y2 ? s.y1 : s.x1);
        EXPECT_EQ(lineXs, lefts) << name;
        EXPECT_EQ(lineYs, tops) << name;
        doc.FreeBoard();
    }
}

// Scrolled to the board's far end, a paint covers every pixel of the window, so that none keeps
// what an earlier paint at another offset drew there: where the float offset leaves the board's
// last edge a pixel short of the window's, that sliver is filled as dead ground.
TEST_F(ViewDrawing, AtTheFarEndOfTheScrollRangeAPaintCoversTheWholeWindow)
{
    int slivers = 0;
    for (const int side : {537, 1000, 2000}) {
        for (const double ratio : {1.0, 1.5, 2.0}) {
            for (const int pitch : {1, 7, 10}) {
                for (int client = 301; client <= 1301; client += 50) {
                    theBoardMapper = CScrollMapper();
                    const CRect rect{0, 0, client, client * 3 / 4};
                    wnd.SetClientRect(rect);
                    wnd.SetPixelRatio(ratio);
                    view.m_nDevMinPitW = pitch;
                    view.m_nDevMinPitH = pitch;
                    ShowBoard(side, side);
                    view.OnHScroll(SB_BOTTOM, 0);
                    view.OnVScroll(SB_BOTTOM, 0);

                    RecordingDC dc(&wnd);
                    view.OnDraw(&dc);
                    int right = 0;
                    int bottom = 0;
                    for (const DCCall& fill : dc.Fills()) {
                        right = std::max(right, fill.rect.right);
                        bottom = std::max(bottom, fill.rect.bottom);
                    }
                    slivers += dc.Fills().size() > 1;
                    EXPECT_GE(right, rect.right) << side << " cells at pitch " << pitch << ", ratio " << ratio
                                                 << ", client " << rect.right << " x " << rect.bottom;
                    EXPECT_GE(bottom, rect.bottom)
                        << side << " cells at pitch " << pitch << ", ratio " << ratio << ", client "
                        << rect.right << " x " << rect.bottom;
                    doc.FreeBoard();
                }
            }
        }
    }
    // The sweep reaches the case it is about.
    EXPECT_GT(slivers, 0);
}

TEST_F(ViewDrawing, ScreenPaintRefitsToTheCurrentClientArea)
{
    ShowBoard(100, 100);
    wnd.SetClientRect({0, 0, 1200, 1100});

    EXPECT_THAT(Paint(), ElementsAre(DCCall::Fill({0, 0, 1200, 1100}, kWhite)));
    EXPECT_FALSE(wnd.Bar(SB_HORZ).m_bShown);
    EXPECT_FALSE(wnd.Bar(SB_VERT).m_bShown);
    EXPECT_EQ(theBoardMapper.m_fViewW, 100.0f);
}

TEST_F(ViewDrawing, PrintedBoardFillsTheSquareWithEveryCellAndItsOutline)
{
    view.m_bDrawCellLine = 0;
    ShowBoard(100, 50);
    std::fill(doc.m_pCells, doc.m_pCells + 100 * 50, 1);

    RecordingDC printer;
    printer.SetPrinterPage(5100, 6600, 150, 150, 600, 600);
    view.OnDraw(&printer);

    const std::vector<DCCall> fills = printer.Fills();
    ASSERT_EQ(fills.size(), 1u + 100 * 50);
    EXPECT_EQ(fills[0], DCCall::Fill({150, 150, 3990, 3990}, kWhite));
    std::set<int> widths;
    std::set<int> heights;
    for (std::size_t i = 1; i < fills.size(); ++i) {
        widths.insert(fills[i].rect.Width());
        heights.insert(fills[i].rect.Height());
        EXPECT_EQ(fills[i].colour, kRed);
    }
    EXPECT_EQ(widths, (std::set<int>{38, 39}));
    EXPECT_EQ(heights, (std::set<int>{76, 77}));
    EXPECT_EQ(fills[1].rect, (CRect{150, 150, 188, 226}));
    EXPECT_EQ(fills.back().rect, (CRect{3951, 3913, 3990, 3990}));

    EXPECT_THAT(printer.Segments(),
        ElementsAre(DCSegment{150, 150, 3990, 150}, DCSegment{3990, 150, 3990, 3990},
            DCSegment{150, 3990, 3990, 3990}, DCSegment{150, 150, 150, 3990}));
    EXPECT_EQ(frame.m_nTitles, 0);
}

TEST_F(ViewDrawing, PrintingLeavesTheScreenMapperAndScrollBarsAlone)
{
    ShowBoard(100, 100);
    theBoardMapper.m_fScrollX = 25;
    theBoardMapper.m_fScrollY = 7;
    const CScrollMapper before = theBoardMapper;
    wnd.ClearLog();

    RecordingDC printer(&wnd);
    printer.SetPrinterPage(5100, 6600, 150, 150, 600, 600);
    view.OnDraw(&printer);

    EXPECT_THAT(wnd.Log(), IsEmpty());
    EXPECT_EQ(theBoardMapper.m_pDC, before.m_pDC);
    EXPECT_EQ(theBoardMapper.m_pWnd, &wnd);
    EXPECT_EQ(theBoardMapper.m_fScrollX, 25.0f);
    EXPECT_EQ(theBoardMapper.m_fScrollY, 7.0f);
    EXPECT_EQ(theBoardMapper.m_fViewW, before.m_fViewW);
    EXPECT_EQ(theBoardMapper.m_nDevW, 500);
    // The page shows the whole board, not the scrolled window.
    EXPECT_EQ(printer.Fills().at(0), DCCall::Fill({150, 150, 3990, 3990}, kWhite));
}

TEST_F(ViewDrawing, DegeneratePagesAndWindowsDrawNothing)
{
    struct Case {
        const char* name;
        CRect client; // a window of this size, or none for a printer
        bool printing;
    };
    const Case cases[] = {
        {"window 0 x 0", {0, 0, 0, 0}, false},
        {"window 0 wide", {0, 0, 0, 300}, false},
        {"window 0 high", {0, 0, 300, 0}, false},
        {"page without capabilities", {}, true},
    };
    for (const Case& c : cases) {
        theBoardMapper = CScrollMapper();
        view.m_bDrawCellLine = 1;
        wnd.SetClientRect(c.client);
        ShowBoard(100, 100);
        std::fill(doc.m_pCells, doc.m_pCells + 100 * 100, 1);

        RecordingDC dc(&wnd);
        dc.m_bPrinting = c.printing;
        view.OnDraw(&dc);

        EXPECT_THAT(dc.Calls(), IsEmpty()) << c.name;
        EXPECT_EQ(frame.m_nTitles, 0) << c.name;
        doc.FreeBoard();
    }
}

} // namespace

TEST_F(ViewDrawing, APaintBeforeTheInitialUpdateOfASmallerBoardStaysInsideItsCells)
{
    // The mapper still shows a 100 x 100 world while the document already holds a 10 x 10 board,
    // as between reading a file and the initial update that follows it.
    ShowBoard(100, 100);
    doc.m_nWidth = 10;
    doc.m_nHeight = 10;
    doc.AllocateBoard();
    std::fill(doc.m_pCells, doc.m_pCells + 100, 1);

    const std::vector<DCCall> calls = Paint();
    const int right = theBoardMapper.WorldToDevX(10.0f);
    const int bottom = theBoardMapper.WorldToDevY(10.0f);
    int red = 0;
    for (const DCCall& call : calls) {
        if (call.colour == kRed) {
            ++red;
            EXPECT_LE(call.rect.right, right);
            EXPECT_LE(call.rect.bottom, bottom);
        }
    }
    EXPECT_EQ(red, 100);
}

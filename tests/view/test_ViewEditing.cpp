/*
 * Tests cover scrolling and cell editing in the view through the fixture's fake window, whose log
 * records scroll-bar, client-context and invalidation calls. Scroll tests set an offset in cells
 * on a 100 x 100 board, send a scroll code, and check the new offset and the bar position, which
 * maps the offset's range onto 0 to 1000. Editing tests click or double-click pixels. They check
 * that the cell drawn under the pixel toggles, that an invalidation covers that pixel, and that
 * auto-update stops first. Later tests check how a new board, the display settings and the
 * document's own changes reach the mapper and the window.
 */
#include "board/PatternFormats.h"
#include "tests/view/ViewFixture.h"

#include "res/Resource.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using ViewScrolling = ViewTest;
using ViewEditing = ViewTest;

TEST_F(ViewScrolling, ScrollCodesMoveTheOffsetInCellsAndSetThePosition)
{
    // from is the offset before the scroll code and offset the expected one after it, pos is the
    // thumb position passed in, and position is the bar position the view must set.
    struct Case {
        const char* name;
        int bar;
        unsigned code;
        unsigned pos;
        float from;
        float offset;
        int position;
    };
    // 100 x 100 on 500 x 400 at pitch 10: 50 columns visible (range 50), 40 rows (range 60).
    const Case cases[] = {
        {"line right", SB_HORZ, SB_LINEDOWN, 0, 10, 11, 220},
        {"line left from 0", SB_HORZ, SB_LINEUP, 0, 0, 0, 0},
        {"page right clamps", SB_HORZ, SB_PAGEDOWN, 0, 10, 50, 1000},
        {"page left clamps", SB_HORZ, SB_PAGEUP, 0, 10, 0, 0},
        {"page left by a view less one cell", SB_HORZ, SB_PAGEUP, 0, 50, 1, 20},
        {"page up by a view less one cell", SB_VERT, SB_PAGEUP, 0, 60, 21, 350},
        {"thumb track", SB_HORZ, SB_THUMBTRACK, 250, 10, 12.5f, 250},
        {"thumb at the end", SB_HORZ, SB_THUMBPOSITION, 1000, 10, 50, 1000},
        {"thumb beyond the end", SB_HORZ, SB_THUMBTRACK, 4000, 10, 50, 1000},
        {"far left", SB_HORZ, SB_TOP, 0, 10, 0, 0},
        {"far right", SB_HORZ, SB_BOTTOM, 0, 10, 50, 1000},
        {"line down", SB_VERT, SB_LINEDOWN, 0, 10, 11, 183},
        {"page down", SB_VERT, SB_PAGEDOWN, 0, 10, 49, 816},
    };
    // A page moves by a view less one cell, 49 columns or 39 rows. The position is offset / range
    // * 1000 truncated: 11 / 60 gives 183 and 49 / 60 gives 816. A thumb at 250 gives 250 / 1000 *
    // 50 = 12.5 columns.
    for (const Case& c : cases) {
        // Each case gets a fresh mapper so that no offset or fit carries over.
        theBoardMapper = CScrollMapper();
        ShowBoard(100, 100);
        // This is a reference to the offset of the bar under test, set before the scroll and read
        // after it.
        float& scroll = c.bar == SB_HORZ ? theBoardMapper.m_fScrollX : theBoardMapper.m_fScrollY;
        scroll = c.from;

        if (c.bar == SB_HORZ)
            view.OnHScroll(c.code, c.pos);
        else
            view.OnVScroll(c.code, c.pos);

        EXPECT_EQ(scroll, c.offset) << c.name;
        const std::string bar = c.bar == SB_HORZ ? "SB_HORZ" : "SB_VERT";
        // Each handled code sets the bar's position with a redraw and invalidates the whole window
        // without erasing.
        EXPECT_THAT(wnd.Log(),
            ElementsAre("SetScrollPos(" + bar + ", " + std::to_string(c.position) + ", true)",
                "InvalidateRect(null, false)"))
            << c.name;
        doc.FreeBoard();
    }
}

TEST_F(ViewScrolling, EndScrollOtherCodesAndScrollsBeforeTheFirstPaintChangeNothing)
{
    ShowBoard(100, 100);
    theBoardMapper.m_fScrollX = 10;
    // SB_ENDSCROLL and a code the view does not handle leave both offsets alone and log nothing.
    view.OnHScroll(SB_ENDSCROLL, 0);
    view.OnVScroll(9, 500);
    EXPECT_EQ(theBoardMapper.m_fScrollX, 10.0f);
    EXPECT_EQ(theBoardMapper.m_fScrollY, 0.0f);
    EXPECT_THAT(wnd.Log(), IsEmpty());

    // A mapper that knows the world size but has never been fitted by a paint ignores scrolling.
    theBoardMapper = CScrollMapper();
    theBoardMapper.SetWorldSize(100, 100);
    view.OnHScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(theBoardMapper.m_fScrollX, 0.0f);
    EXPECT_THAT(wnd.Log(), IsEmpty());
}

TEST_F(ViewEditing, ClickTogglesTheCellAndInvalidatesItWithOneMorePixel)
{
    ShowBoard(30, 20);

    // At 500 / 30 pixels a column and 20 pixels a row, pixel (17, 19) lies in cell (1, 0), since
    // 17 * 30 / 500 is about 1.02.
    view.OnLButtonDown(0, {17, 19});

    EXPECT_NE(doc.m_pCells[1], 0);
    EXPECT_EQ(doc.m_nGeneration, 0);
    ASSERT_EQ(wnd.Invalidations().size(), 1u);
    EXPECT_FALSE(wnd.Invalidations()[0].m_bWhole);
    // Column 1 is drawn from 16 to 33 and row 0 from 0 to 20, and the invalidation adds one pixel
    // on the right and at the bottom.
    EXPECT_EQ(wnd.Invalidations()[0].m_rect, (CRect{16, 0, 34, 21}));
    EXPECT_TRUE(wnd.Invalidations()[0].m_bErase);
    // The click attached a client context, refitting as a paint does, and released it.
    EXPECT_EQ(wnd.m_nClientDCs, 1);
    EXPECT_EQ(wnd.m_nOpenClientDCs, 0);
    // The click kills timer 1 before attaching a context. Both bars stay hidden because the
    // stretched board needs no scrolling.
    EXPECT_THAT(wnd.Log(),
        ElementsAre("KillTimer(1)", "GetClientDC()", "GetClientRect()", "ShowScrollBar(SB_HORZ, false)",
            "ShowScrollBar(SB_VERT, false)", "InvalidateRect(16, 0, 34, 21, true)"));
}

// Whatever the fit, the cell a click toggles is the one drawn over the clicked pixel, which is
// where the paint put that cell's edges; the invalidation covers that pixel.
TEST_F(ViewEditing, EveryPixelHitsTheCellDrawnOverIt)
{
    struct Case {
        const char* name;
        int w, h;
        CRect client;
        double ratio;
        int pitch;
        float scrollX, scrollY;
    };
    const Case cases[] = {
        {"stretched, 16.7 pixels a cell", 30, 20, {0, 0, 500, 400}, 1.0, 10, 0, 0},
        {"stretched, 2.3 pixels a cell", 213, 170, {0, 0, 500, 400}, 1.0, 1, 0, 0},
        {"pitch 0 puts several cells on a pixel", 2000, 1999, {0, 0, 500, 400}, 1.0, 0, 0, 0},
        {"scale 1.25, pitch 1", 2000, 2000, {0, 0, 625, 500}, 1.25, 1, 0, 0},
        {"scale 1.5, pitch 1, scrolled", 2000, 2000, {0, 0, 750, 600}, 1.5, 1, 333.3f, 77.7f},
        {"scale 1.5, pitch 10, scrolled", 100, 100, {0, 0, 751, 601}, 1.5, 10, 12.4f, 3.3f},
        {"pitch 10, edges a hair off whole pixels", 200, 200, {0, 0, 387, 203}, 1.0, 10, 0.7f, 12.6f},
        {"scale 2, pitch 1", 2000, 2000, {0, 0, 1000, 800}, 2.0, 1, 10, 10},
    };
    // Each case paints first so the mapper holds the fit the clicks must agree with, then copies
    // that mapper to compute the expected edges.
    for (const Case& c : cases) {
        theBoardMapper = CScrollMapper();
        wnd.SetClientRect(c.client);
        wnd.SetPixelRatio(c.ratio);
        view.m_nDevMinPitW = view.m_nDevMinPitH = c.pitch;
        ShowBoard(c.w, c.h);
        theBoardMapper.m_fScrollX = c.scrollX;
        theBoardMapper.m_fScrollY = c.scrollY;
        Paint();
        const CScrollMapper drawn = theBoardMapper;
        int misses = 0;
        // The diagonal of the client area crosses every column and row edge on the way.
        const int steps = std::max(c.client.right, c.client.bottom);
        // At most five misses are reported per case, so one wrong fit does not flood the output.
        for (int i = 0; i < steps && misses < 5; ++i) {
            const CPoint point{i * c.client.right / steps, i * c.client.bottom / steps};
            wnd.ClearLog();
            view.OnLButtonDown(0, point);
            // The cell whose drawn edges hold the pixel.
            auto drawnOver = [](int d, int count, auto edge) {
                for (int k = 0; k < count; ++k) {
                    if (edge(k) <= d && d < edge(k + 1))
                        return k;
                }
                return -1;
            };
            const int cx
                = drawnOver(point.x, c.w, [&](int k) { return drawn.WorldToDevX(static_cast<float>(k)); });
            const int cy
                = drawnOver(point.y, c.h, [&](int k) { return drawn.WorldToDevY(static_cast<float>(k)); });
            ASSERT_TRUE(cx >= 0 && cy >= 0) << c.name;
            // A click on a dead cell must make it live, and a zero here means some other cell took
            // the click.
            if (doc.GetCell(cx, cy) == 0) {
                ++misses;
                ADD_FAILURE() << c.name << ": pixel (" << point.x << ", " << point.y
                              << ") did not toggle cell (" << cx << ", " << cy << ")";
                continue;
            }
            ASSERT_EQ(wnd.Invalidations().size(), 1u);
            const CRect& rect = wnd.Invalidations()[0].m_rect;
            EXPECT_TRUE(
                rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom)
                << c.name;
            // Clearing the cell again means a later click on the same cell toggles it on rather
            // than back off.
            doc.SetCell(cx, cy, 0);
        }
        doc.FreeBoard();
    }
}

TEST_F(ViewEditing, DoubleClickTogglesTheCellBack)
{
    ShowBoard(30, 20);

    view.OnLButtonDown(0, {17, 19});
    EXPECT_NE(doc.m_pCells[1], 0);
    // The double click toggles the same cell back, with a second invalidation and the context
    // released.
    view.OnLButtonDblClk(0, {17, 19});

    EXPECT_EQ(doc.m_pCells[1], 0);
    EXPECT_EQ(wnd.Invalidations().size(), 2u);
    EXPECT_EQ(wnd.m_nOpenClientDCs, 0);
}

TEST_F(ViewEditing, ClickOnAScrolledViewHitsTheScrolledCell)
{
    ShowBoard(100, 100);
    theBoardMapper.m_fScrollX = 25;

    // At offset 25 and pitch 10, pixel (17, 19) falls in column 25 + 1 = 26 and row 1. That cell's
    // edges, 10 to 20 plus one pixel, give the invalidated rectangle.
    view.OnLButtonDown(0, {17, 19});

    EXPECT_NE(doc.m_pCells[1 * 100 + 26], 0);
    ASSERT_EQ(wnd.Invalidations().size(), 1u);
    EXPECT_EQ(wnd.Invalidations()[0].m_rect, (CRect{10, 10, 21, 21}));
}

TEST_F(ViewEditing, ClickWhileRunningStopsAutoUpdateBeforeTheCellChanges)
{
    ShowBoard(30, 20);
    view.OnRunAutoStart();
    std::vector<int> cellAtTitle;
    // Records whether cell (1, 0) is live each time the frame's title is set.
    frame.m_onTitle = [&] { cellAtTitle.push_back(doc.GetCell(1, 0) ? 1 : 0); };

    view.OnLButtonDown(0, {17, 19});

    EXPECT_FALSE(view.m_bAutoUpdating);
    EXPECT_FALSE(wnd.IsTimerArmed(1));
    // First the stop's title (cell still dead), then the edit's.
    EXPECT_THAT(cellAtTitle, ElementsAre(0, 1));
}

TEST_F(ViewEditing, ClickWithoutBoardOnlyStopsAutoUpdate)
{
    view.StartAutoUpdate(true);
    wnd.ClearLog();

    // Without a board there is no cell to toggle, so only the stop's KillTimer(1) is logged.
    view.OnLButtonDown(0, {17, 19});

    EXPECT_FALSE(view.m_bAutoUpdating);
    EXPECT_THAT(wnd.Log(), ElementsAre("KillTimer(1)"));
}

TEST_F(ViewEditing, ClickInAWindowWithoutSizeHitsNoCell)
{
    ShowBoard(30, 20);
    wnd.SetClientRect({0, 0, 0, 0});

    // With a zero-sized client area no pixel maps to a cell, whether at the origin or beyond it.
    view.OnLButtonDown(0, {0, 0});
    view.OnLButtonDown(0, {17, 19});

    for (int i = 0; i < 30 * 20; ++i)
        ASSERT_EQ(doc.m_pCells[i], 0) << i;
    EXPECT_THAT(wnd.Invalidations(), IsEmpty());
    EXPECT_EQ(wnd.m_nOpenClientDCs, 0);
}

TEST_F(ViewEditing, NewNarrowerBoardClampsTheOffsetToItsRange)
{
    ShowBoard(100, 100);
    theBoardMapper.m_fScrollX = 25;

    // The new board is 60 columns wide and the 500-pixel client area shows 50 of them. The range
    // is 60 - 50 = 10, so the old offset 25 must be clamped to it.
    doc.FreeBoard();
    doc.m_nWidth = 60;
    doc.AllocateBoard();
    view.OnInitialUpdate();

    // 10 and 50 to float precision: the pitch need 1.2 is not exact in float.
    EXPECT_NEAR(theBoardMapper.m_fViewW, 50.0f, 1e-5);
    EXPECT_NEAR(theBoardMapper.m_fScrollX, 10.0f, 1e-5);
    // Exactly the end of the new range.
    EXPECT_EQ(theBoardMapper.m_fScrollX, static_cast<float>(60.0 - theBoardMapper.m_fViewW));
    // The clamped offset sits at the end of the range, so the bar's position is 1000.
    EXPECT_EQ(wnd.Bar(SB_HORZ).m_nPos, 1000);
}

TEST_F(ViewEditing, InitialUpdateOfASmallBoardStretchesItAndStopsAutoUpdate)
{
    ShowBoard(100, 100);
    view.OnRunAutoStart();
    wnd.ClearLog();

    doc.FreeBoard();
    doc.m_nWidth = 20;
    doc.m_nHeight = 20;
    doc.AllocateBoard();
    // A 20 x 20 board at 500 / 20 = 25 by 400 / 20 = 20 pixels a cell fits without scrolling, so
    // cell (1, 1) is drawn from 25 to 50 across and 20 to 40 down.
    view.OnInitialUpdate();
    SetCellByte(1, 1, 1);

    EXPECT_FALSE(view.m_bAutoUpdating);
    EXPECT_FALSE(wnd.IsTimerArmed(1));
    EXPECT_FALSE(wnd.Bar(SB_HORZ).m_bShown);
    EXPECT_FALSE(wnd.Bar(SB_VERT).m_bShown);
    // The first logged call invalidates the whole window with erasing.
    EXPECT_EQ(wnd.Log().front(), "InvalidateRect(null, true)");
    EXPECT_THAT(
        Paint(), ElementsAre(DCCall::Fill({0, 0, 500, 400}, kWhite), DCCall::Fill({25, 20, 50, 40}, kRed)));
}

TEST_F(ViewEditing, DisplaySettingsApplyThePitchAndRepaintEvenWhenNoDialogShows)
{
    ShowBoard(100, 100);
    EXPECT_TRUE(wnd.Bar(SB_HORZ).m_bShown);
    // Without a dialog runner the dialog cannot be shown and the command goes on as for Cancel.
    view.m_nDevMinPitW = 4;

    // At pitch 4, 100 columns take 400 of the 500 pixels, so the horizontal bar hides and all 100
    // columns show. The 100 rows still overflow 400 pixels and keep an enabled vertical bar
    // ranging 0 to 1000.
    EXPECT_TRUE(RunCommand(view, ID_VIEW_DISPLAY_SETTINGS));

    EXPECT_EQ(view.m_nDevMinPitW, 4);
    EXPECT_EQ(theBoardMapper.m_nMinPitW, 4);
    EXPECT_EQ(theBoardMapper.m_fViewW, 100.0f);
    EXPECT_THAT(wnd.Log(),
        ElementsAre("ShowScrollBar(SB_HORZ, false)", "ShowScrollBar(SB_VERT, true)",
            "EnableScrollBar(SB_VERT, ESB_ENABLE_BOTH)", "SetScrollRange(SB_VERT, 0, 1000, false)",
            "SetScrollPos(SB_VERT, 0, true)", "InvalidateRect(null, true)"));
}

} // namespace

TEST_F(ViewEditing, ChangesTheDocumentMakesByItselfReachTheViewThroughOneChannel)
{
    ShowBoard(30, 20);

    // An edit that no click made: the cell, with one more pixel column and row, erased.
    doc.SetCell(1, 0, 1);
    // The document's own SetCell reaches the view, which invalidates cell (1, 0) just as a click
    // would.
    EXPECT_THAT(wnd.Log(), ElementsAre("InvalidateRect(16, 0, 34, 21, true)"));

    // A new board from a pattern: the mapper takes its size and the whole view is repainted.
    wnd.ClearLog();
    CPattern pattern;
    ASSERT_EQ(ReadPattern(PatternFormat::Rle, "x = 40, y = 5\no!", pattern), PatternError::None);
    ASSERT_TRUE(doc.LoadPattern(pattern));
    // 40 x 5 cells with a margin of half the width, at least 10, on each side.
    EXPECT_EQ(theBoardMapper.m_fWorldW, 80.0f);
    EXPECT_EQ(theBoardMapper.m_fWorldH, 25.0f);
    ASSERT_FALSE(wnd.Log().empty());
    EXPECT_EQ(wnd.Log().back(), "InvalidateRect(null, true)");

    // A document without this view tells it nothing.
    view.SetDocument(nullptr);
    wnd.ClearLog();
    doc.SetCell(2, 2, 1);
    doc.NextGeneration();
    EXPECT_THAT(wnd.Log(), IsEmpty());
}

/*
 * Tests for the coordinate mappers, each with worked numbers. CCoordMapper maps a world size onto
 * a device rectangle, CRegionMapper onto a chosen part of the world, and CScrollMapper adds a
 * scroll offset and a view size. AttachDC reads the window's client area, or a printer page, and
 * refits. For a window it also shows or hides the scroll bars on a 0..1000 range, taking minimum
 * pitches in logical pixels on scaled screens. The last tests feed degenerate sizes and check the
 * helpers that truncate toward zero and saturate at the int limits.
 */
#include "view/CScrollMapper.h"

#include "tests/support/fakes/FakeWnd.h"
#include "tests/support/fakes/RecordingDC.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A screen: a window with a client area and a paint context on it.
struct Screen {
    explicit Screen(CRect client = {0, 0, 500, 400})
        : wnd(client)
        , dc(&wnd)
    { }
    FakeWnd wnd;
    RecordingDC dc;
};

// A mapper holding a board of w x h cells with pitch unit 1 and the given minimum pitches,
// attached to screen as at a paint.
CScrollMapper FitBoard(Screen& screen, float w, float h, int pitchW = 10, int pitchH = 10)
{
    // The world size and pitches are set before AttachDC, because attaching is what reads the
    // client area and fits the view.
    CScrollMapper m;
    m.SetWorldSize(w, h);
    m.SetMinPitchW(1.0f, pitchW);
    m.SetMinPitchH(1.0f, pitchH);
    m.AttachDC(&screen.dc);
    return m;
}

CRect VisibleRange(const CCoordMapper& m)
{
    // Filled with -1 so a call that left the rectangle untouched would show in the result.
    CRect range{-1, -1, -1, -1};
    m.GetVisibleRange(range);
    return range;
}

TEST(Mappers, SmallBoardStretchesOverTheClientAreaWithoutScrollBars)
{
    Screen screen;
    // 30 x 20 cells at pitch 10 need 300 x 200 pixels, which fits in 500 x 400. So no bar is shown
    // and the view is the whole world, stretched over the client area.
    CScrollMapper m = FitBoard(screen, 30, 20);

    EXPECT_EQ(m.m_fViewW, 30.0f);
    EXPECT_EQ(m.m_fViewH, 20.0f);
    EXPECT_FALSE(screen.wnd.Bar(SB_HORZ).m_bShown);
    EXPECT_FALSE(screen.wnd.Bar(SB_VERT).m_bShown);
    EXPECT_THAT(screen.wnd.Log(),
        ElementsAre("GetClientRect()", "ShowScrollBar(SB_HORZ, false)", "ShowScrollBar(SB_VERT, false)"));

    // 500 / 30 is about 16.67 pixels a cell, truncated: 1 gives 16, 2 gives 33, 4 gives 66.67 and
    // so 66. Vertically 400 / 20 gives exactly 20.
    const std::vector<std::pair<float, int>> xs
        = {{0, 0}, {1, 16}, {2, 33}, {3, 50}, {4, 66}, {5, 83}, {30, 500}};
    for (const auto& [x, dev] : xs)
        EXPECT_EQ(m.WorldToDevX(x), dev) << "x = " << x;
    EXPECT_EQ(m.WorldToDevY(0), 0);
    EXPECT_EQ(m.WorldToDevY(1), 20);
    EXPECT_EQ(m.WorldToDevY(2), 40);

    const CRegionMapper view = m.GetViewRegion();
    // 17 * 30 / 500 = 1.02 is in cell 1; 19 * 20 / 400 = 0.95 is in cell 0.
    EXPECT_EQ(std::trunc(view.DevToWorldX(17)), 1.0);
    EXPECT_EQ(std::trunc(view.DevToWorldY(19)), 0.0);
    // The whole world is visible: the range ends at the world's edge, not one beyond.
    EXPECT_EQ(VisibleRange(m), (CRect{0, 0, 30, 20}));
}

TEST(Mappers, LargeBoardScrollsAtTheMinimumPitch)
{
    Screen screen;
    // 100 cells at pitch 10 need 1000 pixels, more than 500 and 400. The view becomes 500 / 10 =
    // 50 by 400 / 10 = 40 cells, and both bars get the range 0..1000.
    CScrollMapper m = FitBoard(screen, 100, 100);

    EXPECT_EQ(m.m_fViewW, 50.0f);
    EXPECT_EQ(m.m_fViewH, 40.0f);
    EXPECT_THAT(screen.wnd.Log(),
        ElementsAre("GetClientRect()", "ShowScrollBar(SB_HORZ, true)",
            "EnableScrollBar(SB_HORZ, ESB_ENABLE_BOTH)", "SetScrollRange(SB_HORZ, 0, 1000, false)",
            "SetScrollPos(SB_HORZ, 0, true)", "ShowScrollBar(SB_VERT, true)",
            "EnableScrollBar(SB_VERT, ESB_ENABLE_BOTH)", "SetScrollRange(SB_VERT, 0, 1000, false)",
            "SetScrollPos(SB_VERT, 0, true)"));
    // While scrolling, the range reaches one cell past the view, 50 to 51 and 40 to 41.
    EXPECT_EQ(VisibleRange(m), (CRect{0, 0, 51, 41}));
    // Each cell is the minimum pitch.
    EXPECT_EQ(m.WorldToDevX(1), 10);
    EXPECT_EQ(m.WorldToDevY(40), 400);
}

// On a scaled screen the client area is in device pixels and the minimum pitch in logical
// ones: a cell keeps its size on the desktop, pitch x ratio device pixels, every edge a whole
// pixel, neighbouring cells at most one pixel apart in width.
TEST(Mappers, MinimumPitchIsLogicalPixelsOnAScaledScreen)
{
    struct Case {
        double ratio;
        int pitch;
        CRect client; // device pixels of a 500 x 400 client area at ratio
        float viewW;
    };
    const Case cases[] = {
        {1.0, 10, {0, 0, 500, 400}, 50},
        {1.25, 10, {0, 0, 625, 500}, 50},
        {1.5, 10, {0, 0, 750, 600}, 50},
        {2.0, 10, {0, 0, 1000, 800}, 50},
        {1.25, 1, {0, 0, 625, 500}, 500},
        {1.5, 1, {0, 0, 750, 600}, 500},
    };
    // At ratio 1.25 and pitch 10 a cell is 12.5 device pixels, so widths alternate between 12 and
    // 13, and 625 / 12.5 still gives a 50-cell view. At pitch 1 and ratio 1.5, widths are 1 or 2
    // and the view is 750 / 1.5 = 500 cells.
    for (const Case& c : cases) {
        Screen screen(c.client);
        screen.wnd.SetPixelRatio(c.ratio);
        CScrollMapper m = FitBoard(screen, 2000, 2000, c.pitch, c.pitch);
        EXPECT_EQ(m.m_fPixelRatio, c.ratio);
        EXPECT_NEAR(m.m_fViewW, c.viewW, 1e-3) << c.ratio << " pitch " << c.pitch;
        EXPECT_TRUE(screen.wnd.Bar(SB_HORZ).m_bShown);
        const double cell = c.pitch * c.ratio;
        const int narrow = static_cast<int>(std::floor(cell));
        for (int x = 0; x < 40; ++x) {
            const int width = m.WorldToDevX(static_cast<float>(x + 1)) - m.WorldToDevX(static_cast<float>(x));
            EXPECT_TRUE(width == narrow || width == narrow + 1) << c.ratio << " cell " << x << ": " << width;
        }
        // Truncation errors do not add up: after 40 cells at 12.5 the edge is within one pixel of
        // 500.
        EXPECT_NEAR(m.WorldToDevX(40.0f), 40 * cell, 1.0) << c.ratio;
    }

    // A window that answers no sensible ratio counts as an unscaled screen.
    Screen odd;
    // A NaN ratio gives the unscaled result, 500 / 10 = 50 cells.
    odd.wnd.SetPixelRatio(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(FitBoard(odd, 100, 100).m_fViewW, 50.0f);
}

TEST(Mappers, WidenedWindowKeepsTheRelativeScrollPosition)
{
    Screen screen;
    CScrollMapper m = FitBoard(screen, 100, 100);
    // The scroll is 25 of the 50 cells that can be scrolled (100 - 50), so the bar position is 25
    // / 50 * 1000 = 500.
    m.m_fScrollX = 25;
    m.Refit();
    EXPECT_EQ(screen.wnd.Bar(SB_HORZ).m_nPos, 500);

    screen.wnd.SetClientRect({0, 0, 600, 400});
    m.AttachDC(&screen.dc);

    // At 600 pixels the view is 60 cells and 40 can be scrolled. Keeping the half-way position
    // gives an offset of 20, a range of 20..81, and cell 20 at pixel 0.
    EXPECT_EQ(m.m_fViewW, 60.0f);
    EXPECT_EQ(m.m_fScrollX, 20.0f);
    EXPECT_EQ(screen.wnd.Bar(SB_HORZ).m_nPos, 500);
    EXPECT_EQ(VisibleRange(m), (CRect{20, 0, 81, 41}));
    EXPECT_EQ(m.WorldToDevX(20), 0);
    EXPECT_EQ(m.WorldToDevX(21), 10);
}

TEST(Mappers, MinimumPitchThatFitsHidesTheBarAndResetsTheOffset)
{
    struct Case {
        const char* name;
        float unit;
        int pitch;
    };
    // 50 columns on 500 pixels: a pitch of 10 needs exactly one unit.
    const Case cases[]
        = {{"unit equal to need", 1.0f, 10}, {"pitch 0", 1.0f, 0}, {"negative pitch", 1.0f, -5}};
    for (const Case& c : cases) {
        Screen screen;
        // Starts at pitch 20, so 50 cells need 1000 pixels and the bar is shown with a 25-cell
        // view.
        CScrollMapper m = FitBoard(screen, 50, 100, 20, 10);
        m.m_fScrollX = 10;
        screen.wnd.ClearLog();

        m.SetMinPitchW(c.unit, c.pitch);

        EXPECT_EQ(m.m_fScrollX, 0.0f) << c.name;
        EXPECT_EQ(m.m_fViewW, 50.0f) << c.name;
        // Refitting logs only the hidden horizontal bar: the vertical bar is not touched again.
        EXPECT_THAT(screen.wnd.Log(), ElementsAre("ShowScrollBar(SB_HORZ, false)")) << c.name;
    }
}

TEST(Mappers, GrowingThePitchAgainStartsFromOffsetZero)
{
    Screen screen;
    CScrollMapper m = FitBoard(screen, 100, 100);
    m.m_fScrollY = 30;
    // Once the rows fit, the offset of 30 is dropped and the bar is hidden.
    m.SetMinPitchH(1.0f, 4); // 100 rows at 4 pixels fit in 400
    EXPECT_EQ(m.m_fScrollY, 0.0f);
    EXPECT_FALSE(screen.wnd.Bar(SB_VERT).m_bShown);

    // At pitch 20 the view is 400 / 20 = 20 rows and scrolling starts again from 0, not from the
    // 30 that was set before.
    m.SetMinPitchH(1.0f, 20);
    EXPECT_EQ(m.m_fViewH, 20.0f);
    EXPECT_EQ(m.m_fScrollY, 0.0f);
    EXPECT_TRUE(screen.wnd.Bar(SB_VERT).m_bShown);
    EXPECT_EQ(screen.wnd.Bar(SB_VERT).m_nPos, 0);
}

TEST(Mappers, PitchesWithoutWindowAreOnlyRecordedUntilTheFirstAttach)
{
    Screen screen;
    CScrollMapper m;
    m.SetWorldSize(100, 100);
    m.SetMinPitchW(1.0f, 10);
    m.SetMinPitchH(1.0f, 10);
    // With no context attached, the view stays the whole 100-cell world and nothing is asked of
    // the window.
    EXPECT_EQ(m.m_fViewW, 100.0f);
    EXPECT_EQ(m.m_nMinPitW, 10);
    EXPECT_EQ(m.m_fUnitH, 1.0f);
    EXPECT_THAT(screen.wnd.Log(), IsEmpty());

    m.AttachDC(&screen.dc);
    EXPECT_EQ(m.m_fViewW, 50.0f);
    EXPECT_EQ(m.m_fViewH, 40.0f);
}

TEST(Mappers, PrintingContextGetsTheSquareOfTheSmallerPrintableSide)
{
    struct Case {
        int aspectX;
        int aspectY;
        CRect device; // x, y, width, height
    };
    // A 5100 x 6600 page with offsets 150: printable 4800 x 6300, so the side is 3840.
    const Case cases[] = {
        {600, 600, {150, 150, 3840, 3840}},
        {600, 1200, {150, 150, 7680, 3840}},
        {1200, 600, {150, 150, 3840, 7680}},
        {0, 600, {150, 150, 3840, 3840}},
        {0, 0, {150, 150, 3840, 3840}},
    };
    for (const Case& c : cases) {
        FakeWnd wnd;
        RecordingDC dc(&wnd); // a window that printing must not use
        dc.SetPrinterPage(5100, 6600, 150, 150, c.aspectX, c.aspectY);
        CCoordMapper m;
        m.AttachDC(&dc);
        const std::string name = std::to_string(c.aspectX) + ":" + std::to_string(c.aspectY);
        // A printer context leaves the window pointer null, even though the recording context was
        // made on a window.
        EXPECT_EQ(m.m_pWnd, nullptr) << name;
        EXPECT_EQ(m.m_pDC, &dc) << name;
        EXPECT_EQ((CRect{m.m_nDevX, m.m_nDevY, m.m_nDevW, m.m_nDevH}), c.device) << name;
        EXPECT_THAT(wnd.Log(), IsEmpty()) << name;
    }
}

TEST(Mappers, RefitWithoutWindowShowsTheWholeRegionAndTouchesNoBar)
{
    Screen screen;
    CScrollMapper m = FitBoard(screen, 100, 50);
    m.m_fScrollX = 25;
    m.Refit();
    screen.wnd.ClearLog();

    // The copy carries the window pointer and the scroll. Attaching it to a printer then shows the
    // whole 100 x 50 world from offset 0, and no bar call reaches the window.
    CScrollMapper copy = m;
    EXPECT_EQ(copy.m_pWnd, &screen.wnd);
    EXPECT_EQ(copy.m_fScrollX, 25.0f);
    RecordingDC printer;
    printer.SetPrinterPage(5100, 6600, 150, 150, 600, 600);
    copy.AttachDC(&printer);

    EXPECT_EQ(copy.m_fScrollX, 0.0f);
    EXPECT_EQ(copy.m_fScrollY, 0.0f);
    EXPECT_EQ(copy.m_fViewW, 100.0f);
    EXPECT_EQ(copy.m_fViewH, 50.0f);
    EXPECT_THAT(screen.wnd.Log(), IsEmpty());
    // The original keeps its own state.
    EXPECT_EQ(m.m_fScrollX, 25.0f);
    EXPECT_EQ(m.m_fViewW, 50.0f);
}

TEST(Mappers, EachClassMapsWithItsOwnFormula)
{
    CCoordMapper coord;
    coord.m_nDevX = 150;
    coord.m_nDevW = 3840;
    coord.SetWorldSize(100, 50);
    // 3840 / 100 = 38.4 pixels a unit: 1 gives 150 + 38, 2 gives 150 + 76.8 truncated to 76, and
    // 384 pixels are 10 units.
    EXPECT_EQ(coord.WorldToDevX(1), 150 + 38);
    EXPECT_EQ(coord.WorldToDevX(2), 150 + 76);
    EXPECT_DOUBLE_EQ(coord.DevToWorldX(150 + 384), 10.0);

    CRegionMapper region;
    region.m_nDevW = 500;
    region.SetWorldSize(100, 100);
    region.SetRegion(20, 0, 50, 100);
    // A 50-wide region on 500 pixels is 10 pixels a unit from x = 20: 21 gives 10, 19 gives -10,
    // and pixel 255 gives 20 + 25.5.
    EXPECT_EQ(region.WorldToDevX(21), 10);
    EXPECT_EQ(region.WorldToDevX(19), -10);
    EXPECT_DOUBLE_EQ(region.DevToWorldX(255), 45.5);

    // Truncation toward zero: left of the region the pixel rounds up, not down.
    region.SetRegion(0.5f, 0, 50, 100);
    // 0.45 lies 0.05 units left of the region: -0.5 pixels truncates to 0.
    EXPECT_EQ(region.WorldToDevX(0.45f), 0);
}

// The vertical conversions use the vertical fields of each class, and a region that does not
// start at the world's corner moves both axes.
TEST(Mappers, EachClassMapsVerticallyWithItsOwnFields)
{
    CCoordMapper coord;
    coord.m_nDevX = 7;
    coord.m_nDevW = 1000;
    coord.m_nDevY = 150;
    coord.m_nDevH = 600;
    coord.SetWorldSize(100, 40);
    // 600 / 40 = 15 pixels a unit: 2.5 gives 37.5, which truncates to 37; 300 pixels are 20 units.
    EXPECT_EQ(coord.WorldToDevY(1), 150 + 15);
    EXPECT_EQ(coord.WorldToDevY(2.5f), 150 + 37);
    EXPECT_DOUBLE_EQ(coord.DevToWorldY(150 + 300), 20.0);

    CRegionMapper region;
    region.m_nDevX = 3;
    region.m_nDevW = 500;
    region.m_nDevY = 11;
    region.m_nDevH = 400;
    region.SetWorldSize(100, 100);
    region.SetRegion(20, 30, 50, 80);
    // An 80-high region on 400 pixels is 5 pixels a unit from y = 30: 31 gives 11 + 5, 29 gives 11
    // - 5, and 200 pixels are 30 + 40 = 70.
    EXPECT_EQ(region.WorldToDevY(31), 11 + 5);
    EXPECT_EQ(region.WorldToDevY(29), 11 - 5);
    EXPECT_DOUBLE_EQ(region.DevToWorldY(11 + 200), 70.0);
    EXPECT_EQ(region.WorldToDevX(21), 3 + 10);
    EXPECT_DOUBLE_EQ(region.DevToWorldX(3 + 250), 45.0);

    // A scroll mapper over a region at (20, 30), scrolled by (5, 6), shows 50 x 40 cells.
    CScrollMapper scroll;
    // Assigning through the base reference copies only the region part; the scroll fields are set
    // next.
    static_cast<CRegionMapper&>(scroll) = region;
    scroll.m_fScrollX = 5;
    scroll.m_fScrollY = 6;
    scroll.m_fViewW = 50;
    scroll.m_fViewH = 40;
    // The region origin plus the scroll is (25, 36), at 10 pixels a unit on both axes: 26 gives 10
    // and 37 gives 10, while pixel 250 gives 25 + 25 and pixel 200 gives 36 + 20.
    EXPECT_EQ(scroll.WorldToDevX(26), 3 + 10);
    EXPECT_EQ(scroll.WorldToDevY(37), 11 + 10);
    EXPECT_EQ(scroll.WorldToDevY(35), 11 - 10);
    EXPECT_DOUBLE_EQ(scroll.DevToWorldX(3 + 250), 50.0);
    EXPECT_DOUBLE_EQ(scroll.DevToWorldY(11 + 200), 56.0);

    const CRegionMapper view = scroll.GetViewRegion();
    EXPECT_EQ(view.m_fRegionX, 25.0f);
    EXPECT_EQ(view.m_fRegionY, 36.0f);
    EXPECT_EQ(view.WorldToDevY(37), scroll.WorldToDevY(37));
    EXPECT_DOUBLE_EQ(view.DevToWorldY(211), 56.0);
}

// A region that starts left of and above the world shows from cell (0, 0); the limits at the far
// end are the world's.
TEST(Mappers, VisibleRangeStartsAtTheWorldsCornerWhenTheRegionStartsBeforeIt)
{
    CRegionMapper region;
    region.m_nDevW = 500;
    region.m_nDevH = 400;
    region.SetWorldSize(30, 20);
    // The region begins before the world, so the range is clipped to the world's 30 x 20.
    region.SetRegion(-5.5f, -3, 50, 40);
    EXPECT_EQ(VisibleRange(region), (CRect{0, 0, 30, 20}));

    // The region's right edge falls at 8 and the range takes one more, 9. The bottom edge at 2.75
    // is rounded up to 3.
    region.SetRegion(-2, -7.25f, 10, 10);
    EXPECT_EQ(VisibleRange(region), (CRect{0, 0, 9, 3}));
}

TEST(Mappers, ViewRegionConvertsLikeTheScrolledMapper)
{
    Screen screen({0, 0, 437, 311});
    // Odd client sizes, pitches and fractional offsets, so that a conversion rounding differently
    // would not match.
    CScrollMapper m = FitBoard(screen, 200, 150, 7, 9);
    m.m_fScrollX = 13.25f;
    m.m_fScrollY = 41.5f;

    const CRegionMapper view = m.GetViewRegion();
    EXPECT_EQ(view.m_pWnd, &screen.wnd);
    EXPECT_EQ(view.m_pDC, &screen.dc);
    EXPECT_EQ(view.m_fWorldW, 200.0f);
    EXPECT_EQ(view.m_nDevW, 437);
    EXPECT_EQ(view.m_fRegionX, 13.25f);
    EXPECT_EQ(view.m_fRegionW, m.m_fViewW);
    // The view region carries the window, context and sizes, and the scroll becomes its origin, so
    // each sampled conversion gives the same value both ways.
    for (int d = 0; d <= 437; d += 19) {
        EXPECT_DOUBLE_EQ(view.DevToWorldX(d), m.DevToWorldX(d)) << d;
        EXPECT_DOUBLE_EQ(view.DevToWorldY(d), m.DevToWorldY(d)) << d;
    }
    for (float w = 13; w < 80; w += 1.5f) {
        EXPECT_EQ(view.WorldToDevX(w), m.WorldToDevX(w)) << w;
        EXPECT_EQ(view.WorldToDevY(w + 30), m.WorldToDevY(w + 30)) << w;
    }
}

TEST(Mappers, SetWorldSizeThroughTheBaseShowsTheWholeWorldAndRefits)
{
    Screen screen;
    CScrollMapper m = FitBoard(screen, 30, 20);
    screen.wnd.ClearLog();

    CCoordMapper& base = m;
    // Called through the base, the resize still reaches the scroll mapper's refit: the region
    // becomes 100 wide, the view 50, and the bar is shown.
    base.SetWorldSize(100, 20);

    EXPECT_EQ(m.m_fRegionW, 100.0f);
    EXPECT_EQ(m.m_fViewW, 50.0f);
    EXPECT_TRUE(screen.wnd.Bar(SB_HORZ).m_bShown);
}

TEST(Mappers, DrawRectIssuesFourMoveAndLinePairsThroughTheActualMapper)
{
    Screen screen;
    CScrollMapper m = FitBoard(screen, 100, 100);
    m.m_fScrollX = 10;
    m.m_fScrollY = 5;

    CCoordMapper& base = m;
    // With the scroll at (10, 5), corner (10, 5) is pixel (0, 0), and (12, 8) is 2 x 3 cells, or
    // 20 x 30 pixels. The edges come as move and line pairs in the order top, right, bottom, left.
    base.DrawRect(10, 5, 12, 8);

    EXPECT_THAT(screen.dc.Calls(),
        ElementsAre(DCCall::Move(0, 0), DCCall::Line(20, 0), DCCall::Move(20, 0), DCCall::Line(20, 30),
            DCCall::Move(0, 30), DCCall::Line(20, 30), DCCall::Move(0, 0), DCCall::Line(0, 30)));
}

TEST(Mappers, DegenerateSizesShowNothingAndNeverFault)
{
    struct Case {
        const char* name;
        CRect client;
        float worldW;
        float worldH;
        float unit;
    };
    const Case cases[] = {
        {"client width 0", {0, 0, 0, 400}, 100, 100, 1.0f},
        {"client height 0", {0, 0, 500, 0}, 30, 20, 1.0f},
        {"empty client", {0, 0, 0, 0}, 30, 20, 1.0f},
        {"inverted client", {0, 0, -20, -20}, 30, 20, 1.0f},
        {"world 0 x 0", {0, 0, 500, 400}, 0, 0, 1.0f},
        {"pitch unit 0", {0, 0, 500, 400}, 100, 100, 0.0f},
        {"huge world", {0, 0, 500, 400}, 3e38f, 3e38f, 1.0f},
    };
    for (const Case& c : cases) {
        Screen screen(c.client);
        CScrollMapper m;
        m.SetWorldSize(c.worldW, c.worldH);
        m.SetMinPitchW(c.unit, 10);
        m.SetMinPitchH(c.unit, 10);
        m.m_fScrollX = 3;
        m.AttachDC(&screen.dc);

        const CRect range = VisibleRange(m);
        // A huge world may still give a non-empty range, so only the other cases check for an
        // empty one.
        if (std::string(c.name) != "huge world") {
            EXPECT_FALSE(range.left < range.right && range.top < range.bottom) << c.name;
        }
        // Every conversion stays defined; the sanitizer build checks the rest.
        const CRegionMapper view = m.GetViewRegion();
        // The int extremes and ±1e30 test saturation at both ends; the calls only have to stay
        // defined.
        for (int d : {0, 17, 499, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
            (void)view.DevToWorldX(d);
            (void)m.DevToWorldY(d);
        }
        for (float w : {0.0f, 1.0f, 1e30f, -1e30f}) {
            (void)view.WorldToDevX(w);
            (void)m.WorldToDevY(w);
        }
        // Drawing a degenerate rectangle must not produce any fill.
        m.DrawRect(0, 0, c.worldW, c.worldH);
        for (const DCCall& call : screen.dc.Calls())
            EXPECT_NE(call.kind, DCCall::Kind::FillSolidRect) << c.name;
        const int pos = screen.wnd.Bar(SB_HORZ).m_nPos;
        // Whatever the sizes, the bar position stays within the 0..1000 range.
        EXPECT_TRUE(pos >= 0 && pos <= 1000) << c.name << " position " << pos;
    }
}

TEST(Mappers, ConversionsTruncateTowardZeroAndStayInRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Truncation is toward zero: -2.7 gives -2 and -0.5 gives 0. NaN gives 0, and anything beyond
    // the int limits saturates at them.
    const std::vector<std::pair<double, int>> cases = {{2.7, 2}, {-2.7, -2}, {-0.5, 0}, {nan, 0},
        {inf, 2147483647}, {-inf, -2147483647 - 1}, {1e12, 2147483647}};
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(TruncToInt(v), expected) << v;
    // 2147483000 + 1e6 saturates instead of wrapping, and an offset of -0.5 truncates to 0 and
    // leaves 10.
    EXPECT_EQ(OffsetTrunc(2147483000, 1e6), 2147483647);
    EXPECT_EQ(OffsetTrunc(10, -0.5), 10);
    // With nothing to scroll, the position is 0 and no division by zero happens. Otherwise 11 of
    // 50 scrollable cells gives 11 / 50 * 1000 = 220.
    EXPECT_EQ(ScrollPosFromOffset(0.0, 0.0), 0);
    EXPECT_EQ(ScrollPosFromOffset(5.0, 0.0), 0);
    EXPECT_EQ(ScrollPosFromOffset(11.0, 50.0), 220);
    // A double beyond the float range becomes infinity.
    EXPECT_TRUE(std::isinf(ToFloat(1e300)));
    EXPECT_EQ(ToFloat(0.1), 0.1f);
}

} // namespace

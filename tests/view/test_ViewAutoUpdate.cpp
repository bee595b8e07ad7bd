/*
 * Tests drive the view's automatic stepping through the fixture's fake window, which logs timer
 * and invalidation calls, and through its document and frame, whose generation and title counters
 * show what each step did. Most tests show a board, start auto-update so timer 1 is armed, clear
 * the log, then fire the timer or send input and compare the log. A tick kills timer 1, steps the
 * board, invalidates without erasing only the changed rows that are visible, and then re-arms at
 * the current interval. Right-clicks, focus loss and the run commands start or stop it.
 */
#include "tests/view/ViewFixture.h"

#include "res/Resource.h"

#include <gmock/gmock.h>

#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using ViewAutoUpdate = ViewTest;

TEST_F(ViewAutoUpdate, StartArmsTimerOneAndEachTickStepsBetweenKillAndReArm)
{
    // At 30 x 20 on the 500 x 400 client area a row is 400 / 20 = 20 pixels high, which sets the
    // pixel band the first tick invalidates.
    ShowBoard(30, 20);
    // A blinker in the middle of the board.
    for (int x = 10; x < 13; ++x)
        SetCellByte(x, 10, 1);

    view.OnRunAutoStart();
    EXPECT_TRUE(view.m_bAutoUpdating);
    EXPECT_EQ(frame.m_nTitles, 1);
    EXPECT_THAT(wnd.ArmedTimers(), ElementsAre(std::pair<const unsigned, unsigned>{1, 1000}));
    wnd.ClearLog();
    frame.m_nTitles = 0;

    ASSERT_TRUE(wnd.FireTimer(1));
    // Rows 9 to 11 changed: 20 pixels each on the 400-pixel client area.
    EXPECT_THAT(wnd.Log(),
        ElementsAre("KillTimer(1)", "InvalidateRect(0, 180, 500, 240, false)", "SetTimer(1, 1000)"));
    // The horizontal blinker in row 10 turns vertical in column 11, so cell (11, 9) is born and
    // cell (10, 10) dies.
    EXPECT_EQ(doc.m_nGeneration, 1);
    EXPECT_NE(doc.m_pCells[9 * 30 + 11], 0);
    EXPECT_EQ(doc.m_pCells[10 * 30 + 10], 0);
    EXPECT_TRUE(view.m_bAutoUpdating);
    // Only the document's step refreshes the title; the tick leaves the flag alone.
    EXPECT_EQ(frame.m_nTitles, 1);

    // The blinker has period two, so the second tick brings cell (10, 10) back.
    ASSERT_TRUE(wnd.FireTimer(1));
    EXPECT_EQ(doc.m_nGeneration, 2);
    EXPECT_NE(doc.m_pCells[10 * 30 + 10], 0);
}

TEST_F(ViewAutoUpdate, NewIntervalTakesEffectAtTheNextReArm)
{
    ShowBoard(30, 20);
    view.OnRunAutoStart();
    // Changing the interval re-arms nothing by itself: the armed timer keeps 1000 until a tick
    // kills and re-arms it.
    view.m_nAutoUpdateTime = 100;
    EXPECT_EQ(wnd.TimerInterval(1), 1000u);

    wnd.FireTimer(1);
    EXPECT_EQ(wnd.TimerInterval(1), 100u);
}

TEST_F(ViewAutoUpdate, OtherTimersReachOnlyDefaultProcessing)
{
    ShowBoard(30, 20);
    view.OnRunAutoStart();
    wnd.ClearLog();

    // Timer 2 is not the view's, so there is no step, no kill and no re-arm.
    view.OnTimer(2);

    EXPECT_THAT(wnd.Log(), IsEmpty());
    EXPECT_EQ(doc.m_nGeneration, 0);
}

TEST_F(ViewAutoUpdate, TickWithoutBoardOnlyReArms)
{
    // With no ShowBoard the document has no board, yet the timer is armed and each tick still
    // re-arms it.
    view.StartAutoUpdate(true);
    wnd.ClearLog();

    ASSERT_TRUE(wnd.FireTimer(1));

    EXPECT_THAT(wnd.Log(), ElementsAre("KillTimer(1)", "SetTimer(1, 1000)"));
    EXPECT_EQ(doc.m_nGeneration, 0);
}

// A 100 x 100 board at pitch 10 in the 500 x 400 client area shows columns 0 to 49 and rows 0
// to 39; a step invalidates the changed rows' part of that, once, and nothing for changes out of
// sight or a board that did not change.
TEST_F(ViewAutoUpdate, TickInvalidatesOnlyTheVisibleRowsItChanged)
{
    struct Cell {
        int x;
        int y;
    };
    struct Case {
        const char* name;
        std::vector<Cell> live;
        const char* invalidation; // null: none
    };
    // At pitch 10 a blinker in row 20 changes rows 19 to 21, pixels 190 to 220, and one in row 39
    // changes rows 38 to 40, whose pixels 380 to 410 are cut at 400. One in row 60 changes only
    // rows out of sight.
    const Case cases[] = {
        {"blinker in sight", {{10, 20}, {11, 20}, {12, 20}}, "InvalidateRect(0, 190, 500, 220, false)"},
        {"blinker on the last visible row, clipped to the client area", {{10, 39}, {11, 39}, {12, 39}},
            "InvalidateRect(0, 380, 500, 400, false)"},
        {"blinker below the visible rows", {{10, 60}, {11, 60}, {12, 60}}, nullptr},
        {"still block", {{10, 10}, {11, 10}, {10, 11}, {11, 11}}, nullptr},
        {"dead board", {}, nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty document and a fresh board.
        doc.DeleteContents();
        ShowBoard(100, 100);
        for (const Cell& cell : c.live)
            SetCellByte(cell.x, cell.y, 1);
        view.StartAutoUpdate(true);
        wnd.ClearLog();

        ASSERT_TRUE(wnd.FireTimer(1)) << c.name;

        if (c.invalidation != nullptr)
            EXPECT_THAT(wnd.Log(), ElementsAre("KillTimer(1)", c.invalidation, "SetTimer(1, 1000)"))
                << c.name;
        else
            EXPECT_THAT(wnd.Log(), ElementsAre("KillTimer(1)", "SetTimer(1, 1000)")) << c.name;
        // Stopping at the end of each case lets the next StartAutoUpdate begin from the stopped
        // state.
        view.StopAutoUpdate(true);
    }
}

TEST_F(ViewAutoUpdate, TickBeforeTheFirstPaintInvalidatesTheWholeWindow)
{
    doc.m_nWidth = 30;
    doc.m_nHeight = 20;
    doc.AllocateBoard();
    // The view has been initially updated but never painted, and the tick then invalidates the
    // whole window rather than a band of rows.
    view.OnInitialUpdate();
    for (int x = 10; x < 13; ++x)
        SetCellByte(x, 10, 1);
    view.StartAutoUpdate(true);
    wnd.ClearLog();

    ASSERT_TRUE(wnd.FireTimer(1));

    EXPECT_THAT(wnd.Log(), ElementsAre("KillTimer(1)", "InvalidateRect(null, false)", "SetTimer(1, 1000)"));
}

TEST_F(ViewAutoUpdate, RunCommandsAreEnabledByTheRunningState)
{
    struct Case {
        unsigned id;
        bool whileStopped;
        bool whileRunning;
    };
    const Case cases[] = {
        {ID_RUN_STEP, true, false},
        {ID_RUN_AUTO_START, true, false},
        {ID_RUN_AUTO_STOP, false, true},
        {ID_VIEW_DISPLAY_SETTINGS, true, true},
    };
    for (const Case& c : cases) {
        // Each command is queried in both states, and stopping first fixes the starting state
        // whatever the previous case left.
        view.StopAutoUpdate(true);
        EXPECT_EQ(QueryCommandState(view, c.id).m_bEnabled, c.whileStopped) << c.id;
        view.StartAutoUpdate(true);
        EXPECT_EQ(QueryCommandState(view, c.id).m_bEnabled, c.whileRunning) << c.id;
    }
}

TEST_F(ViewAutoUpdate, DisabledRunCommandsDoNothing)
{
    ShowBoard(30, 20);
    // RunCommand returns false for a disabled command and then touches neither the window nor the
    // document.
    EXPECT_FALSE(RunCommand(view, ID_RUN_AUTO_STOP));
    EXPECT_THAT(wnd.Log(), IsEmpty());

    EXPECT_TRUE(RunCommand(view, ID_RUN_AUTO_START));
    EXPECT_TRUE(view.m_bAutoUpdating);
    wnd.ClearLog();
    EXPECT_FALSE(RunCommand(view, ID_RUN_STEP));
    EXPECT_FALSE(RunCommand(view, ID_RUN_AUTO_START));
    EXPECT_THAT(wnd.Log(), IsEmpty());
    EXPECT_EQ(doc.m_nGeneration, 0);

    EXPECT_TRUE(RunCommand(view, ID_RUN_AUTO_STOP));
    EXPECT_FALSE(view.m_bAutoUpdating);
    EXPECT_FALSE(wnd.IsTimerArmed(1));
}

TEST_F(ViewAutoUpdate, StepCommandStopsStepsAndRepaintsTheChangedRowsWithoutErasing)
{
    ShowBoard(30, 20);
    // A vertical blinker over rows 4 to 6 turns horizontal in row 5.
    for (int y = 4; y < 7; ++y)
        SetCellByte(3, y, 1);

    // The step command runs while stopped. The KillTimer(1) in the log comes before the step's
    // invalidation of rows 4 to 6 at 20 pixels each.
    EXPECT_TRUE(RunCommand(view, ID_RUN_STEP));

    EXPECT_EQ(doc.m_nGeneration, 1);
    EXPECT_THAT(wnd.Log(), ElementsAre("KillTimer(1)", "InvalidateRect(0, 80, 500, 140, false)"));
    // Auto-update was not running: the step's title alone.
    EXPECT_EQ(frame.m_nTitles, 1);
    EXPECT_FALSE(view.m_bAutoUpdating);
}

TEST_F(ViewAutoUpdate, RightButtonTogglesAndADoubleClickTogglesTwice)
{
    // The point lies outside the client area and the toggle still happens, so the position plays
    // no part.
    view.OnRButtonDown(0, {900, 900});
    EXPECT_TRUE(view.m_bAutoUpdating);
    EXPECT_TRUE(wnd.IsTimerArmed(1));
    view.OnRButtonDown(0, {1, 1});
    EXPECT_FALSE(view.m_bAutoUpdating);
    EXPECT_FALSE(wnd.IsTimerArmed(1));
    // One title comes from the start and one from the stop.
    EXPECT_EQ(frame.m_nTitles, 2);

    frame.m_nTitles = 0;
    view.OnRButtonDown(0, {5, 5});
    // A double click arrives after its button-down, so the pair toggles twice and returns to the
    // earlier state, with a title for each toggle.
    view.OnRButtonDblClk(0, {5, 5});
    EXPECT_FALSE(view.m_bAutoUpdating);
    EXPECT_FALSE(wnd.IsTimerArmed(1));
    EXPECT_EQ(frame.m_nTitles, 2);

    view.OnRunAutoStart();
    view.OnRButtonDown(0, {5, 5});
    view.OnRButtonDblClk(0, {5, 5});
    EXPECT_TRUE(view.m_bAutoUpdating);
    EXPECT_TRUE(wnd.IsTimerArmed(1));
}

TEST_F(ViewAutoUpdate, FocusLossStopsUnlessForced)
{
    view.OnRunAutoStart();
    // A nonzero m_bForceAutoUpdate makes focus loss change nothing, neither the log nor the title.
    view.m_bForceAutoUpdate = 1;
    wnd.ClearLog();
    frame.m_nTitles = 0;
    view.OnKillFocus();
    EXPECT_TRUE(view.m_bAutoUpdating);
    EXPECT_TRUE(wnd.IsTimerArmed(1));
    EXPECT_THAT(wnd.Log(), IsEmpty());
    EXPECT_EQ(frame.m_nTitles, 0);

    view.m_bForceAutoUpdate = 0;
    view.OnKillFocus();
    EXPECT_FALSE(view.m_bAutoUpdating);
    EXPECT_FALSE(wnd.IsTimerArmed(1));
    EXPECT_EQ(frame.m_nTitles, 1);

    // Losing the focus while stopped changes nothing the title shows, so it is left alone.
    view.OnKillFocus();
    EXPECT_FALSE(view.m_bAutoUpdating);
    EXPECT_EQ(frame.m_nTitles, 1);
}

} // namespace

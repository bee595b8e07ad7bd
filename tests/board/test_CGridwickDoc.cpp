/*
 * Tests the document's board lifecycle: allocation, cell edits, stepping, clearing, failed
 * allocation and the size dialog a new document opens. The fixture makes a counting frame the
 * application's main window, so each test can see how many title refreshes an action caused. A
 * fake message service records every message shown. Members are built in declaration order, so the
 * application exists before the document takes its lock on it and outlives it when the fixture is
 * destroyed.
 */
#include "board/CGridwickDoc.h"

#include "platform/framework/AfxTypes.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CWinApp.h"
#include "res/Resource.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeMessageService.h"
#include "tests/support/fakes/ScriptedDialogRunner.h"

#include "tests/board/AllocationBudget.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A main frame that counts the title requests that reach it.
class CountingFrame : public CFrameWnd {
public:
    // Records that a title refresh reached the frame, instead of redrawing anything.
    void UpdateTitle() override { ++m_nUpdates; }
    int m_nUpdates = 0;
};

class GridwickDocTest : public ::testing::Test {
protected:
    // Points the application's main window at the counting frame, so the document's title
    // refreshes land there.
    GridwickDocTest() { m_app.m_pMainWnd = &m_frame; }

    // Does not assert that the board is ready, so the allocation-failure test can inspect the
    // failed state.
    void MakeBoard(int width, int height)
    {
        m_doc.m_nWidth = width;
        m_doc.m_nHeight = height;
        m_doc.AllocateBoard();
    }

    CWinApp m_app;
    CountingFrame m_frame;
    FakeMessageService m_messages;
    CGridwickDoc m_doc;
};

TEST_F(GridwickDocTest, NewDocumentHasNoBoard)
{
    EXPECT_EQ(m_doc.m_nWidth, 0);
    EXPECT_EQ(m_doc.m_nHeight, 0);
    EXPECT_EQ(m_doc.m_pCells, nullptr);
    EXPECT_EQ(m_doc.m_pCounts, nullptr);
    EXPECT_EQ(m_doc.m_nGeneration, 0);
    EXPECT_FALSE(m_doc.IsBoardReady());
    EXPECT_FALSE(m_doc.GetCell(0, 0));
}

TEST_F(GridwickDocTest, DocumentHoldsOneApplicationLockWhileItLives)
{
    // The fixture's own document already holds one lock.
    EXPECT_EQ(m_app.GetLockCount(), 1);
    {
        CGridwickDoc other;
        EXPECT_EQ(m_app.GetLockCount(), 2);
    }
    EXPECT_EQ(m_app.GetLockCount(), 1);
}

TEST_F(GridwickDocTest, AllocateBoardGivesDeadCellsAndLeavesCounterAndFlagAlone)
{
    // The counter is set before allocating, to show that allocation leaves it alone.
    m_doc.m_nGeneration = 9;
    MakeBoard(12, 10);
    ASSERT_TRUE(m_doc.IsBoardReady());
    for (int i = 0; i < 120; ++i)
        ASSERT_EQ(m_doc.m_pCells[i], 0);
    EXPECT_EQ(m_doc.m_nGeneration, 9);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_frame.m_nUpdates, 0);
}

TEST_F(GridwickDocTest, SetCellStoresZeroOrOneAndRestartsTheGeneration)
{
    MakeBoard(10, 10);
    m_doc.m_nGeneration = 7;
    // Any non-zero value is stored as 1. Cell (3, 2) is index 2 * 10 + 3 = 23.
    m_doc.SetCell(3, 2, 42);
    EXPECT_EQ(m_doc.m_pCells[23], 1);
    EXPECT_TRUE(m_doc.GetCell(3, 2));
    EXPECT_EQ(m_doc.m_nGeneration, 0);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_frame.m_nUpdates, 1);

    // Storing the value the cell already has still counts as an edit.
    m_doc.m_nGeneration = 3;
    m_doc.SetModifiedFlag(false);
    m_doc.SetCell(3, 2, 1);
    EXPECT_EQ(m_doc.m_nGeneration, 0);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_frame.m_nUpdates, 2);

    m_doc.SetCell(3, 2, 0);
    EXPECT_EQ(m_doc.m_pCells[23], 0);
    EXPECT_FALSE(m_doc.GetCell(3, 2));
}

TEST_F(GridwickDocTest, GetCellAnswersOneForAnyNonZeroByte)
{
    MakeBoard(10, 10);
    // 200 reads back as exactly 1, not as the raw byte.
    m_doc.m_pCells[0] = 200;
    EXPECT_EQ(static_cast<int>(m_doc.GetCell(0, 0)), 1);
}

TEST_F(GridwickDocTest, CellsOutsideTheBoardAreIgnored)
{
    MakeBoard(12, 10);
    m_doc.m_nGeneration = 5;
    // Each point lies one or more cells past an edge, and (12, 10) is past two edges at once.
    const CPoint outside[] = {{-1, 0}, {12, 0}, {0, 10}, {0, -1}, {-5, -5}, {12, 10}};
    for (CPoint p : outside) {
        m_doc.SetCell(p.x, p.y, 1);
        EXPECT_FALSE(m_doc.GetCell(p.x, p.y)) << p.x << ", " << p.y;
    }
    EXPECT_EQ(m_doc.m_nGeneration, 5);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_frame.m_nUpdates, 0);
    // (11, 9) is the last cell inside the 12 x 10 board, so edits just within the edges still
    // count.
    EXPECT_FALSE(m_doc.GetCell(11, 9));
    m_doc.SetCell(11, 9, 1);
    EXPECT_TRUE(m_doc.GetCell(11, 9));
}

TEST_F(GridwickDocTest, StepMarksModifiedAndRefreshesTheTitle)
{
    MakeBoard(10, 10);
    m_doc.NextGeneration();
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.m_nGeneration, 1);
    EXPECT_EQ(m_frame.m_nUpdates, 1);
}

TEST_F(GridwickDocTest, GenerationPastTheLargestValueWrapsWithoutOverflow)
{
    MakeBoard(10, 10);
    // At the largest int, the next step must give the smallest int and then carry on upward.
    m_doc.m_nGeneration = 2147483647;
    m_doc.NextGeneration();
    EXPECT_EQ(m_doc.m_nGeneration, -2147483647 - 1);
    m_doc.NextGeneration();
    EXPECT_EQ(m_doc.m_nGeneration, -2147483647);
}

TEST_F(GridwickDocTest, DeleteContentsDropsTheBoardButKeepsTheGeneration)
{
    MakeBoard(10, 10);
    m_doc.m_nGeneration = 17;
    m_doc.DeleteContents();
    EXPECT_EQ(m_doc.m_nWidth, 0);
    EXPECT_EQ(m_doc.m_nHeight, 0);
    EXPECT_EQ(m_doc.m_pCells, nullptr);
    EXPECT_EQ(m_doc.m_pCounts, nullptr);
    EXPECT_EQ(m_doc.m_nGeneration, 17);
    // With no board, SetCell is ignored and does not reset the generation.
    m_doc.SetCell(1, 1, 1);
    EXPECT_EQ(m_doc.m_nGeneration, 17);
}

TEST_F(GridwickDocTest, BoardThatCannotBeAllocatedLeavesNoBoardAndSaysSo)
{
    {
        // The hook replaces the allocator until the block ends, so the allocation after it uses
        // the normal allocator again.
        CScopedHook<CGridwickDoc::BoardAllocator> allocator(
            CGridwickDoc::s_pfnAllocateBoard, &AllocateWithinBudget);
        // Either array failing: the cell array (no allocation left) or the count array (one left).
        for (int budget : {0, 1}) {
            m_messages.m_messages.clear();
            // The 2000 x 2000 board fails on the first or the second array, and either way both
            // pointers and both sizes must end up cleared.
            g_allocationsLeft = budget;
            MakeBoard(2000, 2000);
            EXPECT_FALSE(m_doc.IsBoardReady()) << budget;
            EXPECT_EQ(m_doc.m_nWidth, 0);
            EXPECT_EQ(m_doc.m_nHeight, 0);
            EXPECT_EQ(m_doc.m_pCells, nullptr);
            EXPECT_EQ(m_doc.m_pCounts, nullptr);
            // Exactly one message per failure; the list is cleared at the start of each round.
            ASSERT_EQ(m_messages.m_messages.size(), 1u);
            EXPECT_EQ(m_messages.m_messages[0].text, "ﾒﾓﾘが足りないため、盤面を用意できません。");
            // Everything after it is a quiet no-op.
            m_doc.SetCell(1, 1, 1);
            m_doc.NextGeneration();
            EXPECT_FALSE(m_doc.GetCell(1, 1));
        }
    }
    MakeBoard(10, 10);
    EXPECT_TRUE(m_doc.IsBoardReady());
}

// New documents ask for the board size.
class NewDocumentTest : public GridwickDocTest {
protected:
    // Runs the queued handler when the dialog with the matching resource id opens.
    ScriptedDialogRunner m_dialogs;
};

TEST_F(NewDocumentTest, ConfirmedSizeGivesThatBoardAtGenerationZero)
{
    // The path, modified flag and generation are set first, to show that a new document resets all
    // three.
    m_doc.SetPathName("/tmp/old.gwk", false);
    m_doc.SetModifiedFlag(true);
    m_doc.m_nGeneration = 12;
    m_dialogs.Expect(IDD_BOARD_SIZE, [](CDialog&, FakeDialogWindow& wnd) {
        // The size fields open at 100.
        EXPECT_EQ(wnd.GetDlgItemText(IDC_BOARD_WIDTH), "100");
        EXPECT_EQ(wnd.GetDlgItemText(IDC_BOARD_HEIGHT), "100");
        wnd.TypeText(IDC_BOARD_WIDTH, "10");
        wnd.TypeText(IDC_BOARD_HEIGHT, "2000");
        wnd.PressOK();
    });
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.m_nWidth, 10);
    EXPECT_EQ(m_doc.m_nHeight, 2000);
    EXPECT_TRUE(m_doc.IsBoardReady());
    EXPECT_EQ(m_doc.m_nGeneration, 0);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPathName(), "");
    // Setting up a new document does not refresh the title.
    EXPECT_EQ(m_frame.m_nUpdates, 0);
    EXPECT_TRUE(m_dialogs.AllExpectedRan());
}

TEST_F(NewDocumentTest, CancelledDialogGivesOneHundredSquare)
{
    m_dialogs.Expect(IDD_BOARD_SIZE, [](CDialog&, FakeDialogWindow& wnd) {
        wnd.TypeText(IDC_BOARD_WIDTH, "50");
        wnd.PressCancel();
    });
    ASSERT_TRUE(m_doc.OnNewDocument());
    // Cancel ignores the typed 50 and falls back to 100 x 100.
    EXPECT_EQ(m_doc.m_nWidth, 100);
    EXPECT_EQ(m_doc.m_nHeight, 100);
    EXPECT_TRUE(m_doc.IsBoardReady());
}

TEST_F(NewDocumentTest, OutOfRangeSizesAreRefusedHeightFirst)
{
    // OK with a size out of range keeps the dialog open and moves focus to the field at fault.
    // Height is checked before width, so with both at 9 the height is refused first; 9 is refused
    // and 2000 is accepted.
    m_dialogs.Expect(IDD_BOARD_SIZE, [this](CDialog&, FakeDialogWindow& wnd) {
        wnd.TypeText(IDC_BOARD_WIDTH, "9");
        wnd.TypeText(IDC_BOARD_HEIGHT, "9");
        wnd.PressOK();
        EXPECT_FALSE(wnd.IsEnded());
        EXPECT_EQ(wnd.GetFocusId(), IDC_BOARD_HEIGHT);
        wnd.TypeText(IDC_BOARD_HEIGHT, "2000");
        wnd.PressOK();
        EXPECT_FALSE(wnd.IsEnded());
        EXPECT_EQ(wnd.GetFocusId(), IDC_BOARD_WIDTH);
        wnd.TypeText(IDC_BOARD_WIDTH, "2000");
        wnd.PressOK();
        // Each of the two refusals shows the same message once.
        EXPECT_EQ(m_messages.Texts(),
            (std::vector<std::string>{"10 から 2000 までの整数を入力してください。",
                "10 から 2000 までの整数を入力してください。"}));
    });
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.m_nWidth, 2000);
    EXPECT_EQ(m_doc.m_nHeight, 2000);
}

} // namespace

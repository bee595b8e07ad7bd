/*
 * Tests for the display settings command run the real dialog template through a scripted runner.
 * Each test sets the view's stored pitches, interval and check boxes, runs the command, reads and
 * works the fake dialog's controls inside the script, then checks what reached the view. Across
 * the cases, pitches show clamped to 1..100 and the interval to 100..10000 ms, the interval text
 * shows seconds with one decimal, and the linked pitch sliders follow each other. Only OK writes
 * back to the view, yet the view is repainted either way. One test drives the dialog alone to show
 * that opening it replaces the interval bounds and clamps the values.
 */
#include "view/CDisplaySettingsDlg.h"

#include "res/Resource.h"
#include "res/Resources.h"
#include "tests/support/fakes/ScriptedDialogRunner.h"
#include "tests/view/ViewFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The display settings command on a view, its dialog answered by a script.
class DisplaySettingsTest : public ViewTest {
protected:
    // Known, in-range starting values with the link off. The base fixture has already attached the
    // view to its window and document.
    DisplaySettingsTest()
    {
        view.m_bDevMinPitLinkWH = 0;
        view.m_nDevMinPitW = 5;
        view.m_nDevMinPitH = 5;
        view.m_nAutoUpdateTime = 1000;
        view.m_bDrawCellLine = 0;
        view.m_bForceAutoUpdate = 0;
    }

    // Runs the command with script answering the dialog.
    void RunCommand(ScriptedDialogRunner::Script script)
    {
        // The script is registered for the dialog's resource id before the command opens it. The
        // global qualifier is needed because this member's name hides the free RunCommand.
        runner.Expect(IDD_DISPLAY_SETTINGS, std::move(script));
        EXPECT_TRUE(::RunCommand(view, ID_VIEW_DISPLAY_SETTINGS));
    }

    // Builds dialogs from the real resource templates, so control ids and ranges come from the
    // resources.
    ScriptedDialogRunner runner{FindDialogTemplate};
};

TEST_F(DisplaySettingsTest, OutOfRangePitchShowsClampedAndOnlyOKStoresIt)
{
    struct Case {
        bool ok;
        int storedPitW;
        int storedCellLine;
    };
    // Cancel runs first and keeps 500 and the unticked line. Then OK stores the 100 that was shown
    // and the ticked box, 1. Each pass resets both fields before it runs.
    for (const Case& c : {Case{false, 500, 0}, Case{true, 100, 1}}) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        view.m_nDevMinPitW = 500;
        view.m_bDrawCellLine = 0;
        wnd.ClearLog();
        RunCommand([&](CDialog&, FakeDialogWindow& dlgWnd) {
            // A stored 500 is above the slider's maximum of 100, so the slider and its text show
            // 100.
            EXPECT_EQ(dlgWnd.GetSliderPos(IDC_PIT_W), 100);
            EXPECT_EQ(dlgWnd.GetSliderMin(IDC_PIT_W), 1);
            EXPECT_EQ(dlgWnd.GetSliderMax(IDC_PIT_W), 100);
            EXPECT_EQ(dlgWnd.GetDlgItemText(IDC_PIT_W_TEXT), "100");
            EXPECT_EQ(dlgWnd.GetDlgItemText(IDC_PIT_H_TEXT), "5");
            // The dialog opens with focus on the link box.
            EXPECT_EQ(dlgWnd.GetFocusId(), IDC_LINK_WH);
            dlgWnd.ClickCheckBox(IDC_DRAW_CELL_LINE);
            if (c.ok)
                dlgWnd.PressOK();
            else
                dlgWnd.PressCancel();
        });
        EXPECT_EQ(view.m_nDevMinPitW, c.storedPitW);
        EXPECT_EQ(view.m_nDevMinPitH, 5);
        EXPECT_EQ(view.m_bDrawCellLine, c.storedCellLine);
        // Confirmed or not, the view is repainted with erasing.
        ASSERT_FALSE(wnd.Invalidations().empty());
        EXPECT_TRUE(wnd.Invalidations().back().m_bWhole);
        EXPECT_TRUE(wnd.Invalidations().back().m_bErase);
    }
}

TEST_F(DisplaySettingsTest, IntervalIsClampedAndNotDisturbedByLoadingTheControls)
{
    struct Case {
        int stored;
        int shown;
        const char* text;
    };
    // 5000 and 10000 lie beyond a new slider's range: a report acted upon while the controls
    // are still loading would bring back 99 and then 100.
    for (const Case& c : {Case{50, 100, "0.1"}, Case{5000, 5000, "5.0"}, Case{10000, 10000, "10.0"},
             Case{20000, 10000, "10.0"}}) {
        SCOPED_TRACE(c.stored);
        view.m_nAutoUpdateTime = c.stored;
        view.m_nDevMinPitW = 60;
        view.m_nDevMinPitH = 70;
        RunCommand([&](CDialog&, FakeDialogWindow& dlgWnd) {
            EXPECT_EQ(dlgWnd.GetSliderPos(IDC_TIME), c.shown);
            EXPECT_EQ(dlgWnd.GetSliderMin(IDC_TIME), 100);
            EXPECT_EQ(dlgWnd.GetSliderMax(IDC_TIME), 10000);
            EXPECT_EQ(dlgWnd.GetDlgItemText(IDC_TIME_TEXT), c.text);
            // The unlinked height keeps its own 70 and is not pulled to the width's 60.
            EXPECT_EQ(dlgWnd.GetSliderPos(IDC_PIT_H), 70);
            dlgWnd.PressOK();
        });
        EXPECT_EQ(view.m_nAutoUpdateTime, c.shown);
        EXPECT_EQ(view.m_nDevMinPitW, 60);
        EXPECT_EQ(view.m_nDevMinPitH, 70);
    }
}

TEST_F(DisplaySettingsTest, IntervalTextRoundsOnlyExactTiesUp)
{
    struct Case {
        int ms;
        const char* text;
    };
    const Case cases[] = {
        {100, "0.1"},
        {1000, "1.0"},
        {10000, "10.0"},
        {1150, "1.1"},
        {1250, "1.3"},
        {1350, "1.4"},
        {2250, "2.3"},
        {750, "0.8"},
        {250, "0.3"},
        {149, "0.1"},
        {151, "0.2"},
        {9950, "9.9"},
        {4050, "4.0"},
        {4150, "4.2"},
    };
    // One session drags through every case in order, so the last drag, 4150, is the value OK
    // stores.
    RunCommand([&](CDialog& dlg, FakeDialogWindow& dlgWnd) {
        auto& settings = static_cast<CDisplaySettingsDlg&>(dlg);
        for (const Case& c : cases) {
            dlgWnd.DragSlider(IDC_TIME, c.ms);
            EXPECT_EQ(dlgWnd.GetDlgItemText(IDC_TIME_TEXT), c.text) << c.ms;
            // m_nTime follows each drag, not only the press of OK. Between 149 and 151 the text
            // turns from "0.1" to "0.2".
            EXPECT_EQ(settings.m_nTime, c.ms);
        }
        dlgWnd.PressOK();
    });
    EXPECT_EQ(view.m_nAutoUpdateTime, 4150);
}

TEST_F(DisplaySettingsTest, LinkedSlidersFollowEachOther)
{
    // With the link on, dragging either slider moves the other slider and both texts.
    view.m_bDevMinPitLinkWH = 1;
    RunCommand([](CDialog&, FakeDialogWindow& dlgWnd) {
        dlgWnd.DragSlider(IDC_PIT_W, 37);
        EXPECT_EQ(dlgWnd.GetSliderPos(IDC_PIT_H), 37);
        EXPECT_EQ(dlgWnd.GetDlgItemText(IDC_PIT_W_TEXT), "37");
        EXPECT_EQ(dlgWnd.GetDlgItemText(IDC_PIT_H_TEXT), "37");
        dlgWnd.DragSlider(IDC_PIT_H, 12);
        EXPECT_EQ(dlgWnd.GetSliderPos(IDC_PIT_W), 12);
        // The last drag sets both to 37 again, which is what OK stores.
        dlgWnd.DragSlider(IDC_PIT_W, 37);
        dlgWnd.PressOK();
    });
    EXPECT_EQ(view.m_nDevMinPitW, 37);
    EXPECT_EQ(view.m_nDevMinPitH, 37);
}

TEST_F(DisplaySettingsTest, UnlinkedSlidersMoveAloneAndTickingTheLinkWaitsForTheNextMove)
{
    RunCommand([](CDialog&, FakeDialogWindow& dlgWnd) {
        dlgWnd.DragSlider(IDC_PIT_W, 37);
        EXPECT_EQ(dlgWnd.GetSliderPos(IDC_PIT_H), 5);
        EXPECT_EQ(dlgWnd.GetDlgItemText(IDC_PIT_H_TEXT), "5");
        // Ticking the link moves neither slider. The next drag, of the height to 20, pulls the
        // width to 20 as well.
        dlgWnd.ClickCheckBox(IDC_LINK_WH);
        EXPECT_EQ(dlgWnd.GetSliderPos(IDC_PIT_W), 37);
        EXPECT_EQ(dlgWnd.GetSliderPos(IDC_PIT_H), 5);
        dlgWnd.DragSlider(IDC_PIT_H, 20);
        EXPECT_EQ(dlgWnd.GetSliderPos(IDC_PIT_W), 20);
        EXPECT_EQ(dlgWnd.GetDlgItemText(IDC_PIT_W_TEXT), "20");
        dlgWnd.PressOK();
    });
    EXPECT_EQ(view.m_bDevMinPitLinkWH, 1);
    EXPECT_EQ(view.m_nDevMinPitW, 20);
    EXPECT_EQ(view.m_nDevMinPitH, 20);
}

TEST_F(DisplaySettingsTest, OpeningWithTheLinkOnShowsBothAtTheHorizontalPitch)
{
    view.m_bDevMinPitLinkWH = 1;
    view.m_nDevMinPitW = 10;
    view.m_nDevMinPitH = 20;
    // With the link on, both sliders open at the width's 10. Cancel leaves the stored height at
    // 20.
    RunCommand([](CDialog&, FakeDialogWindow& dlgWnd) {
        EXPECT_EQ(dlgWnd.GetSliderPos(IDC_PIT_W), 10);
        EXPECT_EQ(dlgWnd.GetSliderPos(IDC_PIT_H), 10);
        EXPECT_EQ(dlgWnd.GetDlgItemText(IDC_PIT_W_TEXT), "10");
        EXPECT_EQ(dlgWnd.GetDlgItemText(IDC_PIT_H_TEXT), "10");
        EXPECT_EQ(dlgWnd.IsDlgButtonChecked(IDC_LINK_WH), 1);
        dlgWnd.PressCancel();
    });
    EXPECT_EQ(view.m_nDevMinPitH, 20);
}

TEST_F(DisplaySettingsTest, KeepAutoUpdateBoxShowsTheRuleAndOnlyOKChangesIt)
{
    // after equals stored with its value flipped only when the box was clicked and OK was pressed.
    // Every Cancel keeps stored, whatever was clicked.
    struct Case {
        int stored;
        bool click;
        bool ok;
        int shown;
        int after;
    } cases[] = {
        {0, true, true, 0, 1},
        {1, true, true, 1, 0},
        {1, false, true, 1, 1},
        {0, true, false, 0, 0},
        {1, true, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "stored " << c.stored << (c.click ? ", clicked" : "") << (c.ok ? ", OK" : ", Cancel"));
        view.m_bForceAutoUpdate = c.stored;
        RunCommand([&](CDialog&, FakeDialogWindow& dlgWnd) {
            EXPECT_EQ(dlgWnd.IsDlgButtonChecked(IDC_FORCE_AUTO_UPDATE), c.shown);
            if (c.click)
                dlgWnd.ClickCheckBox(IDC_FORCE_AUTO_UPDATE);
            // The box is the focus rule alone: the other settings stay as they were.
            EXPECT_EQ(dlgWnd.IsDlgButtonChecked(IDC_DRAW_CELL_LINE), 0);
            EXPECT_EQ(dlgWnd.IsDlgButtonChecked(IDC_LINK_WH), 0);
            if (c.ok)
                dlgWnd.PressOK();
            else
                dlgWnd.PressCancel();
        });
        EXPECT_EQ(view.m_bForceAutoUpdate, c.after);
        EXPECT_EQ(view.m_bDrawCellLine, 0);
        EXPECT_EQ(view.m_bDevMinPitLinkWH, 0);
    }
}

// The dialog on its own: a height of 0 is below the minimum and becomes 1. The caller's interval
// bounds 5..7 are replaced by 100..10000, and 7 is clamped up to 100. The members keep these
// values even though the dialog was cancelled.
TEST(CDisplaySettingsDlgTest, OpeningFixesTheIntervalBoundsAndClampsIntoThem)
{
    ScriptedDialogRunner runner{FindDialogTemplate};
    CDisplaySettingsDlg dlg;
    dlg.m_nPitWMin = 1;
    dlg.m_nPitWMax = 100;
    dlg.m_nPitW = 10;
    dlg.m_nPitHMin = 1;
    dlg.m_nPitHMax = 100;
    dlg.m_nPitH = 0;
    dlg.m_nTimeMin = 5;
    dlg.m_nTimeMax = 7;
    dlg.m_nTime = 7;
    runner.Expect(IDD_DISPLAY_SETTINGS, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressCancel(); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nPitW, 10);
    EXPECT_EQ(dlg.m_nPitH, 1);
    EXPECT_EQ(dlg.m_nTimeMin, 100);
    EXPECT_EQ(dlg.m_nTimeMax, 10000);
    EXPECT_EQ(dlg.m_nTime, 100);
}

} // namespace

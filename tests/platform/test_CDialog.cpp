/*
 * Tests the data exchange of CDialog against fake windows: text boxes read as whole numbers, range
 * checks with their messages, check boxes and sliders, and the modal run through a scripted
 * runner. In most tests a FakeDialogWindow is attached to a dialog by hand, the dialog's m_pDlgWnd
 * is pointed back at it, and the test types into boxes and presses buttons. In the other tests a
 * ScriptedDialogRunner opens the window when DoModal is called and runs the script given for that
 * template id. A FakeMessageService made first in each test collects the messages shown, so the
 * tests can check their exact text, type and count. The last tests check the fake window and the
 * runner themselves.
 */
#include "platform/framework/AfxTypes.h"
#include "platform/framework/CDialog.h"
#include "tests/support/fakes/FakeDialogWindow.h"
#include "tests/support/fakes/FakeMessageService.h"
#include "tests/support/fakes/ScriptedDialogRunner.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One template id, matched by the runner's scripts and named as 700 in its failure texts, and the
// control ids that the exchange calls and the fake window both address.
constexpr int kTemplate = 700;
constexpr int kWidthBox = 1000;
constexpr int kHeightBox = 1001;
constexpr int kCheck = 1010;
constexpr int kSlider = 1020;

// Two validated whole numbers, the height first, as a size dialog asks for them.
class SizeDlg : public CDialog {
public:
    SizeDlg()
        : CDialog(kTemplate)
    { }
    // Each DDV follows its DDX, so the range check sees the value just read. The height pair comes
    // first, so when both boxes are wrong the height is reported and focused and the width is not
    // read; RangeFailureNamesTheBoundsAndStopsAtTheFirstFailingBox depends on this order.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kHeightBox, m_nHeight);
        DDV_MinMaxInt(pDX, m_nHeight, 10, 2000);
        DDX_Text(pDX, kWidthBox, m_nWidth);
        DDV_MinMaxInt(pDX, m_nWidth, 10, 2000);
    }
    // Start values that the tests expect to find again after a read that is refused or cancelled.
    int m_nHeight = 100;
    int m_nWidth = 100;
};

// One unvalidated whole number.
class NumberDlg : public CDialog {
public:
    NumberDlg()
        : CDialog(kTemplate)
    { }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kWidthBox, m_nValue); }
    // -1 means the member was never written; the parsing test expects it to stay -1 after every
    // rejected text.
    int m_nValue = -1;
};

class CheckAndSliderDlg : public CDialog {
public:
    CheckAndSliderDlg()
        : CDialog(kTemplate)
    { }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Check(pDX, kCheck, m_bFlag);
        DDX_Slider(pDX, kSlider, m_nPos);
    }
    int m_bFlag = 0;
    int m_nPos = 0;
};

// The exact message expected for any width text that does not parse as a whole number, with no
// bounds in it because NumberDlg has no DDV.
const std::string kNotANumber = "整数を入力してください。";

TEST(CDialogTest, WholeNumberParsing)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Accepted: surrounding spaces or tabs, one sign, leading zeros, and both ends of the int
    // range. Rejected: empty or blank text, a lone or doubled sign, a space after the sign or
    // between digits, letters, fractions, hex, exponents, one past either int limit, fullwidth
    // digits and a trailing newline. The lowest value is written as -2147483647 - 1 because
    // 2147483648 is not an int literal, so negating it would not give an int.
    const Case cases[] = {
        {"100", true, 100},
        {"  42 ", true, 42},
        {"\t-7\t", true, -7},
        {"+15", true, 15},
        {"0010", true, 10},
        {"-0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"00000000000000000000012", true, 12},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"+ 5", false, 0},
        {"--1", false, 0},
        {"1 2", false, 0},
        {"12a", false, 0},
        {"a12", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
        {"1e3", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"１２", false, 0},
        {"12\n", false, 0},
    };
    // Each case gets a new service, dialog and window, so the message list is empty and m_nValue
    // is back to -1 at the start of every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        FakeMessageService messages;
        NumberDlg dlg;
        FakeDialogWindow wnd;
        // No runner is involved, so both links are made by hand: the window to the dialog and the
        // dialog to the window.
        wnd.Attach(&dlg);
        dlg.m_pDlgWnd = &wnd;
        wnd.TypeText(kWidthBox, c.text);
        wnd.PressOK();
        if (c.ok) {
            EXPECT_TRUE(messages.m_messages.empty());
            EXPECT_EQ(wnd.GetResult(), IDOK);
            EXPECT_EQ(dlg.m_nValue, c.value);
        } else {
            // A refused read shows exactly one message, leaves the window open and the member
            // unchanged, and puts both the focus and the selection on the box that failed so the
            // user can type again.
            ASSERT_EQ(messages.m_messages.size(), 1u);
            EXPECT_EQ(messages.m_messages[0].text, kNotANumber);
            EXPECT_FALSE(wnd.IsEnded());
            EXPECT_EQ(dlg.m_nValue, -1);
            EXPECT_EQ(wnd.GetFocusId(), kWidthBox);
            EXPECT_EQ(wnd.GetSelectedId(), kWidthBox);
        }
    }
}

TEST(CDialogTest, InitialisationShowsTheMembersAsDecimalText)
{
    SizeDlg dlg;
    dlg.m_nHeight = -5;
    dlg.m_nWidth = 2000;
    FakeDialogWindow wnd;
    dlg.m_pDlgWnd = &wnd;
    // Writing the members to the boxes applies no range check: -5 is shown even though it is below
    // the minimum of 10.
    EXPECT_TRUE(dlg.OnInitDialog());
    EXPECT_EQ(wnd.GetDlgItemText(kHeightBox), "-5");
    EXPECT_EQ(wnd.GetDlgItemText(kWidthBox), "2000");
}

TEST(CDialogTest, RangeFailureNamesTheBoundsAndStopsAtTheFirstFailingBox)
{
    FakeMessageService messages;
    ScriptedDialogRunner runner;
    SizeDlg dlg;
    runner.Expect(kTemplate, [&](CDialog&, FakeDialogWindow& wnd) {
        // Both 9s are one below the minimum of 10, but only the height is reported because it is
        // checked first.
        wnd.TypeText(kHeightBox, "9");
        wnd.TypeText(kWidthBox, "9");
        wnd.PressOK();
        // The height is looked at first; the width box is not touched while the height fails.
        ASSERT_EQ(messages.m_messages.size(), 1u);
        // The bounds 10 and 2000 passed to DDV_MinMaxInt appear in the text, and the message type
        // carries the warning icon bit.
        EXPECT_EQ(messages.m_messages[0].text, "10 から 2000 までの整数を入力してください。");
        EXPECT_NE(messages.m_messages[0].type & MB_ICONWARNING, 0u);
        EXPECT_FALSE(wnd.IsEnded());
        EXPECT_EQ(wnd.GetFocusId(), kHeightBox);
        EXPECT_EQ(wnd.GetSelectedId(), kHeightBox);
        EXPECT_EQ(dlg.m_nWidth, 100);

        // 2000 is the upper bound and is allowed, so the height now passes and the width 9 fails
        // next, which moves the focus to the width box.
        wnd.TypeText(kHeightBox, "2000");
        wnd.PressOK();
        ASSERT_EQ(messages.m_messages.size(), 2u);
        EXPECT_EQ(messages.m_messages[1].text, "10 から 2000 までの整数を入力してください。");
        EXPECT_FALSE(wnd.IsEnded());
        EXPECT_EQ(wnd.GetFocusId(), kWidthBox);
        EXPECT_EQ(wnd.GetSelectedId(), kWidthBox);

        // 2001 is one past the bound and gives a third message. 10, the lower bound, passes, so
        // the dialog ends and no fourth message appears.
        wnd.TypeText(kWidthBox, "2001");
        wnd.PressOK();
        EXPECT_EQ(messages.m_messages.size(), 3u);

        wnd.TypeText(kWidthBox, "10");
        wnd.PressOK();
        EXPECT_EQ(messages.m_messages.size(), 3u);
    });
    // DoModal returns once the script has ended the dialog, and the members hold the last values
    // that passed.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nHeight, 2000);
    EXPECT_EQ(dlg.m_nWidth, 10);
}

TEST(CDialogTest, NegativeBoundsAreFilledInWithTheirSign)
{
    FakeMessageService messages;
    struct SignedDlg : CDialog {
        SignedDlg()
            : CDialog(kTemplate)
        { }
        void DoDataExchange(CDataExchange* pDX) override
        {
            DDX_Text(pDX, kWidthBox, m_nValue);
            // Both bounds are negative, to check that each one is written into the message with
            // its minus sign.
            DDV_MinMaxInt(pDX, m_nValue, -20, -10);
        }
        int m_nValue = 0;
    } dlg;
    FakeDialogWindow wnd;
    wnd.Attach(&dlg);
    dlg.m_pDlgWnd = &wnd;
    // -9 is one above the maximum of -10.
    wnd.TypeText(kWidthBox, "-9");
    wnd.PressOK();
    ASSERT_EQ(messages.m_messages.size(), 1u);
    EXPECT_EQ(messages.m_messages[0].text, "-20 から -10 までの整数を入力してください。");
}

TEST(CDialogTest, CancelReadsNothing)
{
    FakeMessageService messages;
    ScriptedDialogRunner runner;
    SizeDlg dlg;
    runner.Expect(kTemplate, [](CDialog&, FakeDialogWindow& wnd) {
        wnd.TypeText(kHeightBox, "abc");
        wnd.TypeText(kWidthBox, "50");
        // Cancel ends the dialog without reading anything, so the unparsable height produces no
        // message and neither member changes.
        wnd.PressCancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(messages.m_messages.empty());
    EXPECT_EQ(dlg.m_nHeight, 100);
    EXPECT_EQ(dlg.m_nWidth, 100);
}

TEST(CDialogTest, DoModalWithoutARunnerAnswersCancel)
{
    SizeDlg dlg;
    // With no runner installed, DoModal shows nothing and returns IDCANCEL.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(CDialogTest, CheckBoxesAndSlidersExchangeBothWays)
{
    CheckAndSliderDlg dlg;
    FakeDialogWindow wnd;
    wnd.Attach(&dlg);
    dlg.m_pDlgWnd = &wnd;
    // The range 10..50 is set before any exchange, so the writes below are clamped to it.
    wnd.SetSliderRange(kSlider, 10, 50, true);

    dlg.m_bFlag = 1;
    dlg.m_nPos = 30;
    // UpdateData(false) writes the members to the controls; UpdateData(true) reads the controls
    // into the members and returns whether the read passed.
    dlg.UpdateData(false);
    EXPECT_EQ(wnd.IsDlgButtonChecked(kCheck), 1);
    EXPECT_EQ(wnd.GetSliderPos(kSlider), 30);

    wnd.ClickCheckBox(kCheck);
    wnd.DragSlider(kSlider, 45);
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_bFlag, 0);
    EXPECT_EQ(dlg.m_nPos, 45);

    // The slider keeps the position in its range; reading gives what it holds.
    dlg.m_nPos = 500;
    dlg.UpdateData(false);
    // The write of 500 is clamped to the top of the range, 50, so reading back gives 50.
    dlg.UpdateData(true);
    EXPECT_EQ(dlg.m_nPos, 50);

    // A check state no box can hold is shown, and kept, as unchecked.
    dlg.m_bFlag = 7;
    dlg.UpdateData(false);
    EXPECT_EQ(wnd.IsDlgButtonChecked(kCheck), 0);
    // The member is already 0 after the write, before any read has taken place.
    EXPECT_EQ(dlg.m_bFlag, 0);
}

// The dialog is notified only when the slider position actually moves.
TEST(FakeDialogWindowTest, SliderReportsOnlyRealChanges)
{
    struct Listener : CDialog {
        Listener()
            : CDialog(kTemplate)
        { }
        void OnControlNotify(int id, int code) override { heard.push_back({id, code}); }
        std::vector<std::pair<int, int>> heard;
    } dlg;
    FakeDialogWindow wnd;
    wnd.Attach(&dlg);
    wnd.SetSliderPos(kSlider, 500, true); // clamped to the default 0..99
    wnd.SetSliderPos(kSlider, 99, true); // no change
    wnd.SetSliderRange(kSlider, 0, 200, true);
    wnd.SetSliderRange(kSlider, 100, 200, true); // pushes the position up to 100
    EXPECT_EQ(wnd.GetSliderPos(kSlider), 100);
    // Exactly two notifications: one when 500 is clamped to 99 and one when the new minimum pushes
    // the position to 100. Setting 99 again and widening the range to 0..200 leave the position
    // where it was.
    const std::vector<std::pair<int, int>> expected
        = {{kSlider, CDialog::kSliderChanged}, {kSlider, CDialog::kSliderChanged}};
    EXPECT_EQ(dlg.heard, expected);
}

TEST(ScriptedDialogRunnerTest, UnexpectedAndMissingDialogsFailTheTest)
{
    SizeDlg dlg;
    // The runner has no script for 700; DoModal still returns IDCANCEL and a nonfatal failure
    // names the id.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogRunner runner;
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        },
        "unexpected dialog 700");
    // Scripts are used in the order they were given. The one for 131 is never used, and this is
    // reported by the end of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogRunner runner;
            runner.Expect(kTemplate, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressCancel(); });
            runner.Expect(131, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressCancel(); });
            dlg.DoModal();
        },
        "expected dialog 131 never appeared");
    // A script that presses neither OK nor Cancel leaves the window open. DoModal then returns
    // IDCANCEL and the failure names the dialog.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogRunner runner;
            runner.Expect(kTemplate, [](CDialog&, FakeDialogWindow&) {});
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        },
        "left dialog 700 open");
    // No runner is still installed once each runner's block has ended.
    EXPECT_EQ(AfxGetDialogRunner(), nullptr);
}

TEST(ScriptedDialogRunnerTest, TemplateControlsAreKnownAndOthersAreReported)
{
    const DialogTemplate tmpl{kTemplate, "Size", "font", 9, 100, 100,
        {{ControlKind::Static, -1, "label", 0, 0, 10, 10, 0},
            {ControlKind::Edit, kHeightBox, "", 0, 0, 10, 10, kTabStop},
            {ControlKind::Edit, kWidthBox, "", 0, 0, 10, 10, kTabStop},
            {ControlKind::PushButton, IDOK, "OK", 0, 0, 10, 10, kTabStop}}};
    // The runner looks up templates by id. With a template found, the fake window holds only that
    // template's controls with their texts, and the focus starts on the first tab stop, so the
    // static label is skipped.
    ScriptedDialogRunner runner([&](int id) { return id == kTemplate ? &tmpl : nullptr; });
    SizeDlg dlg;
    runner.Expect(kTemplate, [](CDialog&, FakeDialogWindow& wnd) {
        // The first tab stop has the focus when the dialog opens.
        EXPECT_EQ(wnd.GetFocusId(), kHeightBox);
        EXPECT_EQ(wnd.GetDlgItemText(IDOK), "OK");
        wnd.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);

    runner.Expect(kTemplate, [](CDialog&, FakeDialogWindow& wnd) {
        // kCheck is not one of the template's controls, so this call is reported as a nonfatal
        // failure naming the call and the id, and the script then goes on to Cancel.
        wnd.CheckDlgButton(kCheck, 1);
        wnd.PressCancel();
    });
    EXPECT_NONFATAL_FAILURE(dlg.DoModal(), "CheckDlgButton: no control 1010");
}

} // namespace

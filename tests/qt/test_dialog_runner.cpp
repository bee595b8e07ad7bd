// The Qt dialog runner: widgets from templates, focus, notifications, ending, nesting, and the
// message box service.
#include "platform/framework/CDialog.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Services.h"
#include "platform/qt/CQtDialogRunner.h"
#include "platform/qt/CQtDialogWindow.h"
#include "platform/qt/CQtFileDialogService.h"
#include "platform/qt/CQtMessageService.h"
#include "platform/qt/QtText.h"
#include "tests/qt/ModalScript.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace {

// Ids of the three templates that FindTestTemplate serves.
constexpr int kSampleId = 500;
constexpr int kNestedId = 501;
constexpr int kNoticeId = 502;

// Fields in order: id, title, font face and point size, width and height in dialog units, then the
// controls, each with kind, id, text, rectangle and style flags. Buttons 1 and 2 are the ones the
// tests reach as IDOK and IDCANCEL. The group box comes last in the list yet frames the sliders;
// since a later Qt sibling paints above an earlier one, the sample test checks that it ends up
// earlier among the children.
const DialogTemplate kSample{
    kSampleId,
    "見本",
    "ＭＳ Ｐゴシック",
    9,
    120,
    90,
    {
        {ControlKind::CheckBox, 10, "ﾘﾝｸ(&L)", 10, 6, 60, 10, kTabStop},
        {ControlKind::Slider, 11, "", 10, 20, 80, 15, kTabStop},
        {ControlKind::Slider, 12, "", 10, 40, 80, 15, kTabStop},
        {ControlKind::Edit, 13, "", 95, 20, 20, 12, kReadOnly | kRightAlign},
        {ControlKind::Static, -1, "A&&B &x", 10, 58, 50, 8, 0},
        {ControlKind::PushButton, 1, "OK", 10, 70, 40, 14, kDefaultButton | kTabStop},
        {ControlKind::PushButton, 2, "ｷｬﾝｾﾙ", 60, 70, 40, 14, kTabStop},
        {ControlKind::GroupBox, -1, "枠", 5, 15, 110, 45, 0},
    },
};

const DialogTemplate kNested{
    kNestedId,
    "入れ子",
    "ＭＳ Ｐゴシック",
    9,
    60,
    40,
    {{ControlKind::PushButton, 1, "OK", 5, 20, 40, 14, kDefaultButton | kTabStop}},
};

const DialogTemplate kNotice{
    kNoticeId,
    "お知らせ",
    "ＭＳ Ｐゴシック",
    9,
    100,
    80,
    {
        {ControlKind::PushButton, 1, "OK", 5, 60, 40, 14, kDefaultButton | kTabStop},
        {ControlKind::Edit, 20, "", 5, 5, 90, 50, kMultiLine | kReadOnly | kAutoHScroll | kVScroll | kBorder},
    },
};

// Looks the id up among the three templates; any other id gives nullptr, and DoModal then answers
// IDCANCEL.
const DialogTemplate* FindTestTemplate(int id)
{
    for (const DialogTemplate* t : {&kSample, &kNested, &kNotice}) {
        if (t->id == id)
            return t;
    }
    return nullptr;
}

// A dialog that records what reaches it and lets a test act from its handlers.
class CRecordingDlg : public CDialog {
public:
    explicit CRecordingDlg(int id = kSampleId)
        : CDialog(id)
    { }

    // Notes whether any notification arrived before init ran, then gives slider 11 the range 0 to
    // 50 at position 30 and slider 12 position 7; answering false keeps the focus where the
    // handler put it, which one test relies on.
    bool OnInitDialog() override
    {
        m_bNotifiedDuringInit = !m_notifications.empty();
        if (m_pDlgWnd != nullptr && m_nTemplateSliders) {
            m_pDlgWnd->SetSliderRange(11, 0, 50, true);
            m_pDlgWnd->SetSliderPos(11, 30, true);
            m_pDlgWnd->SetSliderPos(12, 7, true);
        }
        if (m_onInit)
            m_onInit(*this);
        return m_bFocusFirst;
    }
    // Records each notification in arrival order, then lets the test act on it.
    void OnControlNotify(int id, int code) override
    {
        m_notifications.emplace_back(id, code);
        if (m_onNotify)
            m_onNotify(*this, id);
    }
    // Records and claims a command only when pCmdUI is null; calls that come with a CCmdUI are
    // left unhandled.
    bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI) override
    {
        if (pCmdUI == nullptr)
            m_commands.push_back(id);
        return pCmdUI == nullptr;
    }

    // Off for templates without controls 11 and 12, so that init leaves sliders they lack alone.
    bool m_nTemplateSliders = true;
    bool m_bFocusFirst = true;
    bool m_bNotifiedDuringInit = false;
    std::vector<std::pair<int, int>> m_notifications;
    std::vector<unsigned> m_commands;
    std::function<void(CRecordingDlg&)> m_onInit;
    std::function<void(CRecordingDlg&, int)> m_onNotify;
};

// Members construct in declaration order, so m_runner exists before m_installed hands its address
// to AfxSetDialogRunner, and m_installed is destroyed before m_runner.
class DialogRunnerTest : public ::testing::Test {
protected:
    CQtDialogRunner m_runner{FindTestTemplate};
    const CScopedHook<CDialogRunner*> m_installed{AfxGetDialogRunner, AfxSetDialogRunner, &m_runner};
};

// Null when the widget is not a CQtDialogWindow, which the tests assert before use.
CQtDialogWindow* AsWindow(QWidget* w)
{
    return dynamic_cast<CQtDialogWindow*>(w);
}

} // namespace

TEST(DialogUnits, BaseUnitsComeFromTheAlphabetWidthAndTheFontHeight)
{
    const QFont font = CQtDialogWindow::DialogFont(kSample);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(font.pointSize(), 9);
    const QFontMetrics metrics(font);
    const int alphabet
        = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const QSize base = CQtDialogWindow::BaseUnits(font);
    // Half the average letter width, rounded up: an alphabet 364 pixels wide gives 364 / 26 = 14,
    // then (14 + 1) / 2 = 7.
    EXPECT_EQ(base.width(), (alphabet / 26 + 1) / 2);
    EXPECT_EQ(base.height(), metrics.height());
    // A full-width glyph is about a square of the font's height: an average over CJK glyphs
    // would make the horizontal unit twice as wide.
    EXPECT_LT(base.width() * 3 / 2, metrics.horizontalAdvance(QStringLiteral("あ")));
}

// With base 6 × 12 each unit is 1.5 pixels on both axes, so the cases test how halves round: 3
// gives 4.5 and then 5, −3 gives −5, 123 gives 185.
TEST(DialogUnits, UnitsConvertWithRounding)
{
    const QSize base(6, 12);
    struct Case {
        int units, x, y;
    } cases[] = {{0, 0, 0}, {4, 6, 6}, {1, 2, 2}, {3, 5, 5}, {123, 185, 185}, {-3, -5, -5}};
    for (const Case& c : cases) {
        EXPECT_EQ(CQtDialogWindow::UnitsToPixelsX(c.units, base), c.x) << c.units;
        EXPECT_EQ(CQtDialogWindow::UnitsToPixelsY(c.units, base), c.y) << c.units;
    }
}

// The script's action runs on the dialog titled 見本 while DoModal waits on it.
TEST_F(DialogRunnerTest, ControlsAreBuiltInCreationOrderAtTheirPixelPositions)
{
    CRecordingDlg dlg;
    ModalScript script;
    script.Expect("見本", [](QWidget* dialog) {
        auto* window = AsWindow(dialog);
        ASSERT_NE(window, nullptr);
        const QSize base = CQtDialogWindow::BaseUnits(window->font());
        // Turns a template rectangle in dialog units into the pixels the runner should use.
        auto px = [&](int x, int y, int w, int h) {
            return QRect(CQtDialogWindow::UnitsToPixelsX(x, base), CQtDialogWindow::UnitsToPixelsY(y, base),
                CQtDialogWindow::UnitsToPixelsX(w, base), CQtDialogWindow::UnitsToPixelsY(h, base));
        };
        EXPECT_EQ(window->size(), px(0, 0, 120, 90).size());
        const auto& controls = window->Controls();
        // Controls() lists the widgets in template order, so index i pairs with
        // kSample.controls[i].
        ASSERT_EQ(controls.size(), kSample.controls.size());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ControlTemplate& ctl = kSample.controls[i];
            EXPECT_EQ(controls[i]->geometry(), px(ctl.x, ctl.y, ctl.cx, ctl.cy)) << i;
        }
        EXPECT_NE(qobject_cast<QCheckBox*>(controls[0]), nullptr);
        auto* slider = qobject_cast<QSlider*>(controls[1]);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->orientation(), Qt::Horizontal);
        EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
        // A borderless read-only box: text the user can select but not edit, right-aligned and
        // starting at the box's top, without a frame or inner margins.
        auto* box = qobject_cast<CQtTextBox*>(controls[3]);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->textInteractionFlags(), Qt::TextSelectableByMouse);
        EXPECT_EQ(box->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(box->alignment(), Qt::AlignRight | Qt::AlignTop);
        EXPECT_EQ(box->contentsRect(), box->rect());
        EXPECT_EQ(box->focusPolicy(), Qt::ClickFocus);
        // "&&" is one ampersand; a single "&" only marks a mnemonic.
        EXPECT_EQ(qobject_cast<QLabel*>(controls[4])->text(), QStringLiteral("A&B x"));
        EXPECT_TRUE(qobject_cast<QPushButton*>(controls[5])->isDefault());
        // A group box is a frame under its neighbours, not over them.
        EXPECT_LT(window->children().indexOf(controls[7]), window->children().indexOf(controls[1]));

        // Tab order: the tab stops in creation order, and round again.
        const std::vector<QWidget*> tabStops
            = {controls[0], controls[1], controls[2], controls[5], controls[6]};
        // Walks the focus chain from the check box, keeping widgets that take Tab focus; the cap
        // of 20 ends the loop if the chain never returns to its start.
        std::vector<QWidget*> chain;
        QWidget* w = controls[0];
        do {
            if ((w->focusPolicy() & Qt::TabFocus) != 0)
                chain.push_back(w);
            w = w->nextInFocusChain();
        } while (w != controls[0] && chain.size() < 20);
        // The read-only edit, the label and the group box lack kTabStop and are left out.
        EXPECT_EQ(chain, tabStops);
        EXPECT_EQ(window->focusWidget(), controls[0]);
        // Escape cancels, so DoModal answers IDCANCEL.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Done());
}

TEST_F(DialogRunnerTest, SlidersReportOnlyOnceShownThenOncePerRealChange)
{
    CRecordingDlg dlg;
    std::vector<std::pair<int, int>> atFirstShow;
    ModalScript script;
    script.Expect("見本", [&](QWidget* dialog) {
        // Keeps what arrived by the first show, then clears the list so that only later changes
        // count.
        atFirstShow = dlg.m_notifications;
        auto* first = qobject_cast<QSlider*>(DialogControl(dialog, 11));
        dlg.m_notifications.clear();
        // Setting the value the slider already has must not notify; the expected list has no entry
        // for it.
        first->setValue(first->value()); // the position it already has
        first->setValue(12);
        // A change made through the dialog window notifies like one made on the widget.
        dlg.m_pDlgWnd->SetSliderPos(12, 44, true);
        EXPECT_EQ(dlg.m_pDlgWnd->GetSliderPos(11), 12);
        // The slider keeps its position inside its range.
        dlg.m_pDlgWnd->SetSliderPos(11, 80, true);
        // 80 exceeds the range of 0 to 50 set in init, so the slider stops at 50, and this still
        // counts as a change from 12.
        EXPECT_EQ(dlg.m_pDlgWnd->GetSliderPos(11), 50);
        QTest::mouseClick(qobject_cast<QPushButton*>(DialogControl(dialog, IDOK)), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Nothing reached the dialog before OnInitDialog ran, although init itself moved both sliders.
    EXPECT_FALSE(dlg.m_bNotifiedDuringInit);
    const std::vector<std::pair<int, int>> firstShow
        = {{11, CDialog::kSliderChanged}, {12, CDialog::kSliderChanged}};
    EXPECT_EQ(atFirstShow, firstShow);
    const std::vector<std::pair<int, int>> changes
        = {{11, CDialog::kSliderChanged}, {12, CDialog::kSliderChanged}, {11, CDialog::kSliderChanged}};
    EXPECT_EQ(dlg.m_notifications, changes);
}

TEST_F(DialogRunnerTest, ControlAccessReadsAndWritesTheWidgets)
{
    CRecordingDlg dlg;
    // Values set during init must show once the dialog is up.
    dlg.m_onInit = [](CRecordingDlg& d) {
        d.m_pDlgWnd->SetDlgItemText(13, "1.3");
        d.m_pDlgWnd->CheckDlgButton(10, 1);
    };
    ModalScript script;
    script.Expect("見本", [&](QWidget* dialog) {
        EXPECT_EQ(qobject_cast<CQtTextBox*>(DialogControl(dialog, 13))->text(), QStringLiteral("1.3"));
        EXPECT_EQ(dlg.m_pDlgWnd->GetDlgItemText(13), "1.3");
        EXPECT_EQ(dlg.m_pDlgWnd->IsDlgButtonChecked(10), 1);
        // A mouse click toggles the box back to 0, read through the dialog window.
        QTest::mouseClick(qobject_cast<QCheckBox*>(DialogControl(dialog, 10)), Qt::LeftButton);
        EXPECT_EQ(dlg.m_pDlgWnd->IsDlgButtonChecked(10), 0);
        // Moving the focus to the edit selects all its text.
        dlg.m_pDlgWnd->GotoDlgCtrl(13);
        auto* box = qobject_cast<CQtTextBox*>(DialogControl(dialog, 13));
        EXPECT_EQ(dialog->focusWidget(), box);
        EXPECT_EQ(box->selectedText(), QStringLiteral("1.3"));
        QTest::keyClick(dialog, Qt::Key_Return); // the default button
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Once DoModal returns, the dialog no longer has a window.
    EXPECT_EQ(dlg.m_pDlgWnd, nullptr);
}

TEST_F(DialogRunnerTest, CancelButtonAndCloseBoxCancel)
{
    // Both ways of cancelling end the modal with IDCANCEL.
    for (bool closeBox : {false, true}) {
        CRecordingDlg dlg;
        ModalScript script;
        script.Expect("見本", [closeBox](QWidget* dialog) {
            if (closeBox)
                dialog->close();
            else
                QTest::mouseClick(
                    qobject_cast<QPushButton*>(DialogControl(dialog, IDCANCEL)), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << closeBox;
    }
}

TEST_F(DialogRunnerTest, ADialogThatRefusesToCancelStaysOpen)
{
    // OnCancel is overridden without ending the dialog, so Escape and the close box both reach it
    // and leave the dialog up; only the EndDialog call in the script closes it.
    class CStubbornDlg : public CRecordingDlg {
    public:
        void OnCancel() override { ++m_nRefused; }
        int m_nRefused = 0;
    } dlg;
    ModalScript script;
    script.Expect("見本", [&](QWidget* dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dlg.m_nRefused, 2);
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogRunnerTest, FocusStaysWhereInitPutItWhenItAnswersFalse)
{
    CRecordingDlg dlg;
    // With init answering false, the runner keeps the focus on Cancel, where the handler put it.
    dlg.m_bFocusFirst = false;
    dlg.m_onInit = [](CRecordingDlg& d) { d.m_pDlgWnd->GotoDlgCtrl(IDCANCEL); };
    ModalScript script;
    script.Expect("見本", [](QWidget* dialog) {
        EXPECT_EQ(dialog->focusWidget(), DialogControl(dialog, IDCANCEL));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogRunnerTest, EndingDuringInitShowsNothing)
{
    CRecordingDlg dlg;
    // Ending from inside OnInitDialog returns that code without showing the dialog, so the sliders
    // never report a first position.
    dlg.m_onInit = [](CRecordingDlg& d) { d.EndDialog(IDOK); };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_notifications.empty());
}

TEST_F(DialogRunnerTest, UnknownTemplateIsCancelledAndOtherButtonsRouteAsCommands)
{
    CRecordingDlg missing(9999);
    // 9999 has no template, so DoModal answers IDCANCEL without a dialog.
    EXPECT_EQ(missing.DoModal(), IDCANCEL);

    const DialogTemplate extra{600, "他", "ＭＳ Ｐゴシック", 9, 60, 40,
        {{ControlKind::PushButton, 77, "他", 5, 5, 40, 14, kTabStop}}};
    // A second runner with its own lookup, installed over the fixture's for the rest of the test.
    CQtDialogRunner runner([&](int id) { return id == 600 ? &extra : nullptr; });
    const CScopedHook installed(AfxGetDialogRunner, AfxSetDialogRunner, &runner);
    CRecordingDlg dlg(600);
    ModalScript script;
    script.Expect("他", [&](QWidget* dialog) {
        // Button 77 is neither OK nor Cancel, so its click reaches OnCmdMsg as a command and
        // leaves the dialog open.
        QTest::mouseClick(qobject_cast<QPushButton*>(DialogControl(dialog, 77)), Qt::LeftButton);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_commands, std::vector<unsigned>{77});
}

TEST_F(DialogRunnerTest, ADialogOpenedFromADialogIsOwnedByItAndPlacedOverIt)
{
    CRecordingDlg outer(kSampleId);
    CRecordingDlg inner(kNestedId);
    CRect ownerRect;
    ModalScript script;
    script.Expect("見本", [&](QWidget* dialog) {
        // Moved before the inner dialog opens; the owner rectangle that dialog records must match
        // this frame afterwards.
        dialog->move(40, 30);
        EXPECT_EQ(inner.DoModal(), IDOK);
        const QRect frame = dialog->frameGeometry();
        // CRect holds right and bottom, so the frame's width and height are added to its left and
        // top.
        EXPECT_EQ(ownerRect,
            (CRect{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()}));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    script.Expect("入れ子", [&](QWidget* dialog) {
        EXPECT_EQ(dialog->parentWidget()->windowTitle(), QStringLiteral("見本"));
        ownerRect = inner.m_pDlgWnd->GetOwnerWindowRect();
        const CRect client = inner.m_pDlgWnd->GetClientRect();
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.Width(), dialog->width());
        // MoveWindow places the frame's top-left corner, here off screen to the left.
        inner.m_pDlgWnd->MoveWindow(-7, 15);
        EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(-7, 15));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Done());
}

TEST_F(DialogRunnerTest, MultiLineNoticeKeepsItsLinesUnwrapped)
{
    CRecordingDlg dlg(kNoticeId);
    // The notice has no sliders 11 and 12, so init does not set them.
    dlg.m_nTemplateSliders = false;
    dlg.m_onInit = [](CRecordingDlg& d) { d.m_pDlgWnd->SetDlgItemText(20, "一行目\r\n\r\n三行目"); };
    ModalScript script;
    script.Expect("お知らせ", [](QWidget* dialog) {
        auto* edit = qobject_cast<QPlainTextEdit*>(DialogControl(dialog, 20));
        ASSERT_NE(edit, nullptr);
        // Each CR LF pair comes out as a single line feed, and the empty middle line is kept.
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("一行目\n\n三行目"));
        EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_TRUE(edit->isReadOnly());
        // kVScroll gives a vertical scroll bar that always shows.
        EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Not a tab stop: the focus starts on OK.
        EXPECT_EQ(dialog->focusWidget(), DialogControl(dialog, IDOK));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(QtMessageService, ButtonsAndAnswersFollowTheFlags)
{
    struct Case {
        unsigned type;
        QMessageBox::StandardButton press; // NoButton: Esc
        int answer;
        QMessageBox::Icon icon;
    } cases[] = {
        {MB_OK, QMessageBox::Ok, IDOK, QMessageBox::NoIcon},
        {MB_OK | MB_ICONERROR, QMessageBox::NoButton, IDOK, QMessageBox::Critical},
        {MB_OKCANCEL | MB_ICONWARNING, QMessageBox::NoButton, IDCANCEL, QMessageBox::Warning},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Yes, IDYES, QMessageBox::Question},
        {MB_YESNOCANCEL, QMessageBox::No, IDNO, QMessageBox::NoIcon},
        {MB_YESNOCANCEL, QMessageBox::Cancel, IDCANCEL, QMessageBox::NoIcon},
        {MB_YESNO | MB_ICONINFORMATION, QMessageBox::No, IDNO, QMessageBox::Information},
    };
    // Each case presses a button, or Escape, on the box titled Gridwick and checks what MessageBox
    // answers for those flags: Escape answers IDOK when OK is the only button and IDCANCEL when
    // Cancel is offered.
    CQtMessageService service;
    for (const Case& c : cases) {
        ModalScript script;
        script.Expect("Gridwick", [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("本文"));
            EXPECT_EQ(box->icon(), c.icon);
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.press)->click();
        });
        EXPECT_EQ(service.MessageBox("本文", c.type), c.answer) << c.type;
    }
}

TEST(QtFileDialogService, SavingAppendsTheExtensionAndOpeningOffersTheFilter)
{
    // QTemporaryDir makes an empty folder that goes away with it at the end of the test.
    QTemporaryDir dir;
    CQtFileDialogService service;
    // Typed name and expected saved name: a name without an extension gets .gwk, and one with any
    // extension keeps it.
    struct Case {
        const char* typed;
        const char* saved;
    } cases[] = {{"board", "board.gwk"}, {"board.txt", "board.txt"}, {"life.gwk", "life.gwk"}};
    for (const Case& c : cases) {
        ModalScript script;
        script.Expect("名前を付けて保存", [&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Gridwick ﾌｧｲﾙ (*.gwk)")});
            // Types straight into Qt's file-name field, found by its object name.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
        });
        const std::optional<std::string> path
            = service.GetSaveFileName(dir.path().toStdString() + "/", "Gridwick ﾌｧｲﾙ (*.gwk)", "*.gwk");
        ASSERT_TRUE(path.has_value()) << c.typed;
        EXPECT_EQ(*path, dir.filePath(QString::fromUtf8(c.saved)).toStdString());
    }

    ModalScript script;
    script.Expect("開く", [](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters().value(0), QStringLiteral("Gridwick ﾌｧｲﾙ (*.gwk)"));
        // The dialog starts in the folder the core chose.
        EXPECT_EQ(dialog->directory().absolutePath(), QStringLiteral("/usr"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Escape in the open dialog answers no path.
    EXPECT_EQ(service.GetOpenFileName("/usr", "Gridwick ﾌｧｲﾙ (*.gwk)", "*.gwk"), std::nullopt);
}

namespace {

// Writes the bytes unchanged in binary mode; the temporary stream closes at the end of the
// statement.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads the whole file; a path that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Null when the dialog has no child line edit named fileNameEdit.
QLineEdit* NameEdit(QWidget* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Return in the name field: the user accepts what it holds.
void AcceptName(QWidget* dialog)
{
    QTest::keyClick(NameEdit(dialog), Qt::Key_Return);
}

// Answers Qt's question whether to replace name with Yes.
ModalScript::Action ReplaceYes(std::string name)
{
    // name is captured by copy because the action runs later, when Qt's question box appears; the
    // box must name the file as PathToQt shows it.
    return [name](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(PathToQt(name))) << FromQt(box->text());
        box->button(QMessageBox::Yes)->click();
    };
}

} // namespace

// Whatever the proposed name holds, accepting it as proposed answers exactly that file, and
// never another one that its quotes seem to name; one that exists is replaced only after asking.
TEST(QtFileDialogService, TheProposedNameAcceptedAnswersExactlyThatFile)
{
    // precious.gwk and b.gwk are the files the quoted names could seem to name; both hold "other"
    // and must keep it.
    const CTempDir dir{"gw_savename"};
    WriteFile(dir / "precious.gwk", "other");
    WriteFile(dir / "b.gwk", "other");
    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"my \"precious\".gwk", true}, {"my \"precious\".gwk", false}, {"\"precious\"", false},
        {"\"a\" \"b\".gwk", false}, {" spaced  name .gwk", false}, {"-dash.gwk", false},
        {"new\nline.gwk", false}, {"caf\xe9.gwk", true}, // a Latin-1 byte: no UTF-8
    };
    CQtFileDialogService service;
    for (const auto& c : cases) {
        // The proposed path is the folder joined with the name as it stands, with quotes, spaces,
        // newline or raw byte included.
        const std::string path = dir / c.name;
        // Removed first because two cases share a name and only the first should find the file
        // there.
        std::filesystem::remove(path);
        if (c.exists)
            WriteFile(path, "mine");
        ModalScript script;
        script.Expect("名前を付けて保存", AcceptName);
        // An existing file brings a second dialog under the same title: the question whether to
        // replace it.
        if (c.exists)
            script.Expect("名前を付けて保存", ReplaceYes(c.name));
        // Accepting the proposal unchanged must answer the very path proposed.
        EXPECT_EQ(service.GetSaveFileName(path, "Gridwick ﾌｧｲﾙ (*.gwk)", "*.gwk"), path) << c.name;
        EXPECT_TRUE(script.Done()) << c.name;
    }
    // precious.gwk still holds what it held before the cases.
    EXPECT_EQ(ReadFile(dir / "precious.gwk"), "other");
}

// A name typed with double quotes is one name in the folder shown, with the extension added when
// it has none, even where its parts name a file or a folder there.
TEST(QtFileDialogService, ATypedNameWithQuotesIsOneName)
{
    const CTempDir dir{"gw_savename"};
    WriteFile(dir / "precious.gwk", "other");
    // A folder named b, so that a "b" c also holds a folder's name.
    std::filesystem::create_directory(dir / "b");
    const struct {
        const char* typed;
        const char* answer;
    } cases[] = {
        {"my \"precious\".gwk", "my \"precious\".gwk"},
        {"\"precious\"", "\"precious\".gwk"},
        {"a \"b\" c", "a \"b\" c.gwk"},
        {"x\"\"", "x\"\".gwk"},
    };
    CQtFileDialogService service;
    for (const auto& c : cases) {
        ModalScript script;
        script.Expect("名前を付けて保存", [&](QWidget* w) {
            // The Save button's label is read before typing, because the same label must still
            // show afterwards.
            auto* save = w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
            const QString saveLabel = save->text();
            NameEdit(w)->setText(QString::fromUtf8(c.typed));
            // Saves: not refused, and no folder to open instead.
            EXPECT_TRUE(save->isEnabled()) << c.typed;
            EXPECT_EQ(save->text(), saveLabel) << c.typed;
            AcceptName(w);
        });
        // The answer lies in the folder of the proposed board.gwk, with .gwk added to a name that
        // has none, such as "precious".
        EXPECT_EQ(
            service.GetSaveFileName(dir / "board.gwk", "Gridwick ﾌｧｲﾙ (*.gwk)", "*.gwk"), dir / c.answer)
            << c.typed;
        EXPECT_TRUE(script.Done()) << c.typed;
    }
}

// A file whose name is not valid UTF-8 shows with U+FFFD; chosen as shown, it answers its own
// bytes, in the open dialog and in the save dialog (which asks before replacing it).
TEST(QtFileDialogService, ANameThatIsNotUtf8KeepsItsBytes)
{
    const CTempDir dir{"gw_latin1"};
    const std::string latin1 = dir / "caf\xe9.gwk";
    WriteFile(latin1, "board");
    const QString shown = PathToQt("caf\xe9.gwk");
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    CQtFileDialogService service;
    {
        ModalScript script;
        script.Expect("開く", [&](QWidget* w) {
            // The user accepts the name exactly as shown, replacement character and all, and the
            // service must map it back to the file's bytes.
            NameEdit(w)->setText(shown);
            AcceptName(w);
        });
        EXPECT_EQ(service.GetOpenFileName(dir.Str(), "Gridwick ﾌｧｲﾙ (*.gwk)", "*.gwk"), latin1);
    }
    {
        ModalScript script;
        script.Expect("名前を付けて保存", [&](QWidget* w) {
            NameEdit(w)->setText(shown);
            AcceptName(w);
        });
        // The file exists, so saving under its name asks first.
        script.Expect("名前を付けて保存", ReplaceYes("caf\xe9.gwk"));
        EXPECT_EQ(service.GetSaveFileName(dir / "other.gwk", "Gridwick ﾌｧｲﾙ (*.gwk)", "*.gwk"), latin1);
    }
}

// Paths from Qt: a part that shows U+FFFD is the one entry of its folder that shows so; with
// none or two such entries it stays as shown.
TEST(QtText, PathsFromQtFindTheEntryThatShowsAsTheyDo)
{
    // The folder and a file in it both have names that are not UTF-8, and two files whose names
    // differ only in one such byte show alike.
    const CTempDir dir{"gw_qtpath"};
    std::filesystem::create_directories(dir / "f\xf6lder");
    WriteFile(dir / "f\xf6lder/caf\xe9.gwk", "");
    WriteFile(dir / "two\xe8", "");
    WriteFile(dir / "two\xe9", "");
    const struct {
        std::string path;
        std::string answer;
    } cases[] = {
        {dir / "f\xf6lder/caf\xe9.gwk", dir / "f\xf6lder/caf\xe9.gwk"},
        {dir / "f\xf6lder/new\xe9.gwk", dir / "f\xf6lder/new\xef\xbf\xbd.gwk"},
        {dir / "two\xe8", dir / "two\xef\xbf\xbd"},
        {dir / "日本語.gwk", dir / "日本語.gwk"},
    };
    // Each path goes to Qt and back: the existing file resolves to its bytes in both folder and
    // file name, the missing new file and the two lookalikes keep U+FFFD as UTF-8 bytes, and a
    // UTF-8 name passes through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(PathFromQt(PathToQt(c.path)), c.answer) << c.path;
    // Plain text, here full- and half-width Japanese, goes through ToQt and FromQt unchanged.
    EXPECT_EQ(FromQt(ToQt("盤面ｻｲｽﾞ")), "盤面ｻｲｽﾞ");
}

// QApplication rather than QGuiApplication, since the dialogs build widgets.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The program on Qt: start-up, the board-size dialog, the main window's title, menus, keys,
// tool bar, status bar, recent files, drops, closing, and the display settings dialog.
#include "app/qt/CQtMainWindow.h"
#include "app/qt/ShortenPathForMenu.h"
#include "board/CBoardSizeDlg.h"
#include "board/CGridwickDoc.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/qt/CQtDialogWindow.h"
#include "platform/qt/CViewWidget.h"
#include "platform/qt/QtText.h"
#include "res/Resource.h"
#include "res/Resources.h"
#include "tests/qt/GridwickHarness.h"
#include "tests/qt/ModalScript.h"
#include "tests/support/Gzip.h"
#include "tests/support/Xdotool.h"
#include "view/CGridwickView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>

namespace {

// The caption of the board-size dialog; ModalScript matches each expected dialog by its title, so
// every script that answers or cancels that dialog keys on this text.
const char kBoardSizeTitle[] = "盤面ｻｲｽﾞの入力";

// Fetches the control with the given resource id through DialogControl and narrows it with
// qobject_cast, which gives null when that control is not a QPushButton; callers dereference the
// result at once, so they pass only ids of buttons.
QPushButton* Button(QWidget* dialog, int id)
{
    return qobject_cast<QPushButton*>(DialogControl(dialog, id));
}

// Same lookup as Button, narrowed to QLineEdit; used for the two board-size boxes, whose texts the
// actions overwrite and read back.
QLineEdit* Edit(QWidget* dialog, int id)
{
    return qobject_cast<QLineEdit*>(DialogControl(dialog, id));
}

// Types the board size and confirms it.
ModalScript::Action AnswerBoardSize(const char* width, const char* height)
{
    // The action captures the two pointers, not copies of the texts, so it may only be given
    // strings that outlive the script; every caller passes literals. Both boxes are filled before
    // OK is clicked, so the check on OK sees the pair together: "9", "9" is refused and "10",
    // "2000" accepted in the range test.
    return [width, height](QWidget* dialog) {
        Edit(dialog, IDC_BOARD_WIDTH)->setText(QString::fromUtf8(width));
        Edit(dialog, IDC_BOARD_HEIGHT)->setText(QString::fromUtf8(height));
        QTest::mouseClick(Button(dialog, IDOK), Qt::LeftButton);
    };
}

// Reads a control's text the way program code does, through the framework window's GetDlgItemText,
// then converts it with ToQt, so expectations see what the dialog class reports rather than a
// widget property.
QString DialogText(QWidget* dialog, int id)
{
    return ToQt(dynamic_cast<CQtDialogWindow*>(dialog)->GetDlgItemText(id));
}

void PressEscape(QWidget* dialog)
{
    // Sends Escape to the dialog itself; as a ModalScript action it cancels whatever modal dialog
    // it is given, e.g. the board-size dialog then returns IDCANCEL.
    QTest::keyClick(dialog, Qt::Key_Escape);
}

bool AnyMainWindowShown()
{
    // Walks all top-level widgets and answers true only when one of them is a visible
    // CQtMainWindow; a hidden or not yet created main window counts as none, which is what the
    // start-up test needs while the board-size dialog is open.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<CQtMainWindow*>(w) != nullptr && w->isVisible())
            return true;
    }
    return false;
}

// Records every text that Qt looks up and no catalogue answers. Installed before the program's
// catalogues, it is asked only after all of them came back empty.
class CUntranslatedTexts : public QTranslator {
public:
    // Installed in its constructor; Qt asks installed translators from the most recently installed
    // back, and StartedProgram declares this member before m_gw, so any catalogue the harness
    // installs later is asked before this one.
    CUntranslatedTexts() { QCoreApplication::installTranslator(this); }
    // From now on: installing this translator asks for Qt's layout direction at once, before
    // any catalogue is there to answer.
    void Arm() { m_bArmed = true; }
    // Removed when destroyed; as the first member of StartedProgram it is destroyed last, after
    // the harness and its window.
    ~CUntranslatedTexts() override { QCoreApplication::removeTranslator(this); }
    // A plain QTranslator with nothing loaded reports itself empty; this one always answers false,
    // whatever it has recorded.
    bool isEmpty() const override { return false; }
    // Qt calls this for each lookup that reaches it; the text is stored as "context: source" and
    // nothing is translated, so the caller keeps its source text.
    QString translate(
        const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        // Reading a shortcut such as "Alt+Left" looks up key names one after another until one
        // matches; none of them is shown.
        if (m_bArmed && std::strcmp(context, "QShortcut") != 0)
            m_texts.insert(std::string(context) + ": " + source);
        // A null QString means no translation from here, so Qt shows the source text unchanged;
        // this translator never alters what is displayed.
        return {};
    }
    // Stays false until Arm, so the lookups made while the constructor installs the translator are
    // not recorded.
    bool m_bArmed = false;
    // Mutable because translate is const; the std::set keeps each context and source pair once and
    // in sorted order, so QtsOwnDialogsLeaveNoTextUntranslated can print them one per line and
    // compare the whole list with "".
    mutable std::set<std::string> m_texts;
};

// A program started on a new 100 x 100 board (the board-size dialog cancelled), its window
// shown and active.
class StartedProgram : public ::testing::Test {
protected:
    // The script must be set up before Start because the board-size dialog runs modally inside
    // Start; Escape cancels it and the program falls back to the 100 x 100 board the titles below
    // expect.
    void Start()
    {
        ModalScript script;
        script.Expect(kBoardSizeTitle, PressEscape);
        ASSERT_TRUE(m_gw.Start());
        // Done confirms the one expected dialog came and was answered; without it a start that
        // skipped the dialog would go unnoticed.
        ASSERT_TRUE(script.Done());
        m_window = m_gw.Window();
        ASSERT_NE(m_window, nullptr);
        // The window is activated and awaited before the focus goes to the view widget, so the key
        // clicks of the tests (F5 to F7) reach the view's window rather than another one.
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
        m_window->ViewWidget()->setFocus();
    }
    void SetUp() override
    {
        // SetUp runs before the test body, so the translator is armed after both members are built
        // and before Start, and the stored interval is written before Start reads it; tests that
        // need other stored settings also write them before calling Start. A value of 10000 shows
        // as "10.0" in the settings dialog.
        m_untranslated.Arm();
        // A long interval: no tick comes between the steps of a test.
        m_gw.SetStoredSetting("AutoUpdateTime", 10000);
    }

    // Lists the first menu of the menu bar, the File menu, one entry per line: "-" for a
    // separator, otherwise the action text with its tab and shortcut, plus " (grey)" when the
    // action is disabled; e.g. the empty recent list reads "最近使ったﾌｧｲﾙ (grey)".
    std::string FileMenuTexts() const
    {
        std::string texts;
        for (QAction* action : m_window->menuBar()->actions().constFirst()->menu()->actions())
            texts += (action->isSeparator() ? std::string("-") : action->text().toStdString())
                + (action->isEnabled() ? "" : " (grey)") + "\n";
        return texts;
    }

    // Declared first, so it is constructed before m_gw and destroyed after it; see its constructor
    // for why the order matters.
    CUntranslatedTexts m_untranslated;
    GridwickHarness m_gw;
    // Null until Start has run; every test that uses it calls Start first.
    CQtMainWindow* m_window = nullptr;
};

} // namespace

// The layout is checked in template units converted through the dialog font's base units, so the
// expected rectangles hold at any font size; e.g. the OK button is 50 x 14 units at (37, 70).
TEST(BoardSizeDialog, IsBuiltFromItsTemplateAndCancelsWithEscape)
{
    GridwickHarness gw;
    CBoardSizeDlg dlg;
    dlg.m_nBoardWidth = 100;
    dlg.m_nBoardHeight = 100;
    ModalScript script;
    script.Expect(kBoardSizeTitle, [](QWidget* dialog) {
        auto* window = dynamic_cast<CQtDialogWindow*>(dialog);
        ASSERT_NE(window, nullptr);
        const DialogTemplate* tmpl = FindDialogTemplate(IDD_BOARD_SIZE);
        // Base units come from the window's own font, the same input the dialog places its
        // controls with, so x() and y() turn template units into the pixels each control should
        // have.
        const QSize base = CQtDialogWindow::BaseUnits(window->font());
        auto x = [&](int units) { return CQtDialogWindow::UnitsToPixelsX(units, base); };
        auto y = [&](int units) { return CQtDialogWindow::UnitsToPixelsY(units, base); };
        EXPECT_EQ(window->size(), QSize(x(123), y(91)));
        // One widget per template control; UnitLabelIndex's callers rely on the same one-to-one
        // order when they index Controls() with a template index.
        ASSERT_EQ(window->Controls().size(), tmpl->controls.size());
        EXPECT_EQ(DialogControl(dialog, IDC_BOARD_WIDTH)->geometry(), QRect(x(64), y(19), x(32), y(14)));
        EXPECT_EQ(DialogControl(dialog, IDC_BOARD_HEIGHT)->geometry(), QRect(x(64), y(41), x(32), y(14)));
        EXPECT_EQ(DialogControl(dialog, IDOK)->geometry(), QRect(x(37), y(70), x(50), y(14)));
        // OK is the default button, so Return in the dialog confirms it.
        EXPECT_TRUE(Button(dialog, IDOK)->isDefault());
        // The width box has the focus with its text selected; Tab goes to height, then OK.
        QLineEdit* width = Edit(dialog, IDC_BOARD_WIDTH);
        EXPECT_EQ(dialog->focusWidget(), width);
        // The width box opens with its whole text selected, "100" from m_nBoardWidth, so typing
        // replaces it.
        EXPECT_EQ(width->selectedText(), QStringLiteral("100"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(dialog->focusWidget(), DialogControl(dialog, IDC_BOARD_HEIGHT));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(dialog->focusWidget(), DialogControl(dialog, IDOK));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(dialog->focusWidget(), width);
        // Escape cancels, which makes DoModal return IDCANCEL; this lambda runs inside DoModal's
        // own loop.
        PressEscape(dialog);
    });
    // The script's lambda runs inside this call, so its assertions finish before DoModal returns.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Done());
}

// Both boxes get 9, below the 10 named in the message; the program reports it once, and the third
// expectation runs when the board-size dialog is active again after the message box.
TEST(BoardSizeDialog, AnOutOfRangeHeightIsReportedAndKeepsTheDialogOpenOnThatBox)
{
    GridwickHarness gw;
    CBoardSizeDlg dlg;
    bool stillOpen = false;
    QString selected;
    QWidget* focused = nullptr;
    QWidget* heightBox = nullptr;
    ModalScript script;
    script.Expect(kBoardSizeTitle, AnswerBoardSize("9", "9"));
    // The message box carries the program's title; Return accepts its only answer and hands
    // control back to the board-size dialog.
    script.Expect("Gridwick", [](QWidget* box) {
        EXPECT_EQ(qobject_cast<QMessageBox*>(box)->text(),
            QStringLiteral("10 から 2000 までの整数を入力してください。"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Runs on the second activation of the same dialog: the state is captured first, then the two
    // bounds of the message, 10 and 2000, are typed and accepted.
    script.Expect(kBoardSizeTitle, [&](QWidget* dialog) {
        stillOpen = dialog->isVisible();
        heightBox = DialogControl(dialog, IDC_BOARD_HEIGHT);
        focused = dialog->focusWidget();
        selected = Edit(dialog, IDC_BOARD_HEIGHT)->selectedText();
        AnswerBoardSize("10", "2000")(dialog);
    });
    // IDOK comes only after the second answer; the refused first answer must leave the dialog open
    // rather than end DoModal.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(focused, heightBox);
    EXPECT_EQ(selected, QStringLiteral("9"));
    EXPECT_EQ(dlg.m_nBoardWidth, 10);
    // The members hold the accepted 10 and 2000, not the refused 9s.
    EXPECT_EQ(dlg.m_nBoardHeight, 2000);
}

// Without a file argument the board-size dialog runs before any main window is visible; 20 by 30
// typed into it becomes the board in the title.
TEST(StartUp, WithoutAnArgumentTheBoardSizeComesBeforeTheWindow)
{
    GridwickHarness gw;
    bool shownDuringDialog = true;
    ModalScript script;
    script.Expect(kBoardSizeTitle, [&](QWidget* dialog) {
        // Captured inside the dialog, the moment the main window must not yet be shown.
        shownDuringDialog = AnyMainWindowShown();
        AnswerBoardSize("20", "30")(dialog);
    });
    ASSERT_TRUE(gw.Start());
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(shownDuringDialog);
    ASSERT_NE(gw.Window(), nullptr);
    EXPECT_TRUE(gw.Window()->isVisible());
    // The frame title reads name, program, board width and height, and generation; "無題" is the
    // untitled name of a new board.
    EXPECT_EQ(gw.Title(), "無題 - Gridwick / 盤面[ 20, 30 ] / 世代[ 0 ]");
    // The native window's title must carry the same text as the frame's title.
    EXPECT_EQ(gw.Window()->windowHandle()->title(), ToQt(gw.Title()));
}

// Qt's widget titles treat "[*]" as the place of the modified mark; a file called "a[*]b.gwk" must
// still show its name literally, in the frame's title and in the native window's title.
TEST(StartUp, AFileArgumentOpensItAndItsNameIsTheTitleEvenWithBrackets)
{
    QTemporaryDir dir;
    // A 0-byte file opens as a document without a board, without any question.
    const QString path = dir.filePath(QStringLiteral("a[*]b.gwk"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    GridwickHarness gw;
    // A file argument opens it directly; no board-size dialog is scripted, so none may appear.
    ASSERT_TRUE(gw.Start({path.toStdString()}));
    ASSERT_NE(gw.Window(), nullptr);
    EXPECT_TRUE(gw.Window()->isVisible());
    // The empty file gives a 0 by 0 board at generation 0.
    const std::string expected = "a[*]b.gwk - Gridwick / 盤面[ 0, 0 ] / 世代[ 0 ]";
    EXPECT_EQ(gw.Title(), expected);
    EXPECT_EQ(gw.Window()->windowHandle()->title(), ToQt(expected));
}

// Each title change follows a visible event: a click on a cell adds " *", a step raises the
// generation to 1, and the auto-update command appends "自動更新中".
TEST_F(StartedProgram, TitleFollowsEditsAndSteps)
{
    Start();
    EXPECT_EQ(m_gw.Title(), "無題 - Gridwick / 盤面[ 100, 100 ] / 世代[ 0 ]");
    QWidget* viewport = m_window->ViewWidget()->viewport();
    // The click at the viewport's centre toggles a cell there, which makes the document modified.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
    EXPECT_EQ(m_gw.Title(), "無題 * - Gridwick / 盤面[ 100, 100 ] / 世代[ 0 ]");
    m_window->Action(ID_RUN_STEP)->trigger();
    EXPECT_EQ(m_gw.Title(), "無題 * - Gridwick / 盤面[ 100, 100 ] / 世代[ 1 ]");
    // The 10000 ms interval from SetUp means no tick comes before the title is read, so the
    // generation is still 1.
    m_window->Action(ID_RUN_AUTO_START)->trigger();
    EXPECT_EQ(m_gw.Title(), "無題 * - Gridwick / 盤面[ 100, 100 ] / 世代[ 1 ] / 自動更新中");
    // The native title follows a command at once, not only after a throttled interval.
    EXPECT_EQ(m_window->windowHandle()->title(), ToQt(m_gw.Title()));
}

// Ticks every 10 ms: the window gets a tick's title at most every kTickTitleMs while the frame's
// own title follows every generation; the last tick's title arrives when the ticks stop, and a
// command's title at once.
TEST_F(StartedProgram, FastTicksReachTheWindowTitleAtMostOnceAnInterval)
{
    Start();
    CGridwickView* view = m_gw.View();
    CGridwickDoc* doc = m_gw.Doc();
    // Set on the view after Start, overriding the 10000 from SetUp, so ticks come every 10 ms.
    view->m_nAutoUpdateTime = 10;
    QWindow* window = m_window->windowHandle();
    int titles = 0;
    // Counts every change of the native window's title from here on; the connection is dropped
    // before the count is checked, so the stop command's title below is not added.
    const QMetaObject::Connection counting
        = QObject::connect(window, &QWindow::windowTitleChanged, [&titles] { ++titles; });
    QElapsedTimer clock;
    clock.start();
    m_window->Action(ID_RUN_AUTO_START)->trigger();
    EXPECT_EQ(window->title(), ToQt(m_gw.Title()));
    // At least 30 generations, with a 20 second limit for slow machines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->m_nGeneration >= 30; }, 20000));
    // The ticks stop without a title of their own.
    view->StopAutoUpdate(false);
    // The run's length, taken right after the ticks stop, is the base of the bound on the number
    // of titles.
    const qint64 elapsed = clock.elapsed();
    const int generation = doc->m_nGeneration;
    // The frame's own title already names the last generation, even while the native title lags.
    EXPECT_NE(m_gw.Title().find("世代[ " + std::to_string(generation) + " ]"), std::string::npos);
    // The pending title reaches the native window within 5 seconds of the ticks stopping.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->title() == ToQt(m_gw.Title()); }, 5000));
    // The bound is elapsed / kTickTitleMs + 3 for the start command, the partly used last interval
    // and the final title; e.g. if kTickTitleMs were 100 and 450 ms passed, 4 + 3 = 7 title
    // changes would be allowed.
    QObject::disconnect(counting);
    // The start command's title, one a tick for each interval begun, and the last one.
    EXPECT_LE(titles, elapsed / CQtMainWindow::kTickTitleMs + 3) << generation << " generations";

    // The stop command's title, without "自動更新中", is in the native window at once, with no wait.
    m_window->Action(ID_RUN_AUTO_STOP)->trigger();
    EXPECT_EQ(m_gw.Title().find("自動更新中"), std::string::npos);
    EXPECT_EQ(window->title(), ToQt(m_gw.Title()));
}

TEST_F(StartedProgram, RunKeysWorkOnlyWhileTheirCommandIsEnabled)
{
    Start();
    CGridwickView* view = m_gw.View();
    CGridwickDoc* doc = m_gw.Doc();
    QWidget* target = m_window->ViewWidget();
    struct State {
        bool step, start, stop;
    };
    // Snapshots the enabled state of the three run commands, which the keys must follow.
    auto enabled = [&] {
        return State{m_window->Action(ID_RUN_STEP)->isEnabled(),
            m_window->Action(ID_RUN_AUTO_START)->isEnabled(),
            m_window->Action(ID_RUN_AUTO_STOP)->isEnabled()};
    };

    // Stopped: F5 steps, F7 is refused.
    State s = enabled();
    // Stopped: step and start enabled, stop disabled.
    EXPECT_TRUE(s.step && s.start && !s.stop);
    // F5 steps once; the long interval from SetUp keeps ticks from adding generations, so 1 is
    // exact.
    QTest::keyClick(target, Qt::Key_F5);
    EXPECT_EQ(doc->m_nGeneration, 1);
    QTest::keyClick(target, Qt::Key_F7);
    EXPECT_FALSE(view->m_bAutoUpdating);

    // F6 starts; now F5 and F6 are refused and F7 stops.
    QTest::keyClick(target, Qt::Key_F6);
    // F6 started auto-update, and the three commands swap their states.
    EXPECT_TRUE(view->m_bAutoUpdating);
    s = enabled();
    EXPECT_TRUE(!s.step && !s.start && s.stop);
    QTest::keyClick(target, Qt::Key_F5);
    // F5 is refused while running: still generation 1, and no tick has come within the 10000 ms
    // interval.
    EXPECT_EQ(doc->m_nGeneration, 1);
    QTest::keyClick(target, Qt::Key_F7);
    EXPECT_FALSE(view->m_bAutoUpdating);
    s = enabled();
    // After F7 the states are back to the stopped ones.
    EXPECT_TRUE(s.step && s.start && !s.stop);
}

TEST_F(StartedProgram, MenusCarryTheResourceTextsKeysAndStates)
{
    Start();
    QStringList titles;
    for (QAction* popup : m_window->menuBar()->actions())
        titles.append(popup->text());
    // Four popups in resource order, the half-width kana and "&" mnemonics kept as written.
    EXPECT_EQ(titles, (QStringList{"ﾌｧｲﾙ(&F)", "表示(&V)", "実行(&G)", "ﾍﾙﾌﾟ(&H)"}));
    // The recent-file entry is a disabled placeholder while the list is empty.
    EXPECT_EQ(FileMenuTexts(),
        "新規作成(&N)\tCtrl+N\n"
        "開く(&O)...\tCtrl+O\n"
        "上書き保存(&S)\tCtrl+S\n"
        "名前を付けて保存(&A)...\n"
        "-\n"
        "印刷(&P)...\tCtrl+P\n"
        "印刷ﾌﾟﾚﾋﾞｭｰ(&V)\n"
        "ﾌﾟﾘﾝﾀの設定(&R)...\n"
        "-\n"
        "最近使ったﾌｧｲﾙ (grey)\n"
        "-\n"
        "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)\n");
    // Each command with a key has exactly that one shortcut, no second one.
    const std::pair<unsigned, QKeySequence> keys[] = {
        {ID_FILE_NEW, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {ID_FILE_OPEN, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {ID_FILE_SAVE, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {ID_FILE_PRINT, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {ID_RUN_STEP, QKeySequence(Qt::Key_F5)},
        {ID_RUN_AUTO_START, QKeySequence(Qt::Key_F6)},
        {ID_RUN_AUTO_STOP, QKeySequence(Qt::Key_F7)},
    };
    for (const auto& [id, key] : keys)
        EXPECT_EQ(m_window->Action(id)->shortcuts(), QList<QKeySequence>{key}) << id;
    // The other File commands carry no shortcut at all.
    for (unsigned id : {ID_FILE_SAVE_AS, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_APP_EXIT})
        EXPECT_TRUE(m_window->Action(id)->shortcuts().isEmpty()) << id;
}

TEST_F(StartedProgram, ViewMenuShowsHidesAndChecksTheBars)
{
    Start();
    // ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR are each triggered twice: hidden and unchecked, then
    // shown and checked again; the static_cast gives the conditional one pointer type for the two
    // bars.
    for (unsigned id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        QWidget* bar
            = id == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(m_window->ToolBar()) : m_window->statusBar();
        QAction* entry = m_window->Action(id);
        EXPECT_TRUE(entry->isChecked()) << id;
        entry->trigger();
        EXPECT_FALSE(bar->isVisible()) << id;
        EXPECT_FALSE(entry->isChecked()) << id;
        entry->trigger();
        EXPECT_TRUE(bar->isVisible()) << id;
        EXPECT_TRUE(entry->isChecked()) << id;
    }
}

TEST_F(StartedProgram, ToolBarHasTheEightButtonsWithTipsAndPromptsInTheStatusBar)
{
    Start();
    std::vector<unsigned> buttons;
    // Each tool bar action holds its command id in data(); separators are recorded as 0, so the
    // expected list shows where the groups split.
    for (QAction* action : m_window->ToolBar()->actions())
        buttons.push_back(action->isSeparator() ? 0 : action->data().toUInt());
    const std::vector<unsigned> expected = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_RUN_STEP,
        ID_RUN_AUTO_START, ID_RUN_AUTO_STOP, 0, ID_FILE_PRINT, 0, ID_APP_ABOUT};
    // Eleven entries: eight buttons and three separators.
    EXPECT_EQ(buttons, expected);
    // The 16 x 15 size is the 1x picture size the scaling test below enlarges.
    EXPECT_EQ(m_window->ToolBar()->iconSize(), QSize(16, 15));
    QAction* step = m_window->Action(ID_RUN_STEP);
    EXPECT_EQ(step->toolTip(), QStringLiteral("1世代進める"));
    EXPECT_FALSE(step->icon().isNull());

    // With nothing hovered, the message pane shows the idle prompt.
    EXPECT_EQ(m_window->MessagePaneText(), QStringLiteral("ﾚﾃﾞｨ"));
    // No lock is reported on this platform: the indicators stay blank.
    EXPECT_EQ(m_window->IndicatorTexts(), (QStringList{"", "", "", ""}));
    // Hovering the step button shows its longer prompt in the status bar; the wait is needed
    // because the prompt arrives through events after the move.
    QWidget* button = m_window->ToolBar()->widgetForAction(step);
    QTest::mouseMove(button);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_window->MessagePaneText() == QStringLiteral("世代を1世代進める"); }, 2000))
        << m_window->MessagePaneText().toStdString();
    // Moving off the button to the view brings the idle prompt back.
    QTest::mouseMove(m_window->ViewWidget());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->MessagePaneText() == QStringLiteral("ﾚﾃﾞｨ"); }, 2000))
        << m_window->MessagePaneText().toStdString();
}

// On a screen of a whole scale each button's picture is its 1x picture enlarged pixel for pixel:
// every pixel of the 1x picture a square of that many pixels, not a smoothed blend.
TEST_F(StartedProgram, ToolBarPicturesAtWholeScalesAreNearestNeighbourEnlargements)
{
    Start();
    const QSize size = m_window->ToolBar()->iconSize();
    for (QAction* action : m_window->ToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        // The 1x picture in one fixed pixel format, so its values compare directly with the
        // enlarged ones.
        const QImage one = action->icon().pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(one.size(), size);
        for (int scale : {2, 3}) {
            const QImage big
                = action->icon().pixmap(size, scale).toImage().convertToFormat(QImage::Format_ARGB32);
            // At scale 2 and 3 the pixmap must be exactly size times scale.
            ASSERT_EQ(big.size(), size * scale) << action->toolTip().toStdString() << " at " << scale;
            int differing = 0;
            // Each enlarged pixel maps back by integer division; e.g. at scale 3, pixel (7, 4)
            // must equal 1x pixel (2, 1), so any smoothing shows as a difference.
            for (int y = 0; y < big.height(); ++y)
                for (int x = 0; x < big.width(); ++x)
                    differing += big.pixel(x, y) != one.pixel(x / scale, y / scale) ? 1 : 0;
            EXPECT_EQ(differing, 0) << action->toolTip().toStdString() << " at " << scale;
        }
    }
}

// On Wayland (run_on_weston.sh, xdotool's pointer): the tool bar dragged by its handle to each
// edge of the window in turn stays docked all the way, a part of the main window, and lands on
// the edge the pointer came near; it stays there when the button is let go, and the next click
// goes where it is aimed.
TEST_F(StartedProgram, ToolBarDraggedOnWaylandMovesBetweenEdgesWithoutFloating)
{
    // Runs only under a Wayland platform plugin; elsewhere it is skipped.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "needs a compositor with xdotool's pointer (run_on_weston.sh)";
    Start();
    // Full screen, the window's corner is the output's, and its pixels the X screen's.
    m_window->showFullScreen();
    // Waits until the window fills the screen, then a little longer for the compositor to settle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->size() == m_window->screen()->size(); }, 10000));
    QTest::qWait(300);
    // xdotool works in device pixels while Qt positions are logical, so each point is multiplied
    // by the device pixel ratio and rounded; e.g. (10.5, 20) at ratio 2 becomes 21,40.
    const double ratio = m_window->devicePixelRatio();
    // With a point the command is prefixed by a mousemove there; the default (-1, -1) leaves the
    // pointer where it is, as for the final mouseup.
    auto xdotool = [ratio](QStringList args, QPointF at = QPointF(-1, -1)) {
        if (at.x() >= 0)
            args = QStringList{QStringLiteral("mousemove"), QString::number(qRound(at.x() * ratio)),
                       QString::number(qRound(at.y() * ratio))}
                + args;
        const XdotoolRun run = Xdotool(args);
        EXPECT_TRUE(run.ok) << run.error.toStdString();
    };
    QToolBar* bar = m_window->ToolBar();
    // The bar starts docked at the top.
    ASSERT_EQ(m_window->toolBarArea(bar), Qt::TopToolBarArea);
    // The handle: the grip at the bar's start.
    QPointF at = bar->mapTo(m_window, QPointF(4, bar->height() / 2.0));
    // The button goes down on the grip and stays down through all four stops.
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}, at);
    const int middleY = m_window->height() / 2;
    const int middleX = m_window->width() / 2;
    struct Stop {
        QPointF to;
        Qt::ToolBarArea area;
    };
    // Each stop lies 6 pixels inside an edge: left and right at mid-height, bottom just above the
    // status bar, top just below the menu bar; the last stop brings the bar back to the top.
    const Stop stops[] = {
        {QPointF(6, middleY), Qt::LeftToolBarArea},
        {QPointF(middleX, m_window->statusBar()->geometry().top() - 6), Qt::BottomToolBarArea},
        {QPointF(m_window->width() - 6, middleY), Qt::RightToolBarArea},
        {QPointF(middleX, m_window->menuBar()->geometry().bottom() + 6), Qt::TopToolBarArea},
    };
    for (const Stop& stop : stops) {
        // In steps, as a hand moves it, through the board in the middle.
        const QPointF from = at;
        // Six moves per stop, each a sixth further; e.g. step 3 lies halfway between the last stop
        // and the next.
        for (int step = 1; step <= 6; ++step) {
            at = from + (stop.to - from) * step / 6.0;
            xdotool({}, at);
            QTest::qWait(50);
            // The bar must never become a window of its own, and only one top-level window, the
            // main one, may be visible during the drag.
            EXPECT_FALSE(bar->isWindow()) << "a window of its own on the way to " << stop.area;
            int shown = 0;
            for (QWindow* window : QGuiApplication::topLevelWindows())
                shown += window->isVisible() ? 1 : 0;
            EXPECT_EQ(shown, 1) << "on the way to " << stop.area;
        }
        // After the moves the bar must be docked on that stop's area.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->toolBarArea(bar) == stop.area; }, 3000))
            << "the bar is at " << m_window->toolBarArea(bar) << ", not " << stop.area;
    }
    // Releasing the button ends the drag with the bar at the top, where the last stop put it.
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(300);
    EXPECT_EQ(m_window->toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_FALSE(bar->isWindow());
    // A click on the board after the drag toggles a cell there.
    CGridwickDoc* doc = m_gw.Doc();
    // Counts live cells over the whole board, width times height; the new board starts with none.
    const auto alive = [doc] {
        return std::count_if(doc->m_pCells, doc->m_pCells + doc->m_nWidth * doc->m_nHeight,
            [](unsigned char cell) { return cell != 0; });
    };
    ASSERT_EQ(alive(), 0);
    const QWidget* viewport = m_window->ViewWidget()->viewport();
    // The click goes to a third of the viewport's width and height, mapped to window coordinates,
    // which are the screen's in full screen.
    xdotool({QStringLiteral("click"), QStringLiteral("1")},
        viewport->mapTo(m_window, QPointF(viewport->width() / 3.0, viewport->height() / 3.0)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive() == 1; }, 3000));
}

TEST_F(StartedProgram, AboutBoxOpensFromItsCommand)
{
    Start();
    QStringList texts;
    bool hasIcon = false;
    ModalScript script;
    // Labels with a pixmap count as the icon, the others give their texts; Return closes the box.
    script.Expect("Gridwickのﾊﾞｰｼﾞｮﾝ情報", [&](QWidget* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->pixmap().isNull())
                texts.append(label->text());
            else
                hasIcon = true;
        }
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    m_window->Action(ID_APP_ABOUT)->trigger();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(hasIcon);
    EXPECT_TRUE(texts.contains(QStringLiteral("Gridwick Version 1.0.0.0"))) << texts.join(u'|').toStdString();
}

TEST_F(StartedProgram, RecentFilesReplaceThePlaceholderAndADropOpensAFile)
{
    QTemporaryDir dir;
    // The "&" in the name checks how the recent-file menu escapes it.
    const QString path = dir.filePath(QStringLiteral("R&D.gwk"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Start();

    auto mime = std::make_unique<QMimeData>();
    mime->setUrls({QUrl::fromLocalFile(path)});
    // The drop goes to the window that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // Both events share the one QMimeData, which the unique_ptr keeps alive to the end of the
    // test.
    QApplication::sendEvent(m_window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window, &drop);
    const std::string opened = "R&D.gwk - Gridwick / 盤面[ 0, 0 ] / 世代[ 0 ]";
    // Opening the empty file gives a 0 by 0 board; the wait allows the open to complete after the
    // event returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_gw.Title() == opened; }, 2000)) << m_gw.Title();

    // Emitting aboutToShow by hand makes the File menu rebuild its recent entries as when it
    // opens.
    m_window->menuBar()->actions().constFirst()->menu()->aboutToShow();
    const std::string shown = RecentFileMenuText(0, path.toStdString());
    // The "&" of the name is doubled so the menu shows it rather than taking it as a mnemonic.
    EXPECT_NE(shown.find("R&&D.gwk"), std::string::npos);
    const std::string texts = FileMenuTexts();
    // The entry stands between the two separators where the placeholder was, and the placeholder
    // text is gone.
    EXPECT_NE(texts.find("-\n" + shown + "\n-\n"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("最近使ったﾌｧｲﾙ"), std::string::npos);
}

namespace {

// Drops mime on window, as a drag from a file manager, a web page or an editor ends.
void Drop(QWidget* window, QMimeData* mime)
{
    // Both events go through sendEvent, so they are handled before Drop returns; the mime data
    // stays the caller's, who must keep it alive until then.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

// Answers a message box after checking its text.
ModalScript::Action ExpectMessage(const std::string& text)
{
    // The text is copied into the lambda, so a temporary string may be passed; the box must offer
    // OK, which is clicked.
    return [text](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text().toStdString(), text);
        message->button(QMessageBox::Ok)->click();
    };
}

} // namespace

TEST_F(StartedProgram, DroppedPatternTextOpensAsANewBoardAndOtherTextIsRefused)
{
    Start();
    ModalScript script;
    // Pressing "No" to the save question of the edited board; then the refusal of plain text.
    script
        .Expect("Gridwick",
            [](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); })
        .Expect("Gridwick", ExpectMessage("ﾄﾞﾛｯﾌﾟされたﾃｷｽﾄ はﾗｲﾌｹﾞｰﾑのﾊﾟﾀｰﾝではありません。"));
    // A set cell makes the document modified, so dropping a new pattern first raises the save
    // question, answered No.
    m_gw.Doc()->SetCell(1, 1, 1);

    QMimeData glider;
    // An RLE glider, 3 by 3, under the rule B3/S23.
    glider.setText(QStringLiteral("#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n"));
    Drop(m_window, &glider);
    // The 3 by 3 pattern with a margin of 10 on each side: 23 by 23, untitled and modified.
    const std::string opened = "無題 * - Gridwick / 盤面[ 23, 23 ] / 世代[ 0 ]";
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_gw.Title() == opened; }, 3000)) << m_gw.Title();
    // The glider's first row "bo" puts its live cell in column 1, so at (10 + 1, 10) = (11, 10).
    EXPECT_TRUE(m_gw.Doc()->GetCell(11, 10));

    QMimeData letter;
    letter.setText(QStringLiteral("Dear friend, a glider is five cells."));
    // Text that is no pattern is refused with a message; board and title stay as they were.
    Drop(m_window, &letter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, 3000));
    EXPECT_EQ(m_gw.Title(), opened);
    EXPECT_TRUE(m_gw.Doc()->GetCell(11, 10));
}

TEST_F(StartedProgram, ADroppedCompressedPatternOnAWrappedGridOpensAndTheWrapIsTold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("acorn.lif.gz"));
    // A Life 1.05 file whose "#R" line names a torus of 100 by 100; the rows ".*", "...*" and
    // "**..***" make a 7 by 3 pattern.
    const std::string compressed = GzipText("#Life 1.05\n#R 23/3:T100,100\n#P\n.*\n...*\n**..***\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(compressed.data(), static_cast<qint64>(compressed.size()));
    file.close();
    Start();
    ModalScript script;
    // The message names the file in quotes and the torus; the cells are opened anyway.
    script.Expect("Gridwick",
        ExpectMessage("\"" + path.toStdString()
            + "\" のﾊﾟﾀｰﾝは端のつながった盤面、ﾄｰﾗｽ (T100,100) のものです。Gridwick "
              "の盤面は端でつながっていません。ｾﾙはそのまま開きますが、端に届いたところからは違う動きになりま"
              "す。"));

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    Drop(m_window, &mime);
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, 3000));
    // 7 x 3 with a margin of 10: 27 x 23, the acorn from (10, 10).
    EXPECT_EQ(m_gw.Title(), "無題 * - Gridwick / 盤面[ 27, 23 ] / 世代[ 0 ]");
    // Row 0, column 1 of the acorn lands at (11, 10); row 2, column 6 at (16, 12).
    EXPECT_TRUE(m_gw.Doc()->GetCell(11, 10));
    EXPECT_TRUE(m_gw.Doc()->GetCell(16, 12));
}

// The rule B36/S23 differs from B3/S23: the program says so and still opens the 3 by 3 pattern
// with a margin of 10 each side, 23 by 23.
TEST(PatternsInTheProgram, APatternOfAnotherRuleOnTheCommandLineIsToldAndOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("highlife.rle"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n");
    file.close();

    GridwickHarness gw;
    ModalScript script;
    script.Expect("Gridwick",
        ExpectMessage("\"" + path.toStdString()
            + "\" のﾙｰﾙ B36/S23 はｺﾝｳｪｲのﾙｰﾙ (B3/S23) ではありません。Gridwick "
              "はｺﾝｳｪｲのﾙｰﾙで世代を進めます。"));
    ASSERT_TRUE(gw.Start({path.toStdString()}));
    // The warning comes during Start, before the window is shown.
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(gw.Title(), "無題 * - Gridwick / 盤面[ 23, 23 ] / 世代[ 0 ]");
}

TEST_F(StartedProgram, OpenAndSaveAsListThePatternTypesAfterTheBoardFiles)
{
    // The gun compressed, as pattern libraries ship their files.
    QTemporaryDir dir;
    const QString gun = dir.filePath(QStringLiteral("gun.rle.gz"));
    QFile plain(QStringLiteral(GW_TEST_DATA_DIR "/patterns/gosper_gun.rle"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    // The pattern from the test data is compressed into a temporary file, whose ".rle.gz" suffix
    // the open dialog's gzip type must accept.
    const std::string compressed = GzipText(plain.readAll().toStdString());
    QFile file(gun);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(compressed.data(), static_cast<qint64>(compressed.size()));
    file.close();
    Start();

    ModalScript open;
    open.Expect("開く", [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // The open dialog lists the board type first and selected, then the pattern types, the
        // gzip pattern type from the resources, and Qt's own All Files.
        EXPECT_EQ(dialog->nameFilters(),
            (QStringList{QStringLiteral("Gridwick ﾌｧｲﾙ (*.gwk)"), QStringLiteral("RLE ﾊﾟﾀｰﾝ (*.rle)"),
                QStringLiteral("ﾌﾟﾚｰﾝﾃｷｽﾄ ﾊﾟﾀｰﾝ (*.cells)"),
                QStringLiteral("Life 1.06/1.05 ﾊﾟﾀｰﾝ (*.lif *.life)"),
                ToQt(LoadString(IDS_PATTERN_GZIP_TYPE)), QFileDialog::tr("All Files (*)")}));
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Gridwick ﾌｧｲﾙ (*.gwk)"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // A full path typed into the name box and Return accept the dialog without browsing.
        name->setText(gun);
        QTest::keyClick(name, Qt::Key_Return);
    });
    m_window->Action(ID_FILE_OPEN)->trigger();
    ASSERT_TRUE(open.Done());
    // 36 x 9 with a margin of 18 and 10: 72 x 29.
    EXPECT_EQ(m_gw.Title(), "無題 * - Gridwick / 盤面[ 72, 29 ] / 世代[ 0 ]");

    // 36 + 2 x 18 = 72 and 9 + 2 x 10 = 29 give the board the title names.
    ModalScript save;
    save.Expect("名前を付けて保存", [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // Save As offers only the types it writes: no gzip entry, no All Files, and Life only as
        // 1.06.
        EXPECT_EQ(dialog->nameFilters(),
            (QStringList{QStringLiteral("Gridwick ﾌｧｲﾙ (*.gwk)"), QStringLiteral("RLE ﾊﾟﾀｰﾝ (*.rle)"),
                QStringLiteral("ﾌﾟﾚｰﾝﾃｷｽﾄ ﾊﾟﾀｰﾝ (*.cells)"), QStringLiteral("Life 1.06 ﾊﾟﾀｰﾝ (*.lif)")}));
        // selectNameFilter is followed by an emitted filterSelected, the signal a user's pick
        // sends; the name check below expects the suffix to change after it.
        dialog->selectNameFilter(QStringLiteral("ﾌﾟﾚｰﾝﾃｷｽﾄ ﾊﾟﾀｰﾝ (*.cells)"));
        emit dialog->filterSelected(QStringLiteral("ﾌﾟﾚｰﾝﾃｷｽﾄ ﾊﾟﾀｰﾝ (*.cells)"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The suggested name takes the picked type's suffix.
        EXPECT_EQ(name->text(), QStringLiteral("無題.cells"));
        // "copy" without a suffix is saved as "copy.cells", the picked type's suffix.
        name->setText(QStringLiteral("copy"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    m_window->Action(ID_FILE_SAVE_AS)->trigger();
    ASSERT_TRUE(save.Done());
    QFile copy(dir.filePath(QStringLiteral("copy.cells")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The saved file starts with a header line naming the board's size and generation.
    EXPECT_TRUE(copy.readAll().startsWith("!Gridwick whole board 72 x 29, generation 0\n"));
    // A copy: the board is still the untitled, modified one.
    EXPECT_EQ(m_gw.Title(), "無題 * - Gridwick / 盤面[ 72, 29 ] / 世代[ 0 ]");
}

TEST_F(StartedProgram, CloseBoxOffersToSaveAndCancelKeepsTheWindow)
{
    Start();
    QWidget* viewport = m_window->ViewWidget()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
    ASSERT_TRUE(m_gw.Doc()->IsModified());
    // Cancel comes first, since after No the window is gone; main turns off quitting on the last
    // window, so closing here ends no test.
    for (QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No}) {
        ModalScript script;
        script.Expect(
            "Gridwick", [answer](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(answer)->click(); });
        m_window->close();
        // The answer may come after close returns, so the script is awaited, then 50 ms more for
        // the window to hide.
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, 3000));
        QTest::qWait(50);
        EXPECT_EQ(m_window->isVisible(), answer == QMessageBox::Cancel) << answer;
    }
}

TEST_F(StartedProgram, DisplaySettingsRunThroughTheRealDialog)
{
    // Settings written before Start: the pitches linked, width 10 and height 20, and an interval
    // of 1250 ms.
    m_gw.SetStoredSetting("DevMinPitLinkWH", 1);
    m_gw.SetStoredSetting("DevMinPitW", 10);
    m_gw.SetStoredSetting("DevMinPitH", 20);
    m_gw.SetStoredSetting("AutoUpdateTime", 1250);
    Start();
    auto slider = [](QWidget* dialog, int id) { return qobject_cast<QSlider*>(DialogControl(dialog, id)); };
    int atOpenW = 0, atOpenH = 0;
    QString textW, textH, interval, linkedText;
    ModalScript script;
    script.Expect("表示設定", [&](QWidget* dialog) {
        // The link took hold when the dialog was first shown: both at the horizontal pitch.
        atOpenW = slider(dialog, IDC_PIT_W)->value();
        // Both sliders stand at 10, the width's value, though 20 was stored for the height.
        atOpenH = slider(dialog, IDC_PIT_H)->value();
        textW = DialogText(dialog, IDC_PIT_W_TEXT);
        textH = DialogText(dialog, IDC_PIT_H_TEXT);
        // The interval text shows seconds to one place: 1250 ms reads "1.3".
        interval = DialogText(dialog, IDC_TIME_TEXT);
        EXPECT_EQ(dialog->focusWidget(), DialogControl(dialog, IDC_LINK_WH));
        // Moving the width slider carries the height along while the link box is set, so the
        // height text follows at once.
        slider(dialog, IDC_PIT_W)->setValue(37);
        linkedText = DialogText(dialog, IDC_PIT_H_TEXT);
        QTest::mouseClick(Button(dialog, IDOK), Qt::LeftButton);
    });
    m_window->Action(ID_VIEW_DISPLAY_SETTINGS)->trigger();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(atOpenW, 10);
    EXPECT_EQ(atOpenH, 10);
    EXPECT_EQ(textW, QStringLiteral("10"));
    EXPECT_EQ(textH, QStringLiteral("10"));
    EXPECT_EQ(interval, QStringLiteral("1.3"));
    EXPECT_EQ(linkedText, QStringLiteral("37"));
    // After OK both pitches are 37; the untouched interval stays exactly 1250 ms rather than the
    // rounded 1.3 s the dialog shows.
    EXPECT_EQ(m_gw.View()->m_nDevMinPitW, 37);
    EXPECT_EQ(m_gw.View()->m_nDevMinPitH, 37);
    EXPECT_EQ(m_gw.View()->m_nAutoUpdateTime, 1250);
}

namespace {

// The rows and columns of an area that carry text: pixels much darker than a dialog's face.
struct Ink {
    // -1 means no ink found yet; Empty tests only left, since all four are set together on the
    // first dark pixel.
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    bool Empty() const { return left < 0; }
    // Counts both ends: ink from column 5 to column 9 is 5 wide.
    int Width() const { return right - left + 1; }
};

Ink InkIn(const QImage& image, const QRect& area)
{
    Ink ink;
    // The area is clipped to the image first, so parts of a control's rectangle outside the grab
    // are ignored.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Pixels with a gray of 128 or more count as face; only darker ones widen the box.
            if (qGray(image.pixel(x, y)) >= 128)
                continue;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = ink.top < 0 ? y : std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// The ink of a text drawn whole in a font, and how far its lowest ink row lies from the baseline.
Ink InkOfText(const QFont& font, const QString& text, int* bottomFromBaseline)
{
    // A white 400 by 100 image, with the text drawn from x 20 on row 60, leaving room for a value
    // and its descent.
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    constexpr int kBaseline = 60;
    {
        // The painter lives in its own block and ends there, so the drawing is finished before the
        // pixels are read.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(20, kBaseline, text);
    }
    // The lowest ink row minus the baseline row: e.g. ink ending on row 59 gives -1, on row 63
    // gives 3.
    const Ink ink = InkIn(image, image.rect());
    *bottomFromBaseline = ink.bottom - kBaseline;
    return ink;
}

// The label that stands right of a control on the same line of the template: its unit.
int UnitLabelIndex(const DialogTemplate& tmpl, int id)
{
    // The last control with that id is taken; when none is found the loop below does not run and
    // -1 comes back.
    const ControlTemplate* box = nullptr;
    for (const ControlTemplate& ctl : tmpl.controls) {
        if (ctl.id == id)
            box = &ctl;
    }
    int best = -1;
    // Among static controls on the same template row (same y) and right of the box, the one with
    // the smallest x wins, the nearest label; the result indexes the template's control list.
    for (std::size_t i = 0; box != nullptr && i < tmpl.controls.size(); ++i) {
        const ControlTemplate& ctl = tmpl.controls[i];
        if (ctl.kind == ControlKind::Static && ctl.y == box->y && ctl.x > box->x
            && (best < 0 || ctl.x < tmpl.controls[static_cast<std::size_t>(best)].x))
            best = static_cast<int>(i);
    }
    return best;
}

} // namespace

TEST_F(StartedProgram, SettingsBoxesShowTheirWholeTextOnTheLineOfTheirUnits)
{
    // The widest values the three boxes can hold: pitches of 100 and an interval of 10000 ms,
    // shown "10.0".
    m_gw.SetStoredSetting("DevMinPitW", 100);
    m_gw.SetStoredSetting("DevMinPitH", 100);
    m_gw.SetStoredSetting("AutoUpdateTime", 10000);
    Start();
    const DialogTemplate& tmpl = *FindDialogTemplate(IDD_DISPLAY_SETTINGS);
    ModalScript script;
    script.Expect("表示設定", [&](QWidget* dialog) {
        auto* window = dynamic_cast<CQtDialogWindow*>(dialog);
        ASSERT_NE(window, nullptr);
        // A short wait lets the dialog paint before it is grabbed.
        QTest::qWait(20);
        const QImage face = dialog->grab().toImage();
        for (int id : {IDC_TIME_TEXT, IDC_PIT_W_TEXT, IDC_PIT_H_TEXT}) {
            const QString text = DialogText(dialog, id);
            SCOPED_TRACE(text.toStdString());
            EXPECT_TRUE(text == QStringLiteral("10.0") || text == QStringLiteral("100"));
            // whole is the text drawn unclipped in the box's font; shown is the ink inside the
            // box's rectangle on the grabbed face.
            QWidget* box = DialogControl(dialog, id);
            int boxBottomFromBaseline = 0;
            const Ink whole = InkOfText(box->font(), text, &boxBottomFromBaseline);
            const Ink shown = InkIn(face, box->geometry());
            ASSERT_FALSE(shown.Empty());
            // Nothing of the text is cut off: its ink is as wide as the text drawn whole.
            EXPECT_EQ(shown.Width(), whole.Width());

            // The value stands on the baseline of its unit label.
            const int unitIndex = UnitLabelIndex(tmpl, id);
            // The unit label is found through the template and read from Controls() at the same
            // index.
            ASSERT_GE(unitIndex, 0);
            auto* unit = qobject_cast<QLabel*>(window->Controls()[static_cast<std::size_t>(unitIndex)]);
            ASSERT_NE(unit, nullptr);
            int unitBottomFromBaseline = 0;
            InkOfText(unit->font(), unit->text(), &unitBottomFromBaseline);
            const Ink unitInk = InkIn(face, unit->geometry());
            ASSERT_FALSE(unitInk.Empty());
            // Each side's baseline row is its lowest ink row minus its drop below the baseline;
            // e.g. lowest ink on row 40 with a drop of 0 gives baseline 40, which the label's must
            // equal.
            EXPECT_EQ(shown.bottom - boxBottomFromBaseline, unitInk.bottom - unitBottomFromBaseline)
                << unit->text().toStdString();
        }
        // Escape cancels, so nothing is stored.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    m_window->Action(ID_VIEW_DISPLAY_SETTINGS)->trigger();
    EXPECT_TRUE(script.Done());
}

TEST_F(StartedProgram, SettingsSlidersPageByAFifthOfTheirRangeAndStepByOne)
{
    // Pitch and interval both start at the top of their ranges, so PageDown moves them down first.
    m_gw.SetStoredSetting("DevMinPitW", 100);
    m_gw.SetStoredSetting("AutoUpdateTime", 10000);
    Start();
    auto slider = [](QWidget* dialog, int id) { return qobject_cast<QSlider*>(DialogControl(dialog, id)); };
    std::vector<int> time, pitch;
    ModalScript script;
    script.Expect("表示設定", [&](QWidget* dialog) {
        QSlider* interval = slider(dialog, IDC_TIME);
        QSlider* width = slider(dialog, IDC_PIT_W);
        time.push_back(interval->value());
        // PageDown lowers the interval by a page, Left by one step.
        QTest::keyClick(interval, Qt::Key_PageDown);
        time.push_back(interval->value());
        QTest::keyClick(interval, Qt::Key_Left);
        time.push_back(interval->value());
        pitch.push_back(width->value());
        QTest::keyClick(width, Qt::Key_PageDown);
        pitch.push_back(width->value());
        // Right raises the pitch by one.
        QTest::keyClick(width, Qt::Key_Right);
        pitch.push_back(width->value());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    m_window->Action(ID_VIEW_DISPLAY_SETTINGS)->trigger();
    EXPECT_TRUE(script.Done());
    // 100 to 10000 pages by 1980, 1 to 100 by 19.
    EXPECT_EQ(time, (std::vector<int>{10000, 8020, 8019}));
    // Interval 10000 - 1980 = 8020, then 8019; the pitch page (100 - 1) / 5 = 19.8 is kept as 19,
    // so 100 - 19 = 81, then 82.
    EXPECT_EQ(pitch, (std::vector<int>{100, 81, 82}));
}

TEST_F(StartedProgram, SettingsButtonsAreNoTabStops)
{
    Start();
    std::vector<int> tabCycle;
    bool okTabs = true, cancelTabs = true;
    ModalScript script;
    script.Expect("表示設定", [&](QWidget* dialog) {
        // Neither button's focus policy has the Tab bit, so Tab passes over them.
        okTabs = (Button(dialog, IDOK)->focusPolicy() & Qt::TabFocus) != 0;
        cancelTabs = (Button(dialog, IDCANCEL)->focusPolicy() & Qt::TabFocus) != 0;
        // Seven presses: six stops and the wrap back to the first. Each control's id is read from
        // its object name after its first three characters; 0 stands for no focus.
        for (int i = 0; i < 7; ++i) {
            QWidget* focus = dialog->focusWidget();
            tabCycle.push_back(focus != nullptr ? focus->objectName().mid(3).toInt() : 0);
            QTest::keyClick(focus != nullptr ? focus : dialog, Qt::Key_Tab);
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    m_window->Action(ID_VIEW_DISPLAY_SETTINGS)->trigger();
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(okTabs);
    EXPECT_FALSE(cancelTabs);
    // The cycle starts at the link box and returns to it after the force box.
    EXPECT_EQ(tabCycle,
        (std::vector<int>{IDC_LINK_WH, IDC_PIT_W, IDC_PIT_H, IDC_TIME, IDC_DRAW_CELL_LINE,
            IDC_FORCE_AUTO_UPDATE, IDC_LINK_WH}));
}

TEST_F(StartedProgram, KeepAutoUpdateBoxDecidesWhetherTheDialogStopsAutoUpdate)
{
    Start();
    // The force box's state is stored in the view's m_bForceAutoUpdate as 1 or 0.
    auto forceBox = [](QWidget* dialog) {
        return qobject_cast<QCheckBox*>(DialogControl(dialog, IDC_FORCE_AUTO_UPDATE));
    };
    // Ticks the box and confirms.
    {
        ModalScript script;
        script.Expect("表示設定", [&](QWidget* dialog) {
            EXPECT_FALSE(forceBox(dialog)->isChecked());
            // Ticking the box and OK store 1.
            QTest::mouseClick(forceBox(dialog), Qt::LeftButton);
            QTest::mouseClick(Button(dialog, IDOK), Qt::LeftButton);
        });
        m_window->Action(ID_VIEW_DISPLAY_SETTINGS)->trigger();
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(m_gw.View()->m_bForceAutoUpdate, 1);

    // Now the dialog taking the focus leaves auto-update running; untick and confirm.
    m_window->Action(ID_RUN_AUTO_START)->trigger();
    // Auto-update runs before the dialog opens.
    ASSERT_TRUE(m_gw.View()->m_bAutoUpdating);
    bool runningBehindDialog = false;
    {
        ModalScript script;
        script.Expect("表示設定", [&](QWidget* dialog) {
            // Captured while the dialog is open: still running, under the stored 1.
            runningBehindDialog = m_gw.View()->m_bAutoUpdating;
            EXPECT_TRUE(forceBox(dialog)->isChecked());
            QTest::mouseClick(forceBox(dialog), Qt::LeftButton);
            QTest::mouseClick(Button(dialog, IDOK), Qt::LeftButton);
        });
        m_window->Action(ID_VIEW_DISPLAY_SETTINGS)->trigger();
        EXPECT_TRUE(script.Done());
    }
    EXPECT_TRUE(runningBehindDialog);
    // Unticked and OK: the flag is 0, and the auto-update started earlier keeps running.
    EXPECT_EQ(m_gw.View()->m_bForceAutoUpdate, 0);
    ASSERT_TRUE(m_gw.View()->m_bAutoUpdating);

    // Without the rule, opening the dialog stops it.
    m_window->activateWindow();
    // Focus returns to the view before the dialog opens, so the dialog takes it from the view
    // again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    m_window->ViewWidget()->setFocus();
    bool runningWithoutRule = true;
    {
        ModalScript script;
        script.Expect("表示設定", [&](QWidget* dialog) {
            runningWithoutRule = m_gw.View()->m_bAutoUpdating;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        m_window->Action(ID_VIEW_DISPLAY_SETTINGS)->trigger();
        EXPECT_TRUE(script.Done());
    }
    // With the flag 0, auto-update had stopped by the time the dialog showed.
    EXPECT_FALSE(runningWithoutRule);
}

TEST_F(StartedProgram, TwoCloseRequestsAskOnceWhileTheFirstIsHandled)
{
    Start();
    QWidget* viewport = m_window->ViewWidget()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
    ASSERT_TRUE(m_gw.Doc()->IsModified());
    // Every save question that comes up is counted and answered with `answer`.
    int questions = 0;
    // Cancel keeps the window through the first two parts; the last part switches to No.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    bool closeWhileAsked = false;
    // Points to the last answered box, so the timer counts each box once though it fires every 10
    // ms while the box stays up.
    QPointer<QWidget> last;
    QTimer poll;
    // Each tick looks for a modal message box not yet answered; the optional close request is made
    // while that box is up, then the box is answered.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == last)
            return;
        last = box;
        ++questions;
        if (closeWhileAsked)
            m_window->close();
        box->button(answer)->click();
    });
    poll.start(10);
    // Two close requests back to back: one question in all, and Cancel keeps the window.
    m_window->close();
    m_window->close();
    QTest::qWait(400);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(m_window->isVisible());

    // A close request while the menu's exit asks does nothing either.
    closeWhileAsked = true;
    // The exit command asks, and the poll sends a close request while it does; that raises no
    // further question, so two in all.
    m_window->Action(ID_APP_EXIT)->trigger();
    QTest::qWait(400);
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(m_window->isVisible());
    closeWhileAsked = false;

    // Once that exit is done with, a close request asks again.
    answer = QMessageBox::No;
    // With No, the next close request asks once more and the window closes without saving.
    m_window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return questions == 3 && !m_window->isVisible(); }, 3000));
    EXPECT_EQ(questions, 3);
}

TEST_F(StartedProgram, QtsOwnButtonsSpeakJapanese)
{
    Start();
    ASSERT_TRUE(m_gw.m_program.IsTranslated());
    QWidget* viewport = m_window->ViewWidget()->viewport();
    // The click makes the board modified, so File New asks whether to save, with Yes, No and
    // Cancel.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
    QStringList buttons;
    ModalScript script;
    script.Expect("Gridwick", [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // Qt's standard buttons; contains rather than equality, so extra characters around the
        // word, such as a mnemonic, do not fail it.
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            buttons.append(box->button(b)->text());
        // Cancel keeps the board.
        box->button(QMessageBox::Cancel)->click();
    });
    m_window->Action(ID_FILE_NEW)->trigger();
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons[0].contains(QStringLiteral("はい"))) << buttons.join(u'|').toStdString();
    EXPECT_TRUE(buttons[1].contains(QStringLiteral("いいえ"))) << buttons.join(u'|').toStdString();
    EXPECT_TRUE(buttons[2].contains(QStringLiteral("キャンセル"))) << buttons.join(u'|').toStdString();
}

// Qt's file, print, printer properties, preview and page setup dialogs as the program opens
// them: every text that Qt looks up has a Japanese translation, Qt's or the program's own.
TEST_F(StartedProgram, QtsOwnDialogsLeaveNoTextUntranslated)
{
    Start();
    ASSERT_TRUE(m_gw.m_program.IsTranslated());
    ASSERT_TRUE(m_gw.m_program.IsOwnTranslationInstalled());
    QString pagesOption;
    ModalScript script;
    // The dialogs the commands below open are answered in this order: Open in detail view, Save
    // As, Print with its properties button, the printer properties, the preview and the page
    // setup.
    script.Expect("開く", [](QWidget* dialog) {
        // Detail view shows the header texts too; the wait lets them load before Escape.
        qobject_cast<QFileDialog*>(dialog)->setViewMode(QFileDialog::Detail);
        QTest::qWait(200);
        PressEscape(dialog);
    });
    script.Expect("名前を付けて保存", PressEscape);
    script.Expect("印刷", [&](QWidget* dialog) {
        auto* pages = dialog->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        pagesOption = pages != nullptr ? pages->text() : QString();
        // The properties button opens the printer properties dialog from within the print dialog;
        // the next expectation, "プリンタのプロパティ", answers it before the print dialog itself is
        // rejected.
        if (auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties")))
            properties->click();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    script.Expect("プリンタのプロパティ", [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    script.Expect("印刷のプレビュー: 無題", [](QWidget* dialog) { dialog->close(); });
    script.Expect("ページ設定", [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    // One command after another; each returns once its dialog is answered.
    for (unsigned id :
        {ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP})
        m_window->Action(id)->trigger();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(pagesOption, QStringLiteral("ページ指定"));
    std::string untranslated;
    // Every recorded context and source pair, one per line; the list must be empty.
    for (const std::string& text : m_untranslated.m_texts)
        untranslated += text + "\n";
    EXPECT_EQ(untranslated, "");
}

// In the file dialogs' detail view every header is whole, and so is every entry but a long
// name: a folder's type, a file's size, type and date.
TEST_F(StartedProgram, FileDialogShowsWholeHeadersTypesSizesAndDates)
{
    Start();
    QTemporaryDir dir;
    // One folder and one 121-byte board file: the folder gives a type entry, the file a size, type
    // and date.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("サブフォルダ")));
    QFile board(dir.filePath(QStringLiteral("glider.gwk")));
    ASSERT_TRUE(board.open(QIODevice::WriteOnly));
    board.write(QByteArray(121, '\0'));
    board.close();

    QStringList cut;
    QString folderType;
    ModalScript script;
    script.Expect("開く", [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        dialog->setViewMode(QFileDialog::Detail);
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(places, nullptr);
        const QAbstractItemModel* model = tree->model();
        // Waits until the model lists both entries, then lets the view lay them out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(tree->rootIndex()) == 2; }, 5000));
        QTest::qWait(200);
        const QHeaderView* header = tree->header();
        const QFontMetrics headerMetrics(header->font());
        const QFontMetrics entryMetrics(tree->font());
        // A title or entry counts as cut when its text advance reaches its column's width; column
        // 0, the names, is checked for its header only.
        for (int column = 0; column < header->count(); ++column) {
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            if (headerMetrics.horizontalAdvance(title) >= header->sectionSize(column))
                cut.append(title);
            for (int row = 0; column > 0 && row < model->rowCount(tree->rootIndex()); ++row) {
                const QString text = model->index(row, column, tree->rootIndex()).data().toString();
                if (entryMetrics.horizontalAdvance(text) >= header->sectionSize(column))
                    cut.append(text);
                // The folder's row in column 2 gives its type.
                if (model->index(row, 0, tree->rootIndex()).data().toString()
                        == QStringLiteral("サブフォルダ")
                    && column == 2)
                    folderType = text;
            }
        }
        // The places' names stand whole beside the view.
        for (int row = 0; row < places->model()->rowCount(); ++row) {
            // Each place name must fit the side bar's viewport width.
            const QString name = places->model()->index(row, 0).data().toString();
            if (places->fontMetrics().horizontalAdvance(name) >= places->viewport()->width())
                cut.append(name);
        }
        PressEscape(dialog);
    });
    // The program's file dialog service is called directly; Escape cancels, so no name comes back.
    EXPECT_EQ(m_gw.m_program.m_services.m_fileDialogs.GetOpenFileName(
                  dir.path().toStdString(), "Gridwick ﾌｧｲﾙ (*.gwk)", "*.gwk"),
        std::nullopt);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(cut.join(u'|').toStdString(), "");
    EXPECT_EQ(folderType, QStringLiteral("フォルダ"));
}

TEST_F(StartedProgram, MessageBoxesUseTheDialogFont)
{
    Start();
    QFont boxFont, buttonFont;
    ModalScript script;
    script.Expect("Gridwick", [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        boxFont = box->font();
        // The box and its OK button must take the family and point size of the dialog font built
        // from the board-size template.
        buttonFont = box->button(QMessageBox::Ok)->font();
        box->button(QMessageBox::Ok)->click();
    });
    // AfxMessageBox runs the box modally; the script answers it from inside.
    AfxMessageBox("本文", MB_OK);
    EXPECT_TRUE(script.Done());
    const QFont dialogFont = CQtDialogWindow::DialogFont(*FindDialogTemplate(IDD_BOARD_SIZE));
    EXPECT_EQ(boxFont.family(), dialogFont.family());
    EXPECT_EQ(boxFont.pointSize(), dialogFont.pointSize());
    EXPECT_EQ(buttonFont.family(), dialogFont.family());
    EXPECT_EQ(buttonFont.pointSize(), dialogFont.pointSize());
}

// A window system that places dialogs itself (Wayland) shows each over the window it is
// transient for: every kind of dialog names its owner's window, the main window or the dialog it
// was opened from.
TEST_F(StartedProgram, EveryDialogIsTransientForItsOwner)
{
    Start();
    // Runs trigger; the first modal dialog it shows is looked at and closed.
    auto ownerOfDialog = [](const std::function<void()>& trigger, std::string& kind) -> QWindow* {
        // The owner is held in a QPointer and the dialog rejected as soon as it has been looked
        // at; a non-empty kind means one was already seen. The 5 second single shot closes any
        // modal widget still open, so a dialog that never becomes the active modal QDialog cannot
        // hold the test.
        QPointer<QWindow> owner;
        kind.clear();
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !kind.empty())
                return;
            kind = dialog->metaObject()->className();
            owner = dialog->windowHandle() != nullptr ? dialog->windowHandle()->transientParent() : nullptr;
            dialog->reject();
        });
        poll.start();
        QTimer::singleShot(5000, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        trigger();
        return owner;
    };
    // The native main window each top-level dialog must name as its transient parent.
    QWindow* main = m_window->windowHandle();
    ASSERT_NE(main, nullptr);
    struct Case {
        const char* kind;
        std::function<void()> trigger;
    };
    // Four kinds opened from the main window: a message box, the program's own dialog, Qt's file
    // dialog and Qt's print dialog; the class name checks that the expected kind came up.
    const Case cases[] = {
        {"QMessageBox", [] { AfxMessageBox("本文", MB_OK); }},
        {"CQtDialogWindow", [this] { m_window->Action(ID_APP_ABOUT)->trigger(); }},
        {"QFileDialog", [this] { m_window->Action(ID_FILE_OPEN)->trigger(); }},
        {"QPrintDialog", [this] { m_window->Action(ID_FILE_PRINT)->trigger(); }},
    };
    for (const Case& c : cases) {
        std::string kind;
        QWindow* owner = ownerOfDialog(c.trigger, kind);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(owner, main) << c.kind;
    }

    // A message box over a dialog belongs to that dialog.
    QWindow* dialogWindow = nullptr;
    std::string kind;
    QWindow* owner = nullptr;
    ModalScript script;
    // Inside the about box, a message box must name the about box's window as its owner, not the
    // main window.
    script.Expect("Gridwickのﾊﾞｰｼﾞｮﾝ情報", [&](QWidget* dialog) {
        dialogWindow = dialog->windowHandle();
        owner = ownerOfDialog([] { AfxMessageBox("本文", MB_OK); }, kind);
        qobject_cast<QDialog*>(dialog)->reject();
    });
    m_window->Action(ID_APP_ABOUT)->trigger();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(kind, "QMessageBox");
    ASSERT_NE(dialogWindow, nullptr);
    EXPECT_EQ(owner, dialogWindow);
}

TEST_F(StartedProgram, StatusBarIndicatorsStandInTheirOrderWithTheirTexts)
{
    Start();
    std::vector<std::pair<int, QString>> panes;
    // Indicator panes are the labels with an "indicatorText" property; sorting the pairs by their
    // x in the window puts them in left-to-right order.
    for (QLabel* label : m_window->statusBar()->findChildren<QLabel*>()) {
        const QVariant text = label->property("indicatorText");
        if (text.isValid())
            panes.emplace_back(label->mapTo(m_window, QPoint(0, 0)).x(), text.toString());
    }
    std::sort(panes.begin(), panes.end());
    QStringList texts;
    for (const auto& pane : panes)
        texts.append(pane.second);
    EXPECT_EQ(texts,
        (QStringList{
            QStringLiteral("ｶﾅ"), QStringLiteral("CAP"), QStringLiteral("NUM"), QStringLiteral("SCRL")}));
    // The message pane shows its idle prompt beside them.
    EXPECT_EQ(m_window->MessagePaneText(), QStringLiteral("ﾚﾃﾞｨ"));
}

TEST_F(StartedProgram, RecentFileMenuNamesAreShortenedToThirtyCharacters)
{
    Start();
    // The shortened names are 30 and 31 characters long before the last one is cut further.
    m_gw.m_app.AddToRecentFileList("/home/user/boards/2024/spring/glider-gun.gwk");
    // Added last, it is entry &1. "/home/.../spring/glider-gu.gwk" is 6 + 4 + 7 + 13 = 30
    // characters and fits; "/home/.../spring/glider-gun.gwk" would be 31, so the older entry, &2,
    // drops "spring/" too.
    m_gw.m_app.AddToRecentFileList("/home/user/boards/2024/spring/glider-gu.gwk");
    // aboutToShow rebuilds the recent entries of the File menu.
    m_window->menuBar()->actions().constFirst()->menu()->aboutToShow();
    EXPECT_NE(FileMenuTexts().find("-\n&1 /home/.../spring/glider-gu.gwk\n&2 /home/.../glider-gun.gwk\n-\n"),
        std::string::npos)
        << FileMenuTexts();
}

// Client areas: the frames a window manager draws around them differ, and this test also runs
// under an X server with and without a window manager.
TEST(StartUp, TheBoardSizeDialogStandsWhereTheMainWindowWillAppear)
{
    GridwickHarness gw;
    QRect dialogArea;
    ModalScript script;
    script.Expect(kBoardSizeTitle, [&](QWidget* dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // A window manager may still be placing it.
        QTest::qWait(300);
        // The dialog's area, taken after it is exposed and placed.
        dialogArea = dialog->geometry();
        PressEscape(dialog);
    });
    ASSERT_TRUE(gw.Start());
    EXPECT_TRUE(script.Done());
    ASSERT_NE(gw.Window(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(gw.Window()));
    QTest::qWait(300);
    const QRect windowArea = gw.Window()->geometry();
    const QPoint screenCentre = gw.Window()->screen()->availableGeometry().center();
    auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
            + std::to_string(r.height());
    };
    // Within a pixel or two of rounding each way.
    EXPECT_LE((dialogArea.center() - windowArea.center()).manhattanLength(), 3)
        << "dialog " << text(dialogArea) << ", window " << text(windowArea);
    // Both centres must agree within a Manhattan distance of 3 pixels, and the window's centre
    // must lie within 3 of the available screen area's centre.
    EXPECT_LE((windowArea.center() - screenCentre).manhattanLength(), 3)
        << "window " << text(windowArea) << ", screen centre " << screenCentre.x() << "," << screenCentre.y();
}

// Save As on a board whose name holds double quotes, the proposal accepted: the board goes to its
// own file, after the question whether to replace it, and the file its quotes seem to name stays.
TEST(SaveAs, TheProposedNameWithQuotesSavesTheBoardsOwnFile)
{
    QTemporaryDir dir;
    QByteArray empty("\x0cGridwick0000\x0a\x00\x0a\x00\x00\x00\x00\x00", 21);
    empty.append(QByteArray(100, '\0'));
    // own's name holds quotes around "precious"; other is a file of the name inside those quotes.
    const QString own = dir.filePath(QStringLiteral("my \"precious\".gwk"));
    const QString other = dir.filePath(QStringLiteral("precious.gwk"));
    // Both files get the same bytes, so other can be compared afterwards with empty byte for byte;
    // each QFile closes as it leaves the loop body.
    for (const QString& path : {own, other}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(empty);
    }
    GridwickHarness gw;
    ASSERT_TRUE(gw.Start({PathFromQt(own)}));
    // A set cell makes the board modified, so Save As has a change to write.
    gw.Doc()->SetCell(1, 1, 1);
    ModalScript script;
    script
        .Expect("名前を付けて保存",
            [](QWidget* w) {
                // The first Save As expectation accepts the proposed name as it stands with
                // Return.
                QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
            })
        .Expect("名前を付けて保存", [](QWidget* w) {
            // The second, titled the same, is the replace question for own, which exists; Yes
            // replaces it.
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->text().contains(QStringLiteral("my \"precious\".gwk"))) << FromQt(box->text());
            box->button(QMessageBox::Yes)->click();
        });
    // Save As runs through the frame's command routing; RunCommand must report the command
    // handled.
    ASSERT_TRUE(RunCommand(*gw.Frame(), ID_FILE_SAVE_AS));
    EXPECT_TRUE(script.Done());
    QFile saved(own);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Offset 21 + 10 + 1 = 32 of the saved file must hold 1 after SetCell(1, 1, 1); the byte is
    // read as unsigned.
    EXPECT_EQ(static_cast<unsigned char>(saved.readAll().at(21 + 10 + 1)), 1);
    QFile untouched(other);
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    // other keeps its bytes exactly.
    EXPECT_EQ(untouched.readAll(), empty);
    EXPECT_FALSE(gw.Doc()->IsModified());
    // The document is saved, no longer modified, and keeps own's path.
    EXPECT_EQ(gw.Doc()->GetPathName(), PathFromQt(own));
}

TEST(RecentFileNames, LongPathsKeepTheirFirstDirectoryAndTheirEnd)
{
    struct Case {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/u/a.gwk", "/home/u/a.gwk"},
        {"/home/user/boards/2024/spring/glider.gwk", "/home/.../spring/glider.gwk"},
        {"/home/user/boards/a-very-long-folder-name/g.gwk", "/home/.../g.gwk"},
        {"/home/user/a-board-name-of-thirty-chars.gwk", "a-board-name-of-thirty-chars.gwk"},
        {"/a-first-folder-too-long-to-keep/x/y.gwk", "y.gwk"},
        {"/home/ユーザー/盤面/とても長いフォルダの名前です/グライダー.gwk", "/home/.../グライダー.gwk"},
    };
    // Paths are shortened to 30 characters where possible: "/home/u/a.gwk" stays;
    // "/home/.../spring/glider.gwk" keeps the first folder and the last folder with the name; when
    // no middle part fits, only the first folder and name stay; when even that is too long, the
    // name alone, even past 30, as the 32-character board name shows.
    for (const Case& c : cases)
        EXPECT_EQ(ShortenPathForMenu(c.path, 30), c.shown) << c.path;
    // Index 0 gives the mnemonic "&1 " and the name's "&" doubled; index 9 gives "10 " without a
    // mnemonic.
    EXPECT_EQ(RecentFileMenuText(0, "/tmp/R&D.gwk"), "&1 /tmp/R&&D.gwk");
    EXPECT_EQ(RecentFileMenuText(9, "/tmp/x.gwk"), "10 /tmp/x.gwk");
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Quitting on the last window is off, so a test that closes the main window does not end the
    // application for the tests after it.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

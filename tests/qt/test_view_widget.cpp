/*
 * Checks that CViewWidget passes Qt input, scroll bar actions, wheel turns, focus loss, timers and
 * painting on to an attached CView in the shape the view's handlers expect. RecordingView logs
 * each handler call as a short string, for example "LDown flags x,y" or "V code pos", and can move
 * a bar from inside a scroll handler, so a test can see that the bar ends where the view put it
 * rather than where Qt would. Before each test, ViewWidgetTest builds a new widget of 500x400,
 * shows and activates it, and attaches the view; ShowBar gives a bar the range 0..1000. The timer
 * tests also call the static helpers EffectiveTimerInterval and NextTimerDeadline directly.
 */
#include "platform/qt/CViewWidget.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A view that logs the input it gets and can put the scroll bars where a test says.
class RecordingView : public CView {
public:
    // Counts the draws and records the context's window and printing flag. It fills the client
    // area red only when m_bFillRed is set, so the paint test can tell drawn pixels from erased
    // ones.
    void OnDraw(CDC* pDC) override
    {
        ++m_nDraws;
        m_pDrawWindow = pDC->GetWindow();
        m_bDrawPrinting = pDC->m_bPrinting;
        if (m_bFillRed) {
            const CRect client = m_pWnd->GetClientRect();
            pDC->FillSolidRect(client, RGB(255, 0, 0));
        }
    }
    void OnHScroll(unsigned code, unsigned pos) override { Scrolled("H", SB_HORZ, code, pos); }
    void OnVScroll(unsigned code, unsigned pos) override { Scrolled("V", SB_VERT, code, pos); }
    void OnLButtonDown(unsigned flags, CPoint point) override { Log("LDown", flags, point); }
    void OnLButtonDblClk(unsigned flags, CPoint point) override { Log("LDbl", flags, point); }
    void OnRButtonDown(unsigned flags, CPoint point) override { Log("RDown", flags, point); }
    void OnRButtonDblClk(unsigned flags, CPoint point) override { Log("RDbl", flags, point); }
    // The id is logged before m_onTimer runs, so a tick is recorded even when its callback kills
    // or re-arms timers.
    void OnTimer(unsigned id) override
    {
        m_ticks.push_back(id);
        if (m_onTimer)
            m_onTimer(id);
    }
    void OnKillFocus() override { ++m_nKillFocus; }

    // Each entry is the handler name, flags and client point, as "LDown 1 17,19", or for scrolls
    // the axis, code and position, as "V 5 300".
    std::vector<std::string> m_calls;
    std::vector<unsigned> m_ticks;
    std::function<void(unsigned)> m_onTimer;
    int m_nSetPos = -1; // where the scroll handlers put their bar; -1 leaves it
    int m_nKillFocus = 0;
    int m_nDraws = 0;
    CWnd* m_pDrawWindow = nullptr;
    // Starts as true, so a false value after a paint shows that OnDraw really ran with a screen
    // context.
    bool m_bDrawPrinting = true;
    bool m_bFillRed = false;

private:
    // Logs the call. When m_nSetPos is 0 or more, it also sets the bar through the widget, the way
    // a view answers a scroll by placing its own bar.
    void Scrolled(const char* axis, int bar, unsigned code, unsigned pos)
    {
        m_calls.push_back(std::string(axis) + " " + std::to_string(code) + " " + std::to_string(pos));
        if (m_nSetPos >= 0)
            m_pWnd->SetScrollPos(bar, m_nSetPos, true);
    }
    void Log(const char* what, unsigned flags, CPoint point)
    {
        m_calls.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(point.x)
            + "," + std::to_string(point.y));
    }
};

class ViewWidgetTest : public ::testing::Test {
protected:
    // The widget is rebuilt for every test, so bars, timers and focus do not carry over. The wait
    // for activation lets the focus tests start from a focused widget.
    void SetUp() override
    {
        m_widget = std::make_unique<CViewWidget>();
        m_widget->AttachView(&m_view);
        m_widget->resize(500, 400);
        m_widget->show();
        m_widget->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_widget.get()));
    }

    // Shows bar with the range 0..1000 at pos, as the view's mapper does.
    void ShowBar(int bar, int pos)
    {
        m_widget->ShowScrollBar(bar, true);
        m_widget->EnableScrollBar(bar, ESB_ENABLE_BOTH);
        m_widget->SetScrollRange(bar, 0, 1000, false);
        m_widget->SetScrollPos(bar, pos, true);
    }

    QScrollBar* VBar() const { return m_widget->verticalScrollBar(); }
    QScrollBar* HBar() const { return m_widget->horizontalScrollBar(); }

    // m_view is declared before m_widget, so the widget is destroyed first and can detach itself
    // while the view still exists.
    RecordingView m_view;
    std::unique_ptr<CViewWidget> m_widget;
};

using Calls = std::vector<std::string>;

TEST_F(ViewWidgetTest, MouseButtonsReachTheirHandlersWithClientPoints)
{
    QWidget* viewport = m_widget->viewport();
    // The flags are the usual Win32 mouse key flags: left 1, right 2, and with shift 4 and control
    // 8 added, 1+4+8 = 13. The middle click reaches no logged handler, so it adds no entry.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(17, 19));
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(400, 300));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(1, 2));
    QTest::mouseClick(viewport, Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_EQ(m_view.m_calls, (Calls{"LDown 1 17,19", "RDown 2 400,300", "LDown 13 1,2"}));
}

TEST_F(ViewWidgetTest, DoubleClickIsOneClickThenOneDoubleClick)
{
    // Through the window, so that Qt itself turns the second press into a double click.
    QWindow* window = m_widget->windowHandle();
    // The events go to the window, so the viewport point 30,40 is mapped into widget coordinates.
    // The view must still receive 30,40 as a client point.
    const QPoint at = m_widget->viewport()->mapTo(m_widget.get(), QPoint(30, 40));
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    // The 1000 ms delay keeps Qt from pairing this press with the previous one, so it arrives as a
    // plain LDown.
    QTest::mouseClick(window, Qt::LeftButton, {}, at, 1000); // a later, separate click
    QTest::mouseDClick(window, Qt::RightButton, {}, at, 1000);
    // Each double click reaches the view as a down and then a double click, so three presses on
    // the left give LDown, LDbl and LDown.
    EXPECT_EQ(m_view.m_calls,
        (Calls{"LDown 1 30,40", "LDbl 1 30,40", "LDown 1 30,40", "RDown 2 30,40", "RDbl 2 30,40"}));
}

TEST_F(ViewWidgetTest, ScrollBarActionsReachTheHandlersAndTheBarStaysWhereTheViewPutsIt)
{
    struct Case {
        QAbstractSlider::SliderAction action;
        std::string call;
    };
    // The codes are the Win32 scroll codes: line up 0, line down 1, page up 2, page down 3, top 6
    // and bottom 7. Their position argument is always 0.
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepSub, "V 0 0"},
        {QAbstractSlider::SliderSingleStepAdd, "V 1 0"},
        {QAbstractSlider::SliderPageStepSub, "V 2 0"},
        {QAbstractSlider::SliderPageStepAdd, "V 3 0"},
        {QAbstractSlider::SliderToMinimum, "V 6 0"},
        {QAbstractSlider::SliderToMaximum, "V 7 0"},
    };
    ShowBar(SB_VERT, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        m_view.m_calls.clear();
        // The handler moves the bar to 123, and both value and slider position must end there.
        // This shows the widget applies only what the view set, not Qt's own step.
        m_view.m_nSetPos = 123;
        VBar()->triggerAction(c.action);
        EXPECT_EQ(m_view.m_calls, Calls{c.call});
        EXPECT_EQ(VBar()->value(), 123);
        EXPECT_EQ(VBar()->sliderPosition(), 123);

        // A handler that leaves the bar alone leaves it where it was.
        m_view.m_nSetPos = -1;
        // With m_nSetPos at -1 the handler moves nothing, and the bar must stay at 123 even though
        // Qt's action would have moved it.
        VBar()->triggerAction(c.action);
        EXPECT_EQ(VBar()->value(), 123);
        EXPECT_EQ(VBar()->sliderPosition(), 123);
    }

    // Dragging the thumb reports the new position, not the old value.
    m_view.m_calls.clear();
    m_view.m_nSetPos = 290;
    ShowBar(SB_HORZ, 100);
    // Moving the slider reports thumb track, code 5, with the new position 300. The bar then shows
    // 290, the value the handler set.
    HBar()->setSliderPosition(300);
    EXPECT_EQ(m_view.m_calls, Calls{"H 5 300"});
    EXPECT_EQ(HBar()->value(), 290);
}

TEST_F(ViewWidgetTest, MouseOnTheScrollBarsScrollsThroughTheHandlers)
{
    ShowBar(SB_VERT, 500);
    QScrollBar* bar = VBar();
    // The option mirrors the bar's state, so the style returns the real rectangles of the down
    // arrow and the thumb. The assertions stop the test when the style draws no arrow.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect addLine
        = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar);
    const QRect thumb
        = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    ASSERT_FALSE(addLine.isEmpty());
    ASSERT_FALSE(thumb.isEmpty());

    // Only the first logged call is checked: the arrow click must begin with a line down, code 1.
    QTest::mouseClick(bar, Qt::LeftButton, {}, addLine.center());
    ASSERT_FALSE(m_view.m_calls.empty());
    EXPECT_EQ(m_view.m_calls.front(), "V 1 0");

    // A drag tracks, and the release gives the final thumb position.
    m_view.m_calls.clear();
    m_view.m_nSetPos = 800;
    // Each track call moves the bar to 800. The first call is a thumb track below the starting
    // 500, and the release reports a thumb position, code 4, at 800 because the view had already
    // put the thumb there.
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
    QTest::mouseMove(bar, thumb.center() + QPoint(0, 60));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb.center() + QPoint(0, 60));
    ASSERT_GE(m_view.m_calls.size(), 2u);
    EXPECT_EQ(m_view.m_calls.front().substr(0, 4), "V 5 ");
    EXPECT_GT(std::stoi(m_view.m_calls.front().substr(4)), 500);
    EXPECT_EQ(m_view.m_calls.back(), "V 4 800");
    EXPECT_EQ(bar->value(), 800);
}

// "Scroll here" of a bar's context menu sets the bar's value directly; it reaches the view as a
// thumb position, and the bar then shows what the view made of it.
TEST_F(ViewWidgetTest, ScrollHereReachesTheHandlerAsAThumbPosition)
{
    ShowBar(SB_HORZ, 100);
    m_view.m_nSetPos = 650;
    QScrollBar* bar = HBar();
    // Three quarters along the range 0..1000 lies past 500, which the position check below relies
    // on.
    const QPoint at(bar->width() * 3 / 4, bar->height() / 2);
    // The context menu runs its own event loop inside sendEvent, so this queued call runs while
    // the menu is open. Down selects the first entry and Return activates it.
    QTimer::singleShot(0, [] {
        // The menu's first entry is "Scroll here".
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(qobject_cast<QMenu*>(menu), nullptr);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &event);

    // The menu gives exactly one call, a thumb position with no track before it, and the bar then
    // shows the 650 that the handler set.
    ASSERT_EQ(m_view.m_calls.size(), 1u);
    EXPECT_EQ(m_view.m_calls.front().substr(0, 4), "H 4 ");
    EXPECT_GT(std::stoi(m_view.m_calls.front().substr(4)), 500);
    EXPECT_EQ(bar->value(), 650);
}

TEST_F(ViewWidgetTest, SettingTheBarsCallsNoHandler)
{
    ShowBar(SB_HORZ, 0);
    ShowBar(SB_VERT, 0);
    // Positions set from code, here including the range maximum 1000, reach no handler, unlike the
    // user's actions.
    m_widget->SetScrollPos(SB_HORZ, 700, true);
    m_widget->SetScrollPos(SB_VERT, 1000, true);
    EXPECT_TRUE(m_view.m_calls.empty());
    EXPECT_EQ(HBar()->value(), 700);
    EXPECT_EQ(VBar()->value(), 1000);
}

TEST_F(ViewWidgetTest, WheelScrollsThreeLinesPerNotch)
{
    struct Case {
        const char* name;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        int events; // sent this many times
        Calls expected;
    };
    // Qt reports 120 angle units per notch, and each notch gives three line calls. So 120 up gives
    // three line ups, and 240 down gives six line downs.
    const Calls up3(3, "V 0 0");
    const Calls down6(6, "V 1 0");
    const Calls left3(3, "H 0 0");
    const Case cases[] = {
        {"one notch up", QPoint(0, 120), {}, 1, up3},
        {"two notches down", QPoint(0, -240), {}, 1, down6},
        {"shift scrolls sideways", QPoint(0, 120), Qt::ShiftModifier, 1, left3},
        {"horizontal wheel", QPoint(120, 0), {}, 1, left3},
        {"half notches add up", QPoint(0, 60), {}, 2, up3},
        {"half a notch does nothing yet", QPoint(0, 60), {}, 1, {}},
    };
    ShowBar(SB_HORZ, 500);
    ShowBar(SB_VERT, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_view.m_calls.clear();
        for (int i = 0; i < c.events; ++i) {
            QWheelEvent wheel(QPointF(50, 50), m_widget->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                c.angle, Qt::NoButton, c.modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(m_widget->viewport(), &wheel);
        }
        EXPECT_EQ(m_view.m_calls, c.expected);
        // Leave no half notch behind for the next case.
        m_widget->ShowScrollBar(SB_VERT, false);
        m_widget->ShowScrollBar(SB_HORZ, false);
        // The reset event is sent while both bars are hidden, so it cannot cause a call of its
        // own.
        QWheelEvent reset(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 1), Qt::NoButton, {},
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_widget->viewport(), &reset);
        ShowBar(SB_HORZ, 500);
        ShowBar(SB_VERT, 500);
    }

    // Over a bar the wheel steps the same three lines, whichever way it turns; the bar shows only
    // what the view put there.
    for (QScrollBar* bar : {HBar(), VBar()}) {
        const bool horizontal = bar == HBar();
        SCOPED_TRACE(horizontal ? "horizontal bar" : "vertical bar");
        m_view.m_calls.clear();
        const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
        QWheelEvent wheel(
            at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
        EXPECT_EQ(m_view.m_calls, Calls(3, horizontal ? "H 1 0" : "V 1 0"));
        EXPECT_EQ(bar->value(), 500);
    }

    // Over a board that fits there is no bar and nothing to scroll.
    m_view.m_calls.clear();
    m_widget->ShowScrollBar(SB_VERT, false);
    // The horizontal bar is still shown, but a vertical turn with no vertical bar must not fall
    // back to it.
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, {},
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_widget->viewport(), &wheel);
    EXPECT_TRUE(m_view.m_calls.empty());
}

TEST_F(ViewWidgetTest, TheViewHasTheFocusOnceShown)
{
    EXPECT_TRUE(m_widget->hasFocus());
}

TEST_F(ViewWidgetTest, OnlyARealFocusLossReachesTheView)
{
    struct Case {
        Qt::FocusReason reason;
        int forwarded;
    };
    // Focus lost to a popup or to the menu bar does not reach the view; every other reason reaches
    // OnKillFocus once.
    const Case cases[] = {
        {Qt::PopupFocusReason, 0},
        {Qt::MenuBarFocusReason, 0},
        {Qt::ActiveWindowFocusReason, 1},
        {Qt::MouseFocusReason, 1},
        {Qt::TabFocusReason, 1},
        {Qt::OtherFocusReason, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        m_view.m_nKillFocus = 0;
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(m_widget.get(), &out);
        EXPECT_EQ(m_view.m_nKillFocus, c.forwarded);
    }

    // The same through Qt itself: a popup menu, then another window.
    m_view.m_nKillFocus = 0;
    QMenu menu;
    menu.addAction("x");
    // A real popup takes the focus with the popup reason, so closing it must leave the count at 0.
    menu.popup(m_widget->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.close();
    QApplication::processEvents();
    EXPECT_EQ(m_view.m_nKillFocus, 0);

    QWidget other;
    // With StrongFocus the other window takes the keyboard focus when it is activated, so the
    // widget loses it for the active-window reason and the count becomes 1.
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(m_view.m_nKillFocus, 1);
}

TEST_F(ViewWidgetTest, ADetachedViewHearsNothingMore)
{
    // Detaching clears the view's window pointer, and later clicks and focus loss reach no
    // handler.
    m_widget->AttachView(nullptr);
    EXPECT_EQ(m_view.GetWnd(), nullptr);
    QTest::mouseClick(m_widget->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(m_widget.get(), &out);
    EXPECT_TRUE(m_view.m_calls.empty());
    EXPECT_EQ(m_view.m_nKillFocus, 0);

    // Destroying the window detaches it from its view first.
    m_widget->AttachView(&m_view);
    EXPECT_EQ(m_view.GetWnd(), m_widget.get());
    // Destroying the widget while the view is attached leaves the view with no window.
    m_widget.reset();
    EXPECT_EQ(m_view.GetWnd(), nullptr);
}

TEST(ViewWidgetTimer, IntervalsKeepTheTimerLimits)
{
    // Requests below 10 ms run at 10 ms, and requests above INT_MAX are capped at INT_MAX,
    // including 0x80000000, which does not fit in an int.
    const struct {
        unsigned requested;
        int effective;
    } cases[] = {
        {0, 10},
        {9, 10},
        {10, 10},
        {100, 100},
        {static_cast<unsigned>(INT_MAX), INT_MAX},
        {0x80000000u, INT_MAX},
        {static_cast<unsigned>(-1), INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CViewWidget::EffectiveTimerInterval(c.requested), c.effective) << c.requested;
}

TEST(ViewWidgetTimer, EachExpiryIsDueOneIntervalAfterTheLastOneOrAtOnce)
{
    using namespace std::chrono_literals;
    // Any time point works as t0; 1000 ms after the clock's epoch keeps it away from zero.
    const CViewWidget::TimerClock::time_point t0{1000ms};
    const struct {
        const char* name;
        std::chrono::milliseconds seenAfter; // when the next due time is worked out, after t0
        std::chrono::milliseconds interval;
        std::chrono::milliseconds due; // after t0
    } cases[] = {
        {"on time", 0ms, 10ms, 10ms},
        {"late, but before the next is due", 7ms, 10ms, 10ms},
        {"exactly at the next due time", 10ms, 10ms, 10ms},
        {"later than the next due time", 25ms, 10ms, 25ms},
        {"the largest interval", 5ms, std::chrono::milliseconds(INT_MAX), std::chrono::milliseconds(INT_MAX)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CViewWidget::NextTimerDeadline(t0, c.interval, t0 + c.seenAfter), t0 + c.due) << c.name;
}

// A tick that takes its time and then kills and re-arms its timer, as auto-update does, leaves the
// next expiry due one interval after this one was due, not one interval after the re-arm.
TEST_F(ViewWidgetTest, ATimerReArmedInItsTickKeepsItsSchedule)
{
    using namespace std::chrono_literals;
    std::vector<CViewWidget::TimerClock::time_point> scheduled;
    std::vector<CViewWidget::TimerClock::time_point> rearmed;
    // During a tick, TimerDue already reports the next expiry. The 5 ms sleep and the re-arm must
    // leave it unchanged, so rearmed[0] is first + 200 ms and matches scheduled[0].
    m_view.m_onTimer = [&](unsigned id) {
        scheduled.push_back(m_widget->TimerDue(id));
        std::this_thread::sleep_for(5ms);
        m_widget->KillTimer(id);
        m_widget->SetTimer(id, 200);
        rearmed.push_back(m_widget->TimerDue(id));
    };
    m_widget->SetTimer(1, 200);
    const CViewWidget::TimerClock::time_point first = m_widget->TimerDue(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.m_ticks.size() >= 2; }, 5000));
    m_widget->KillTimer(1);
    // A killed timer reports a default time point as its due time.
    EXPECT_EQ(m_widget->TimerDue(1), CViewWidget::TimerClock::time_point{});
    ASSERT_EQ(rearmed.size(), scheduled.size());
    EXPECT_EQ(rearmed[0], first + 200ms);
    EXPECT_EQ(rearmed[1], first + 400ms);
    EXPECT_EQ(rearmed, scheduled);
}

TEST_F(ViewWidgetTest, TimersTickByIdUntilKilled)
{
    // A request of 0 ms is raised to the 10 ms minimum, so ticks come quickly.
    m_widget->SetTimer(7, 0); // runs at 10 ms
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.m_ticks.size() >= 2; }, 2000));
    EXPECT_EQ(m_view.m_ticks, (std::vector<unsigned>(m_view.m_ticks.size(), 7u)));
    m_widget->KillTimer(7);
    EXPECT_FALSE(m_widget->IsTimerArmed(7));
    const std::size_t ticks = m_view.m_ticks.size();
    // 60 ms covers six intervals, and no tick may arrive in that time.
    QTest::qWait(60);
    EXPECT_EQ(m_view.m_ticks.size(), ticks);
    m_widget->KillTimer(7); // again: harmless
    m_widget->KillTimer(42); // never armed: harmless

    // Killed and re-armed inside its own tick, as auto-update does, it keeps ticking.
    m_view.m_ticks.clear();
    m_view.m_onTimer = [&](unsigned id) {
        m_widget->KillTimer(id);
        m_widget->SetTimer(id, 10);
    };
    m_widget->SetTimer(1, 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_view.m_ticks.size() >= 3; }, 2000));
    m_widget->KillTimer(1);
}

TEST_F(ViewWidgetTest, NoTickAfterAKillEvenWhenBothWereDue)
{
    // Two timers due together; whichever ticks first kills the other, which must never tick.
    m_view.m_onTimer = [&](unsigned id) { m_widget->KillTimer(id == 1 ? 2 : 1); };
    m_widget->SetTimer(1, 10);
    m_widget->SetTimer(2, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.m_ticks.size() >= 3; }, 2000));
    m_widget->KillTimer(1);
    m_widget->KillTimer(2);
    EXPECT_EQ(m_view.m_ticks, std::vector<unsigned>(m_view.m_ticks.size(), m_view.m_ticks.front()));
}

TEST_F(ViewWidgetTest, PaintShowsWhatTheViewDrewAndErasesOnlyWhenAsked)
{
    // With no bar shown, the client area covers the whole 500x400 widget.
    EXPECT_EQ(m_widget->GetClientRect(), (CRect{0, 0, 500, 400}));
    m_view.m_bFillRed = true;
    // Grabbing the viewport paints it, which calls OnDraw and fills the whole client area red.
    QImage image = m_widget->viewport()->grab().toImage();
    EXPECT_EQ(m_view.m_pDrawWindow, m_widget.get());
    EXPECT_FALSE(m_view.m_bDrawPrinting);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(499, 399), qRgb(255, 0, 0));

    // Without erasing the old picture stays where the view draws nothing.
    m_view.m_bFillRed = false;
    // Invalidate(false) repaints without erasing, so pixels the view does not draw keep their old
    // red.
    m_widget->Invalidate(false);
    image = m_widget->viewport()->grab().toImage();
    EXPECT_EQ(image.pixel(250, 200), qRgb(255, 0, 0));

    const CRect erased{10, 20, 30, 40};
    // Erasing covers the rectangle 10,20 to 30,40 with its right and bottom edges left out. So
    // 29,39 turns white, while 30,39 and 29,40 stay red.
    m_widget->InvalidateRect(&erased, true);
    image = m_widget->viewport()->grab().toImage();
    EXPECT_EQ(image.pixel(10, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(29, 39), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(30, 39), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(29, 40), qRgb(255, 0, 0));
}

TEST_F(ViewWidgetTest, ClientAreaLeavesRoomForShownBars)
{
    ShowBar(SB_VERT, 0);
    const CRect client = m_widget->GetClientRect();
    // A shown vertical bar takes its width off the client area's right edge, and the height stays
    // 400.
    EXPECT_EQ(client.right, 500 - VBar()->width());
    EXPECT_LT(client.right, 500);
    EXPECT_EQ(client.bottom, 400);
    EXPECT_TRUE(VBar()->isVisible());
    m_widget->ShowScrollBar(SB_VERT, false);
    EXPECT_EQ(m_widget->GetClientRect(), (CRect{0, 0, 500, 400}));
}

TEST_F(ViewWidgetTest, ClientContextBelongsToTheWindowAndShowsItsDrawing)
{
    {
        // The inner block ends the context's life before the client image is read. The 8x8 fill
        // covers pixels 0..7, so 7,7 is blue and 8,8 keeps the white background.
        std::unique_ptr<CDC> dc = m_widget->GetClientDC();
        EXPECT_EQ(dc->GetWindow(), m_widget.get());
        EXPECT_FALSE(dc->m_bPrinting);
        dc->FillSolidRect(CRect{0, 0, 8, 8}, RGB(0, 0, 255));
    }
    EXPECT_EQ(m_widget->GetClientImage().pixel(7, 7), qRgb(0, 0, 255));
    EXPECT_EQ(m_widget->GetClientImage().pixel(8, 8), qRgb(255, 255, 255));
}

} // namespace

int main(int argc, char** argv)
{
    // The QApplication must exist before SetUp creates any widget.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

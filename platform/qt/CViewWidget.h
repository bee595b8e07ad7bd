#pragma once

#include "platform/framework/CWnd.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QImage>
#include <QRegion>

#include <chrono>
#include <map>

class CView;
class QPainter;
class QScrollBar;

// The window of a view: a client area with the two standard scroll bars. It draws the view at the
// screen's resolution (the client area's logical size times the device pixel ratio), pixel for
// pixel: on the screen straight into the window's pixels, elsewhere into an image of the client
// area that it then shows; it forwards mouse, scroll-bar, wheel, focus and timer input to
// the view's handlers, and moves its scroll bars only where the view puts them. Everything the
// view sees is in device pixels: the client rectangle, pointer positions and invalidations.
class CViewWidget : public QAbstractScrollArea, public CWnd {
    Q_OBJECT
public:
    using TimerClock = std::chrono::steady_clock;

    explicit CViewWidget(QWidget* parent = nullptr);
    ~CViewWidget() override;

    // Hosts pView (not owned) and attaches this window to it; null detaches the current view,
    // which must happen before that view is destroyed.
    void AttachView(CView* pView);
    CView* GetView() const { return m_pView; }

    // The client area's image size: each logical size times the ratio, a fraction counting as
    // a whole pixel.
    CRect GetClientRect() const override;
    double GetPixelRatio() const override;
    void ShowScrollBar(int bar, bool show) override;
    void EnableScrollBar(int bar, int arrows) override;
    void SetScrollRange(int bar, int minPos, int maxPos, bool redraw) override;
    void SetScrollPos(int bar, int pos, bool redraw) override;
    void InvalidateRect(const CRect* rect, bool erase) override;
    // Intervals below 10 ms run at 10 ms, those above 2^31 - 1 ms at 2^31 - 1 ms. Expiries keep
    // to the interval without drift: each is due one interval after the one before it was due,
    // and a timer re-armed inside its own tick keeps that schedule; a tick that comes too late
    // for the next one's deadline makes that one due at once, never several in a row.
    void SetTimer(unsigned id, unsigned elapseMs) override;
    void KillTimer(unsigned id) override;
    void SetFocus() override;
    // A context on the client area's image; what it draws shows at the next paint.
    std::unique_ptr<CDC> GetClientDC() override;

    // The interval a timer of elapseMs actually runs at.
    static int EffectiveTimerInterval(unsigned elapseMs);
    // When a timer that was last due at lastDue is due again, seen at now: one interval later,
    // or now if that has passed already.
    static TimerClock::time_point NextTimerDeadline(
        TimerClock::time_point lastDue, std::chrono::milliseconds interval, TimerClock::time_point now);
    // Whether timer id is armed.
    bool IsTimerArmed(unsigned id) const;
    // When timer id is due next; the clock's epoch when it is not armed.
    TimerClock::time_point TimerDue(unsigned id) const;
    // Whether the view is handling a tick of one of its timers now.
    bool IsInTimerTick() const { return m_bInTick; }

    // The client area's image as the last paint left it.
    const QImage& GetClientImage() const;

    // The device pixel of the client image under a pointer position in logical client
    // coordinates, on the screen where the image is shown: the pixel the position lies in.
    CPoint DevicePoint(QPointF position) const;
    // A mouse event's position in logical client coordinates, with the fraction of a logical
    // pixel that the pointer's device position gives it.
    QPointF PrecisePosition(const QMouseEvent* event) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* Bar(int bar) const;
    QSize ImageSize() const;
    // How far the client area's corner, at origin in device pixels, lies from the whole pixel
    // where the image's corner goes; each coordinate within -0.5 to 0.5.
    static QPointF ImageOffset(QPointF origin);
    // The same for the client area's place in its window on the screen.
    QPointF ScreenImageOffset() const;
    // The image sized to the client area; a new one starts white. Answers whether it is new.
    bool EnsureImage();
    // Draws the paint of area (in image pixels) straight into the window's backing store, which
    // painter paints on, when that is an image of 32-bit pixels placed one to one and the paint
    // covers one rectangle of it. Answers whether it did; if not, nothing was drawn.
    bool PaintIntoBackingStore(QPainter& painter, QPointF origin, const QRect& area);
    // Brings m_image up to what the window shows, when paints went straight to the window.
    void TakeShownPixels() const;
    void OnBarAction(int bar, int action);
    void OnBarReleased(int bar);
    // A change of the bar's value that no action reported.
    void OnBarValue(int bar, int value);
    // Turns wheel angle on bar into three line steps per notch.
    void Wheel(int bar, int delta);
    // Calls the view's scroll handler, then puts the bar back where the view last set it.
    void Scroll(int bar, unsigned code, unsigned pos);

    CView* m_pView = nullptr;
    // The client area's pixels. Paints on the screen draw straight into the window's backing
    // store, which keeps them between paints; the image follows it only when asked for.
    mutable QImage m_image;
    enum class ImageState {
        Shown, // the image holds what the window shows
        Behind, // paints have drawn into the window since
        Ahead, // the image holds drawing the window does not show yet
    };
    mutable ImageState m_imageState = ImageState::Shown;
    QRegion m_eraseRegion; // invalidated with erasing since the last paint
    int m_nBarPos[2] = {0, 0}; // where the view last put each bar
    bool m_bBarShown[2] = {false, false};
    bool m_bScrolling = false; // inside a scroll handler
    bool m_bSettingBar = false; // inside SetScrollRange or SetScrollPos
    int m_nWheelDelta[2] = {0, 0}; // wheel angle not yet turned into line steps
    struct Timer {
        QBasicTimer timer; // the platform timer, always started for the time left to due
        TimerClock::time_point due;
        std::chrono::milliseconds interval{0};
    };
    // Starts t's platform timer for its due time.
    void ArmTimer(Timer& t, TimerClock::time_point now);
    std::map<unsigned, Timer> m_timers;
    // Inside the tick of timer m_nTickId, which was due at m_tickDue.
    bool m_bInTick = false;
    unsigned m_nTickId = 0;
    TimerClock::time_point m_tickDue;
};

#include "platform/qt/CViewWidget.h"

#include "platform/qt/CImageDC.h"

#include "platform/framework/CView.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Key and button flags that come with a mouse message.
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;
constexpr unsigned MK_MBUTTON = 0x0010;

// One notch of a common mouse wheel, and the line steps it scrolls.
constexpr int kWheelNotch = 120;
constexpr int kLinesPerNotch = 3;

constexpr COLORREF kWindowBackground = RGB(255, 255, 255);

unsigned MouseFlags(const QMouseEvent* event)
{
    unsigned flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event->buttons() & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The whole pixel that a coordinate lies in. Positions reach us in logical pixels and come back
// to device pixels through a multiplication that may land a hair below a whole pixel it meant.
int PixelAt(double v)
{
    return static_cast<int>(std::floor(v + 1e-6));
}

// The whole pixels that a rectangle with fractional edges touches.
QRect OuterRect(double left, double top, double right, double bottom)
{
    const int x0 = static_cast<int>(std::floor(left));
    const int y0 = static_cast<int>(std::floor(top));
    return QRect(x0, y0, static_cast<int>(std::ceil(right)) - x0, static_cast<int>(std::ceil(bottom)) - y0);
}

// Whole device pixels that a logical length covers; a fraction of one counts as one.
int DevicePixels(int logical, double ratio)
{
    return static_cast<int>(std::ceil(logical * ratio - 1e-6));
}

// A client-area context: what it draws lands in the window's image and is shown at once.
class CClientImageDC final : public CImageDC {
public:
    CClientImageDC(QImage& image, CWnd* pWnd, QWidget* viewport)
        : CImageDC(image, pWnd)
        , m_viewport(viewport)
    { }
    ~CClientImageDC() override
    {
        if (HasDrawn() && m_viewport != nullptr)
            m_viewport->update();
    }

private:
    QPointer<QWidget> m_viewport;
};

} // namespace

CViewWidget::CViewWidget(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (int bar : {SB_HORZ, SB_VERT}) {
        QScrollBar* scrollBar = Bar(bar);
        scrollBar->setFocusPolicy(Qt::NoFocus);
        scrollBar->setRange(0, 0);
        connect(scrollBar, &QAbstractSlider::actionTriggered, this,
            [this, bar](int action) { OnBarAction(bar, action); });
        connect(scrollBar, &QAbstractSlider::sliderReleased, this, [this, bar] { OnBarReleased(bar); });
        connect(scrollBar, &QAbstractSlider::valueChanged, this,
            [this, bar](int value) { OnBarValue(bar, value); });
        // The wheel over a bar scrolls as it does over the board, not by the slider's own step.
        scrollBar->installEventFilter(this);
    }
}

CViewWidget::~CViewWidget()
{
    // Nothing may reach the view once the window is going away.
    AttachView(nullptr);
    m_timers.clear();
}

void CViewWidget::AttachView(CView* pView)
{
    if (m_pView != nullptr && m_pView->GetWnd() == this)
        m_pView->AttachWindow(nullptr);
    m_pView = pView;
    if (m_pView != nullptr)
        m_pView->AttachWindow(this);
}

QScrollBar* CViewWidget::Bar(int bar) const
{
    return bar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
}

CRect CViewWidget::GetClientRect() const
{
    const QSize size = ImageSize();
    return CRect{0, 0, size.width(), size.height()};
}

double CViewWidget::GetPixelRatio() const
{
    return viewport()->devicePixelRatio();
}

QSize CViewWidget::ImageSize() const
{
    const double ratio = GetPixelRatio();
    const QSize size = viewport()->size();
    return QSize(DevicePixels(size.width(), ratio), DevicePixels(size.height(), ratio));
}

QPointF CViewWidget::ImageOffset(QPointF origin)
{
    return QPointF(origin.x() - std::round(origin.x()), origin.y() - std::round(origin.y()));
}

QPointF CViewWidget::ScreenImageOffset() const
{
    return ImageOffset(viewport()->mapTo(viewport()->window(), QPointF(0, 0)) * GetPixelRatio());
}

CPoint CViewWidget::DevicePoint(QPointF position) const
{
    const double ratio = GetPixelRatio();
    const QPointF offset = ScreenImageOffset();
    return CPoint{PixelAt(position.x() * ratio + offset.x()), PixelAt(position.y() * ratio + offset.y())};
}

void CViewWidget::ShowScrollBar(int bar, bool show)
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return;
    if (m_bBarShown[bar] == show)
        return;
    m_bBarShown[bar] = show;
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (bar == SB_HORZ)
        setHorizontalScrollBarPolicy(policy);
    else
        setVerticalScrollBarPolicy(policy);
}

void CViewWidget::EnableScrollBar(int bar, int arrows)
{
    if (bar == SB_HORZ || bar == SB_VERT)
        Bar(bar)->setEnabled(arrows == ESB_ENABLE_BOTH);
}

void CViewWidget::SetScrollRange(int bar, int minPos, int maxPos, bool /*redraw*/)
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return;
    m_bSettingBar = true;
    Bar(bar)->setRange(minPos, maxPos);
    m_bSettingBar = false;
    m_nBarPos[bar] = Bar(bar)->value();
}

void CViewWidget::SetScrollPos(int bar, int pos, bool /*redraw*/)
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return;
    m_bSettingBar = true;
    Bar(bar)->setValue(pos);
    m_bSettingBar = false;
    m_nBarPos[bar] = Bar(bar)->value();
}

void CViewWidget::InvalidateRect(const CRect* rect, bool erase)
{
    const QRect area = rect == nullptr
        ? QRect(QPoint(0, 0), ImageSize())
        : QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    if (area.isEmpty())
        return;
    if (erase)
        m_eraseRegion += area;
    if (rect == nullptr) {
        viewport()->update();
        return;
    }
    // The logical pixels that show any of the device pixels.
    const double ratio = GetPixelRatio();
    const QPointF offset = ScreenImageOffset();
    viewport()->update(OuterRect((area.left() - offset.x()) / ratio, (area.top() - offset.y()) / ratio,
        (area.left() + area.width() - offset.x()) / ratio,
        (area.top() + area.height() - offset.y()) / ratio));
}

int CViewWidget::EffectiveTimerInterval(unsigned elapseMs)
{
    if (elapseMs < 10)
        return 10;
    if (elapseMs > static_cast<unsigned>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(elapseMs);
}

CViewWidget::TimerClock::time_point CViewWidget::NextTimerDeadline(
    TimerClock::time_point lastDue, std::chrono::milliseconds interval, TimerClock::time_point now)
{
    const TimerClock::time_point next = lastDue + interval;
    return next < now ? now : next;
}

void CViewWidget::ArmTimer(Timer& t, TimerClock::time_point now)
{
    // Qt's timers count whole milliseconds; the nearest one keeps the error below half of one,
    // and as every due time derives from the one before, the errors do not add up.
    const auto left = std::chrono::round<std::chrono::milliseconds>(t.due - now).count();
    t.timer.start(static_cast<int>(std::clamp<std::int64_t>(left, 0, INT_MAX)), Qt::PreciseTimer, this);
}

void CViewWidget::SetTimer(unsigned id, unsigned elapseMs)
{
    const TimerClock::time_point now = TimerClock::now();
    Timer& t = m_timers[id];
    t.interval = std::chrono::milliseconds(EffectiveTimerInterval(elapseMs));
    // Re-armed in its own tick, the timer keeps its schedule; otherwise it counts from now.
    t.due = m_bInTick && id == m_nTickId ? NextTimerDeadline(m_tickDue, t.interval, now) : now + t.interval;
    ArmTimer(t, now);
}

void CViewWidget::KillTimer(unsigned id)
{
    m_timers.erase(id);
}

bool CViewWidget::IsTimerArmed(unsigned id) const
{
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second.timer.isActive();
}

CViewWidget::TimerClock::time_point CViewWidget::TimerDue(unsigned id) const
{
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second.timer.isActive() ? it->second.due : TimerClock::time_point{};
}

void CViewWidget::timerEvent(QTimerEvent* event)
{
    for (auto& [id, t] : m_timers) {
        if (t.timer.timerId() == event->timerId()) {
            const unsigned timerId = id;
            const TimerClock::time_point due = t.due;
            // Periodic: the next expiry is due one interval on, unless the tick re-arms it.
            const TimerClock::time_point now = TimerClock::now();
            t.due = NextTimerDeadline(due, t.interval, now);
            ArmTimer(t, now);
            if (m_pView != nullptr) {
                const bool wasInTick = std::exchange(m_bInTick, true);
                const unsigned outerId = std::exchange(m_nTickId, timerId);
                const TimerClock::time_point outerDue = std::exchange(m_tickDue, due);
                m_pView->OnTimer(timerId);
                m_bInTick = wasInTick;
                m_nTickId = outerId;
                m_tickDue = outerDue;
            }
            return;
        }
    }
    // A stale expiry of a timer killed meanwhile, or another object's timer.
    QAbstractScrollArea::timerEvent(event);
}

void CViewWidget::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

bool CViewWidget::EnsureImage()
{
    const QSize size = ImageSize();
    const double ratio = GetPixelRatio();
    if (m_image.size() == size && m_image.devicePixelRatio() == ratio)
        return false;
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(CImageDC::PixelOf(kWindowBackground));
    return true;
}

std::unique_ptr<CDC> CViewWidget::GetClientDC()
{
    EnsureImage();
    return std::make_unique<CClientImageDC>(m_image, this, viewport());
}

void CViewWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The image's pixels are the screen's: its corner goes on the whole device pixel nearest to
    // the client area's corner, where Qt would round it, and Qt copies it one to one.
    const QPointF origin = painter.deviceTransform().map(QPointF(0, 0));
    const QPointF offset = ImageOffset(origin);
    const double ratio = GetPixelRatio();
    // The image keeps what earlier paints drew, so a paint redraws only the image pixels under
    // its own rectangle; a new image is drawn whole.
    const QRect area = event->rect();
    const QRect clip = EnsureImage()
        ? m_image.rect()
        : OuterRect(area.left() * ratio + offset.x(), area.top() * ratio + offset.y(),
            (area.left() + area.width()) * ratio + offset.x(),
            (area.top() + area.height()) * ratio + offset.y());
    if (!m_eraseRegion.isEmpty()) {
        CImageDC erase(m_image, nullptr);
        for (const QRect& rect : m_eraseRegion)
            erase.FillSolidRect(
                CRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, kWindowBackground);
        m_eraseRegion = QRegion();
    }
    if (m_pView != nullptr) {
        CImageDC dc(m_image, this, clip);
        m_pView->OnDraw(&dc);
    }
    painter.drawImage(QPointF(-offset.x() / ratio, -offset.y() / ratio), m_image);
}

void CViewWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_pView == nullptr)
        return;
    if (event->button() == Qt::LeftButton)
        m_pView->OnLButtonDown(MouseFlags(event), DevicePoint(event->position()));
    else if (event->button() == Qt::RightButton)
        m_pView->OnRButtonDown(MouseFlags(event), DevicePoint(event->position()));
}

void CViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives only as this event.
    event->accept();
    if (m_pView == nullptr)
        return;
    if (event->button() == Qt::LeftButton)
        m_pView->OnLButtonDblClk(MouseFlags(event), DevicePoint(event->position()));
    else if (event->button() == Qt::RightButton)
        m_pView->OnRButtonDblClk(MouseFlags(event), DevicePoint(event->position()));
}

void CViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Releases mean nothing to the view, but they are its own.
    event->accept();
}

void CViewWidget::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const QPoint angle = event->angleDelta();
    const bool horizontal = (event->modifiers() & Qt::ShiftModifier) || (angle.y() == 0 && angle.x() != 0);
    Wheel(horizontal ? SB_HORZ : SB_VERT, angle.y() != 0 ? angle.y() : angle.x());
}

bool CViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        for (int bar : {SB_HORZ, SB_VERT}) {
            if (watched == Bar(bar)) {
                // Either wheel direction turns the bar under the pointer.
                const QPoint angle = static_cast<QWheelEvent*>(event)->angleDelta();
                Wheel(bar, angle.y() != 0 ? angle.y() : angle.x());
                event->accept();
                return true;
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CViewWidget::Wheel(int bar, int delta)
{
    // A hidden bar has nothing to scroll.
    if (!m_bBarShown[bar] || !Bar(bar)->isEnabled()) {
        m_nWheelDelta[bar] = 0;
        return;
    }
    m_nWheelDelta[bar] += delta;
    while (m_nWheelDelta[bar] >= kWheelNotch) {
        m_nWheelDelta[bar] -= kWheelNotch;
        for (int i = 0; i < kLinesPerNotch; ++i)
            Scroll(bar, SB_LINEUP, 0);
    }
    while (m_nWheelDelta[bar] <= -kWheelNotch) {
        m_nWheelDelta[bar] += kWheelNotch;
        for (int i = 0; i < kLinesPerNotch; ++i)
            Scroll(bar, SB_LINEDOWN, 0);
    }
}

void CViewWidget::keyPressEvent(QKeyEvent* event)
{
    // Keys do not scroll the view; they go on to the frame.
    event->ignore();
}

void CViewWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button belongs to the view's press handler; no menu.
    event->accept();
}

void CViewWidget::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A popup menu or the menu bar borrows the keyboard only for a moment; the focus counts as
    // staying in the view then.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::MenuBarFocusReason)
        return;
    if (m_pView != nullptr)
        m_pView->OnKillFocus();
}

void CViewWidget::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void CViewWidget::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // The view scrolls itself through its handlers and repaints; moving the bar moves nothing.
}

void CViewWidget::OnBarAction(int bar, int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        Scroll(bar, SB_LINEUP, 0);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        Scroll(bar, SB_LINEDOWN, 0);
        break;
    case QAbstractSlider::SliderPageStepSub:
        Scroll(bar, SB_PAGEUP, 0);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        Scroll(bar, SB_PAGEDOWN, 0);
        break;
    case QAbstractSlider::SliderToMinimum:
        Scroll(bar, SB_TOP, 0);
        break;
    case QAbstractSlider::SliderToMaximum:
        Scroll(bar, SB_BOTTOM, 0);
        break;
    case QAbstractSlider::SliderMove:
        // value() still holds the old position here.
        Scroll(bar, SB_THUMBTRACK, static_cast<unsigned>(Bar(bar)->sliderPosition()));
        break;
    default:
        break;
    }
}

void CViewWidget::OnBarReleased(int bar)
{
    Scroll(bar, SB_THUMBPOSITION, static_cast<unsigned>(Bar(bar)->sliderPosition()));
}

void CViewWidget::OnBarValue(int bar, int value)
{
    // A value set from outside the view's handlers and the bar's actions (the bar's own "scroll
    // here" sets it directly) is a thumb position, as a released drag would be.
    if (m_bScrolling || m_bSettingBar || Bar(bar)->isSliderDown() || value == m_nBarPos[bar])
        return;
    Scroll(bar, SB_THUMBPOSITION, static_cast<unsigned>(value));
}

void CViewWidget::Scroll(int bar, unsigned code, unsigned pos)
{
    if (m_bScrolling)
        return;
    m_bScrolling = true;
    if (m_pView != nullptr) {
        if (bar == SB_HORZ)
            m_pView->OnHScroll(code, pos);
        else
            m_pView->OnVScroll(code, pos);
    }
    // The bar shows only what the view set, whatever the user's gesture did to it.
    QScrollBar* scrollBar = Bar(bar);
    if (scrollBar->value() != m_nBarPos[bar] || scrollBar->sliderPosition() != m_nBarPos[bar])
        scrollBar->setValue(m_nBarPos[bar]);
    m_bScrolling = false;
}

#include "platform/qt/WaylandTitleRoom.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Qt's Wayland title bar: the frame's margins, the icon's place, the buttons on the right.
constexpr int kFrameSide = 3;
constexpr int kSpacing = 5;
constexpr int kIconWidth = 22;
constexpr int kButtonWidth = 18;
constexpr int kButtonsRightMargin = 8;
constexpr int kTitlePixelSize = 14;
// Rounding in the bar's own arithmetic, and type that measures a hair wider when drawn.
constexpr int kSlack = 4;

} // namespace

int WaylandTitleRoomWidth(const QString& title, bool withIcon)
{
    if (title.isEmpty())
        return 0;
    // The bar centres the text by its width in the application's font, then draws it in 14-pixel
    // type from there.
    const QFont font = QGuiApplication::font();
    QFont drawn = font;
    drawn.setPixelSize(kTitlePixelSize);
    const double centred = QFontMetricsF(font).horizontalAdvance(title);
    const double shown = QFontMetricsF(drawn).horizontalAdvance(title);
    // The room for the text: from after the icon to before the minimize button and its spacing.
    const int left = kFrameSide + kSpacing + (withIcon ? kIconWidth + kSpacing : 0);
    const int right = 3 * kButtonWidth + 2 * kSpacing + kButtonsRightMargin + kSpacing - 1;
    // The whole bar's width W: (W - centred) / 2 >= left, and (W - centred) / 2 + shown <= W - right.
    const double whole = std::max(2.0 * left + centred, 2.0 * shown - centred + 2.0 * right);
    return static_cast<int>(std::ceil(whole)) - 2 * kFrameSide + kSlack;
}

CWaylandTitleRoom::CWaylandTitleRoom(QObject* parent)
    : QObject(parent)
{ }

void CWaylandTitleRoom::MakeRoom(QWidget* window)
{
    // Dialogs only: a main window the user made narrow keeps the width given it.
    if (!window->isWindow() || window->windowType() != Qt::Dialog
        || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const int needed = WaylandTitleRoomWidth(window->windowTitle(), !window->windowIcon().isNull());
    if (window->width() >= needed)
        return;
    const int added = needed - window->width();
    if (window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(needed);
    else
        window->setMinimumWidth(needed);
    // Contents placed by hand stay in the middle of the wider window.
    if (window->layout() == nullptr) {
        for (QObject* child : window->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && !widget->isWindow())
                widget->move(widget->x() + added / 2, widget->y());
        }
    }
}

bool CWaylandTitleRoom::eventFilter(QObject* watched, QEvent* event)
{
    // After the window's own handling of its showing, which may fix its size, and before its first
    // frame; and on a new title while it is shown.
    const bool titled = event->type() == QEvent::ShowToParent
        || (event->type() == QEvent::WindowTitleChange && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isVisible());
    if (titled && watched->isWidgetType())
        MakeRoom(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

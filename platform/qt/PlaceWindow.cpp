/*
 * Centres the window's rectangle on the area, then pulls it inside the available geometry of the
 * screen under the area's centre, or of the primary screen, before setting it.
 */
#include "platform/qt/PlaceWindow.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void PlaceClientAreaCentred(QWidget& window, const QRect& area)
{
    QRect placed(QPoint(), window.size());
    placed.moveCenter(area.center());
    const QScreen* screen = QGuiApplication::screenAt(area.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect work = screen->availableGeometry();
        // With a work area from 0 to 1919 and a width of 800, a left edge of 1500 becomes 1120;
        // max comes last, so a window wider than the work area keeps its left edge at the work
        // area's left.
        placed.moveLeft(std::max(work.left(), std::min(placed.left(), work.right() + 1 - placed.width())));
        placed.moveTop(std::max(work.top(), std::min(placed.top(), work.bottom() + 1 - placed.height())));
    }
    // Setting the geometry, unlike moving, places the client area and tells the window manager so.
    window.setGeometry(placed);
}

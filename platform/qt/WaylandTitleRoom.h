#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The width a window's contents need on Qt's own Wayland title bar for the whole of title to show
// in it: the bar centres the title over the whole window, in 14-pixel type, and cuts it off where
// the window's icon (withIcon) stands on the left and its three buttons on the right.
int WaylandTitleRoomWidth(const QString& title, bool withIcon);

// On Wayland, where Qt draws the title bar itself, widens each dialog that is shown, and each
// shown dialog whose title changes, until its title shows whole; contents placed by hand stay in
// the middle. StartApplication installs it on the application on Wayland.
class CWaylandTitleRoom : public QObject {
public:
    explicit CWaylandTitleRoom(QObject* parent = nullptr);

    // Widens window as far as its title needs, if it is a dialog with Qt's title bar.
    static void MakeRoom(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

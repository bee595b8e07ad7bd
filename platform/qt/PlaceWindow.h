#pragma once

class QRect;
class QWidget;

// Places a top-level window that is not shown yet so that its client area is centred on area
// (global coordinates), kept inside the work area of the screen it lands on. Client areas, not
// frames: a window manager's frame is not known before the window is shown, while the client
// area of a window placed this way stands where it was put, with or without a window manager.
void PlaceClientAreaCentred(QWidget& window, const QRect& area);

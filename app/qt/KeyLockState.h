#pragma once

#include <QObject>

#include <functional>

// The keyboard's lock indicators as the window system reports them.
struct KeyLockState {
    bool kana = false;
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// On the xcb platform (with X11 built in): X11's named indicators. On Wayland: the locks that the
// last key event carried (see CWaylandKeyLockWatcher), all off before the first one. Every lock
// reads off anywhere else.
KeyLockState QueryKeyLockState();

// The locks in a Wayland keyboard's modifier mask (the compositor's depressed, latched and locked
// xkb modifiers together, as Qt hands them on): Caps Lock is xkb's Lock modifier, Num Lock its
// Mod2, as the standard keymaps assign them. Scroll Lock and Kana are no modifiers there and
// read off.
KeyLockState LocksFromWaylandModifiers(quint32 mask);

// Qt on Wayland has no call that asks for the lock state. The compositor sends the keyboard's
// modifiers, locks included, with every key; Qt passes them on as each key event's native
// modifiers. This watches all key events of the application, keeps the locks the last one carried
// for QueryKeyLockState, and calls onChange when they change.
class CWaylandKeyLockWatcher : public QObject {
public:
    explicit CWaylandKeyLockWatcher(std::function<void()> onChange, QObject* parent = nullptr);
    ~CWaylandKeyLockWatcher() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onChange;
};

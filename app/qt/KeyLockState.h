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

// On the xcb platform (with X11 built in): X11's named indicators. On Wayland: the locks as
// CWaylandKeyLockWatcher last heard them, all off before it heard any. Every lock reads off
// anywhere else.
KeyLockState QueryKeyLockState();

// The locks in a Wayland keyboard's modifier mask (the compositor's depressed, latched and locked
// xkb modifiers together, as Qt hands them on): Caps Lock is xkb's Lock modifier, Num Lock its
// Mod2, as the standard keymaps assign them. Scroll Lock and Kana are no modifiers there and
// read off.
KeyLockState LocksFromWaylandModifiers(quint32 mask);

// Qt on Wayland has no call that asks for the lock state. The compositor sends the keyboard's
// modifiers, locks included, whenever they change, to every keyboard object of the client that
// has the focus; a key that turns a lock off comes before the modifiers that say so. Built with
// libwayland, and where the compositor's first seat has a keyboard, this keeps a keyboard object
// of its own on that seat and follows its modifiers. Otherwise it reads the locks from the native modifiers
// of every key event of the application, which Qt takes from the modifiers last sent. Either way it keeps the
// locks for QueryKeyLockState and calls onChange when they change.
class CWaylandKeyLockWatcher : public QObject {
public:
    explicit CWaylandKeyLockWatcher(std::function<void()> onChange, QObject* parent = nullptr);
    ~CWaylandKeyLockWatcher() override;

    // Takes the locks in a modifier mask as the current ones; onChange when they differ.
    void Take(quint32 mask);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onChange;
    // The seat and keyboard objects of its own (a wl_seat, a wl_keyboard), or null.
    void* m_seat = nullptr;
    void* m_keyboard = nullptr;
};

#include "app/qt/KeyLockState.h"

#include <QGuiApplication>
#include <QKeyEvent>

#if defined(GRIDWICK_HAVE_WAYLAND)
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <unistd.h>
#endif

#include <utility>

namespace {

// xkb's real modifiers in their fixed order: Shift, Lock, Control, Mod1 to Mod5.
constexpr quint32 kXkbLock = 1u << 1;
constexpr quint32 kXkbMod2 = 1u << 4;

// The locks on Wayland as last heard.
KeyLockState g_waylandLocks;

bool IsWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

#if defined(GRIDWICK_HAVE_WAYLAND)
// The keyboard's events. The watcher's own object hears only modifiers: it takes them on in the
// event loop, after the key events that Qt queued before them.
void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t)
{
    ::close(fd);
}
void OnEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) { }
void OnLeave(void*, wl_keyboard*, uint32_t, wl_surface*) { }
void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) { }
void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t latched, uint32_t locked, uint32_t)
{
    // The locks that hold: not a lock key held down on its way to turn its lock off. The call
    // goes with the watcher if it goes first.
    auto* watcher = static_cast<CWaylandKeyLockWatcher*>(data);
    const quint32 mask = latched | locked;
    QMetaObject::invokeMethod(
        watcher, [watcher, mask] { watcher->Take(mask); }, Qt::QueuedConnection);
}
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) { }

const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnEnter, OnLeave, OnKey, OnModifiers, OnRepeatInfo};
#endif

} // namespace

KeyLockState LocksFromWaylandModifiers(quint32 mask)
{
    KeyLockState state;
    state.caps = (mask & kXkbLock) != 0;
    state.num = (mask & kXkbMod2) != 0;
    return state;
}

CWaylandKeyLockWatcher::CWaylandKeyLockWatcher(std::function<void()> onChange, QObject* parent)
    : QObject(parent)
    , m_onChange(std::move(onChange))
{
#if defined(GRIDWICK_HAVE_WAYLAND)
    // Qt's seat, when Qt has a keyboard on it: a seat that never had one refuses the request.
    QPlatformNativeInterface* native = IsWayland() ? QGuiApplication::platformNativeInterface() : nullptr;
    if (native != nullptr && native->nativeResourceForIntegration("wl_keyboard") != nullptr) {
        if (auto* seat = static_cast<wl_seat*>(native->nativeResourceForIntegration("wl_seat"))) {
            wl_keyboard* keyboard = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(keyboard, &kKeyboardListener, this);
            m_keyboard = keyboard;
            return;
        }
    }
#endif
    QCoreApplication::instance()->installEventFilter(this);
}

CWaylandKeyLockWatcher::~CWaylandKeyLockWatcher()
{
#if defined(GRIDWICK_HAVE_WAYLAND)
    if (m_keyboard != nullptr) {
        auto* keyboard = static_cast<wl_keyboard*>(m_keyboard);
        if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
            wl_keyboard_release(keyboard);
        else
            wl_keyboard_destroy(keyboard);
        return;
    }
#endif
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void CWaylandKeyLockWatcher::Take(quint32 mask)
{
    const KeyLockState locks = LocksFromWaylandModifiers(mask);
    if (locks.caps == g_waylandLocks.caps && locks.num == g_waylandLocks.num)
        return;
    g_waylandLocks = locks;
    if (m_onChange)
        m_onChange();
}

bool CWaylandKeyLockWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        Take(static_cast<QKeyEvent*>(event)->nativeModifiers());
    return QObject::eventFilter(watched, event);
}

// X11's headers define names such as KeyPress as macros: they come after everything else.
#if defined(GRIDWICK_HAVE_X11)
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

KeyLockState QueryKeyLockState()
{
    KeyLockState state;
    if (IsWayland())
        return g_waylandLocks;
#if defined(GRIDWICK_HAVE_X11)
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return state;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr)
        return state;
    auto lit = [display](const char* name) {
        const Atom atom = XInternAtom(display, name, True);
        Bool on = False;
        if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
            return false;
        return on == True;
    };
    state.kana = lit("Kana");
    state.caps = lit("Caps Lock");
    state.num = lit("Num Lock");
    state.scroll = lit("Scroll Lock");
#endif
    return state;
}

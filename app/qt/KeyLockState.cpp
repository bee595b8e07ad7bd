#include "app/qt/KeyLockState.h"

#include <QGuiApplication>
#include <QKeyEvent>

#if defined(GRIDWICK_HAVE_WAYLAND)
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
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

// The seat's global, found in the registry; and the seat's capabilities.
struct SeatGlobal {
    uint32_t name = 0;
    uint32_t version = 0;
};
void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version)
{
    auto* seat = static_cast<SeatGlobal*>(data);
    if (seat->name == 0 && std::strcmp(interface, wl_seat_interface.name) == 0)
        *seat = SeatGlobal{name, version};
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) { }
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnCapabilities(void* data, wl_seat*, uint32_t capabilities)
{
    *static_cast<uint32_t*>(data) = capabilities;
}
void OnSeatName(void*, wl_seat*, const char*) { }
const wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};

// The capabilities, heard once: later changes are not followed.
uint32_t g_seatCapabilities = 0;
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
    // The first seat, bound afresh (Qt hands out its own only where one exists, and fails where
    // none does), asked on a queue of its own while it is set up; with a keyboard, a keyboard
    // object on it whose events Qt's own dispatch delivers.
    QPlatformNativeInterface* native = IsWayland() ? QGuiApplication::platformNativeInterface() : nullptr;
    auto* display = native != nullptr
        ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
        : nullptr;
    if (display != nullptr) {
        wl_event_queue* queue = wl_display_create_queue(display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        SeatGlobal global;
        wl_registry_add_listener(registry, &kRegistryListener, &global);
        wl_display_roundtrip_queue(display, queue);
        if (global.name != 0) {
            auto* seat = static_cast<wl_seat*>(wl_registry_bind(
                registry, global.name, &wl_seat_interface, std::min<uint32_t>(global.version, 5)));
            g_seatCapabilities = 0;
            wl_seat_add_listener(seat, &kSeatListener, &g_seatCapabilities);
            wl_display_roundtrip_queue(display, queue);
            if ((g_seatCapabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0) {
                wl_keyboard* keyboard = wl_seat_get_keyboard(seat);
                wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(keyboard), nullptr);
                wl_keyboard_add_listener(keyboard, &kKeyboardListener, this);
                m_keyboard = keyboard;
            }
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(seat), nullptr);
            m_seat = seat;
        }
        wl_registry_destroy(registry);
        wl_event_queue_destroy(queue);
        if (m_keyboard != nullptr)
            return;
    }
#endif
    QCoreApplication::instance()->installEventFilter(this);
}

CWaylandKeyLockWatcher::~CWaylandKeyLockWatcher()
{
#if defined(GRIDWICK_HAVE_WAYLAND)
    if (m_seat != nullptr) {
        auto* seat = static_cast<wl_seat*>(m_seat);
        if (auto* keyboard = static_cast<wl_keyboard*>(m_keyboard)) {
            if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
                wl_keyboard_release(keyboard);
            else
                wl_keyboard_destroy(keyboard);
        }
        if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
            wl_seat_release(seat);
        else
            wl_seat_destroy(seat);
    }
    if (m_keyboard != nullptr)
        return;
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

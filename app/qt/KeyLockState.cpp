#include "app/qt/KeyLockState.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <utility>

namespace {

// xkb's real modifiers in their fixed order: Shift, Lock, Control, Mod1 to Mod5.
constexpr quint32 kXkbLock = 1u << 1;
constexpr quint32 kXkbMod2 = 1u << 4;

// The locks the last key event on Wayland carried.
KeyLockState g_waylandLocks;

bool IsWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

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
    QCoreApplication::instance()->installEventFilter(this);
}

CWaylandKeyLockWatcher::~CWaylandKeyLockWatcher()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool CWaylandKeyLockWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const KeyLockState locks
            = LocksFromWaylandModifiers(static_cast<QKeyEvent*>(event)->nativeModifiers());
        if (locks.caps != g_waylandLocks.caps || locks.num != g_waylandLocks.num) {
            g_waylandLocks = locks;
            if (m_onChange)
                m_onChange();
        }
    }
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

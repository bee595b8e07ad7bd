#include "KeyLockState.h"

#include <QGuiApplication>

#if defined(GRIDWICK_HAVE_X11)
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

KeyLockState QueryKeyLockState()
{
    KeyLockState state;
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

#pragma once

// The keyboard's lock indicators as the window system reports them.
struct KeyLockState {
    bool kana = false;
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Asks X11 for its named indicators when the application runs on the xcb platform and the
// program was built with X11; every lock reads off otherwise.
KeyLockState QueryKeyLockState();

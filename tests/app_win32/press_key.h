#pragma once
// A key as the keyboard gives it, for the window's tests and screenshots: to the control with the
// focus, through the program's message loop (Deliver), with Ctrl and Shift held as modifiers say.

#include <windows.h>

#include <cstring>

#include "core/keys.h"
#include "window.h"

namespace pixmond::app::win32 {

// key: a virtual-key code; modifiers: Modifier flags (kCtrl, kShift; others are not held).
inline void PressKey(WPARAM key, unsigned modifiers = kNoModifier) {
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE held[256];
    std::memcpy(held, keys, sizeof keys);
    held[VK_CONTROL] = (modifiers & kCtrl) ? 0x80 : 0;
    held[VK_SHIFT] = (modifiers & kShift) ? 0x80 : 0;
    SetKeyboardState(held);
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Deliver(message);
    SetKeyboardState(keys);
}

}  // namespace pixmond::app::win32

#pragma once
// Reading a code on the screen, in Win32: the whole virtual desktop captured once in physical
// pixels (the program is per-monitor DPI aware), and a borderless window over it that shows the
// capture frozen and dimmed while the user chooses (core/screen_capture.h).

#include <windows.h>

#include "core/screen_capture.h"

namespace pixmond::app::win32 {

// Every monitor in one picture; its failure says why when the system refused.
BgraPicture CaptureDesktop();

// Shows the capture over the whole desktop until the user has chosen, then returns the
// choice (never Waiting). Runs its own message loop meanwhile.
CaptureChoice ChooseOnCapture(const BgraPicture& capture);

}  // namespace pixmond::app::win32

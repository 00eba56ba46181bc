#pragma once
// A small modal window with a list: the user picks one entry (double click, or select and "确定")
// or cancels.

#include <windows.h>

#include <optional>

#include "core/code_reading.h"
#include "core/platform.h"

namespace pixmond::app::win32 {

// Blocks (with a message loop of its own) until the user has picked or cancelled; the entry
// picked, counted from 0. platform shows any failure in the window's handlers.
std::optional<int> AskToChoose(Platform& platform, HWND owner, const Choice& choice);

}  // namespace pixmond::app::win32

#pragma once
// Texts between Windows and the core: Windows speaks UTF-16, the core UTF-8.

#include <windows.h>

#include <string>
#include <string_view>

namespace pixmond::app::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// A window's text (a control's caption or an edit box's contents), UTF-8.
std::string WindowText(HWND window);
void SetWindowText(HWND window, std::string_view utf8);

}  // namespace pixmond::app::win32

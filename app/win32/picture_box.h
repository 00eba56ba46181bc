#pragma once
// A picture box: shows a picture fitted to its size (modules of an enlarged code stay sharp
// squares) and keeps the bytes it was given, so that saving writes exactly what the module made.
// Tells its parent of a mouse button released over it by WM_COMMAND.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/logo.h"

namespace pixmond::app::win32 {

inline constexpr wchar_t kPictureBoxClass[] = L"PixmondPicture";
// The notification codes in WM_COMMAND.
inline constexpr int kLeftReleased = 1;
inline constexpr int kRightReleased = 2;

void RegisterPictureBox(HINSTANCE instance);

// The bytes of a BMP file the module made; false (and nothing changed) when they are no such
// picture.
bool SetPictureBytes(HWND box, std::vector<std::uint8_t> bytes);
// A picture that did not come from the module (the logo): nothing to save.
void SetLogo(HWND box, const LogoPicture& logo);
// The same picture and bytes as another box.
void CopyPicture(HWND box, HWND from);
// The module's bytes the box shows; nullptr for the logo.
const std::vector<std::uint8_t>* PictureBytes(HWND box);

}  // namespace pixmond::app::win32

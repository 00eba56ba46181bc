#pragma once
// A picture box: shows a picture fitted to its size (modules of an enlarged code stay sharp
// squares) and keeps the bytes it was given, so that saving writes exactly what the module made.
// Tells its parent of each gesture on it (PictureGesture) by WM_COMMAND: a button released over
// it, the menu key or Shift+F10, Ctrl+C. A click gives it the focus.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/logo.h"
#include "core/presenter.h"

namespace pixmond::app::win32 {

inline constexpr wchar_t kPictureBoxClass[] = L"PixmondPicture";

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

// Hands a box's WM_COMMAND notification to the presenter, as a gesture on the picture of window
// (kMainWindow or kLargeView), and runs the picture's menu ("复制图片", "另存为…") when the
// presenter asks for it: at the mouse, or at the box's corner when asked from the keyboard.
void PictureNotified(HWND box, HWND owner, int code, MainPresenter& presenter, const WindowLayout& window);
// The box's side in pixels: the width of its client area.
int PictureSide(HWND box);

}  // namespace pixmond::app::win32

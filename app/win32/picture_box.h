#pragma once
// A picture box: shows a picture fitted to its size (modules of an enlarged code stay sharp
// squares) and keeps the bytes it was given, so that saving writes exactly what the module made.
// Tells its parent of a mouse button released over it, and of its context menu or Ctrl+C asked
// for, by WM_COMMAND.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/logo.h"
#include "core/role.h"

namespace pixmond::app::win32 {

inline constexpr wchar_t kPictureBoxClass[] = L"PixmondPicture";
// The notification codes in WM_COMMAND.
inline constexpr int kLeftReleased = 1;
inline constexpr int kRightReleased = 2;
// The context menu: the keyboard's menu key or Shift+F10 while the box has the focus (a click
// gives it), or a right click with Shift held.
inline constexpr int kMenuAsked = 3;
// Ctrl+C while the box has the focus.
inline constexpr int kCopyAsked = 4;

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

// The picture's context menu ("复制图片", "另存为…") at the mouse, or at the box's corner when
// asked from the keyboard; blocks until it closes. The item chosen, or nullopt.
std::optional<Role> PictureMenu(HWND box, HWND owner);
// The menu's item a notification of the box's asks for: Ctrl+C is "复制图片"; the menu asked for
// (or a plain right click, where it does not save) opens it. nullopt for any other, or when
// the menu closes without a choice.
std::optional<Role> PictureMenuItem(HWND box, HWND owner, int code, bool rightClickSaves);
// The box's side in pixels: the width of its client area.
int PictureSide(HWND box);

}  // namespace pixmond::app::win32

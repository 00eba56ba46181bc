#pragma once
// A picture box: paints the picture the core made fitted to its size (modules of an enlarged
// code stay sharp squares).
// Tells its parent of each gesture on it (PictureGesture) by WM_COMMAND: a button released over
// it, the menu key or Shift+F10. A click gives it the focus, which it marks. Screen readers
// are told it is a picture (a graphic), named by its window text.

#include <windows.h>

#include "core/presenter.h"

namespace pixmond::app::win32 {

inline constexpr wchar_t kPictureBoxClass[] = L"PixmondPicture";

void RegisterPictureBox(HINSTANCE instance);

void SetPicture(HWND box, const BgraPicture& picture);
// The same picture as another box.
void CopyPicture(HWND box, HWND from);
// What the box paints, at the picture's own size; nullptr for a window that is no picture box.
const BgraPicture* ShownPicture(HWND box);

// Hands a box's WM_COMMAND notification to the presenter, as a gesture on the picture of window
// (kMainWindow or kLargeView), and runs the picture's menu ("复制图片", "另存为…") when the
// presenter asks for it: at the mouse, or at the box's corner when asked from the keyboard.
void PictureNotified(HWND box, HWND owner, int code, MainPresenter& presenter, const WindowLayout& window);
// The box's side in pixels: the width of its client area.
int PictureSide(HWND box);

}  // namespace pixmond::app::win32

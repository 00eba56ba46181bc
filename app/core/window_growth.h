#pragma once
// The main window at any size: the picture box a square as large as fits, the edit box growing
// with it, the buttons' column kept at the right. Each face places its controls by this rule
// whenever the window's size changes, and a generation draws at the picture box's side.

#include <vector>

#include "core/layout.h"

namespace pixmond::app {

// The main window's controls for a client area of clientWidth × clientHeight pixels; sizes
// below kMainWindow's client size count as that size (the window is no smaller). With the extra
// width w and height h over it: the picture's side is 200 + min(h, 168 + w) (the left column's
// width, 368 + w, or the height beside an edit box of its first 149 pixels), centred in the left
// column; the labels follow the picture down; the edit box takes the left column's width and the
// height left; the 生成 button stays at the bottom; the group box keeps its place at the right,
// as tall as the window allows.
std::vector<Control> MainControlsAt(int clientWidth, int clientHeight);

// The picture box's side at that size.
int PictureSideAt(int clientWidth, int clientHeight);

}  // namespace pixmond::app

/*
 * Lays out the main window for a larger client area: GrowthAt measures the extra width and height
 * over kMainWindow's client size and the picture's side, and MainControlsAt moves and stretches
 * copies of the layout's controls by them, so the placed picture box and the side a generation
 * draws at come from one rule.
 */
#include "core/window_growth.h"

#include <algorithm>

#include "core/role.h"

namespace pixmond::app {
namespace {

struct Growth {
    int width, height, side;
};

Growth GrowthAt(int clientWidth, int clientHeight) {
    const int w = std::max(0, clientWidth - kMainWindow.clientWidth);
    const int h = std::max(0, clientHeight - kMainWindow.clientHeight);
    const Control& picture = ControlNamed(kMainWindow, FormName(Role::Picture));
    const Control& edit = ControlNamed(kMainWindow, FormName(Role::EditBox));
    // The side grows with the extra height but never past the left column's width, edit.width + w;
    // with a 200 picture, a 368 edit box, w 20 and h 50 it is 200 + min(50, 188) = 250.
    return {w, h, picture.width + std::min(h, edit.width - picture.width + w)};
}

}  // namespace

int PictureSideAt(int clientWidth, int clientHeight) { return GrowthAt(clientWidth, clientHeight).side; }

std::vector<Control> MainControlsAt(int clientWidth, int clientHeight) {
    const auto [w, h, side] = GrowthAt(clientWidth, clientHeight);
    const Control& edit = ControlNamed(kMainWindow, FormName(Role::EditBox));
    const Control& picture = ControlNamed(kMainWindow, FormName(Role::Picture));
    const int down = side - picture.height;  // how far the picture pushes what is below it
    std::vector<Control> placed(kMainWindow.controls.begin(), kMainWindow.controls.end());
    for (Control& c : placed) {
        if (!c.group.empty()) continue;  // inside the group box, which moves them
        if (c.name == FormName(Role::Picture)) {
            c.width = c.height = side;
            c.x = edit.x + (edit.width + w - side) / 2;
        } else if (c.kind == ControlKind::Label) {
            c.y += down;
        } else if (c.name == FormName(Role::EditBox)) {
            c.y += down;
            c.width += w;
            // Moved down by down and grown by h - down, the edit box's bottom moves by h, staying
            // just above the button that also moves by h.
            c.height += h - down;
        } else if (c.kind == ControlKind::Button) {
            c.y += h;
            c.width += w;
        } else if (c.kind == ControlKind::GroupBox) {
            c.x += w;
            c.height += h;
        }
    }
    return placed;
}

}  // namespace pixmond::app

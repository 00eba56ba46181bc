/*
 * Turns the mouse and keys on a frozen screen capture into a choice: a dragged region, the whole
 * capture, or nothing. Press starts a drag, Move follows it, and Release or a key ends it. Dragged
 * gives the normalised rectangle for painting. CaptureRegion copies the chosen pixels out of the
 * capture.
 */
#include "core/screen_capture.h"

#include <algorithm>
#include <cstdlib>

namespace pixmond::app {

void CaptureSelection::Press(int x, int y) noexcept {
    // Points are held to 0..width and 0..height inclusive, so a drag may reach the far edge as an
    // exclusive right or bottom.
    x = std::clamp(x, 0, width_), y = std::clamp(y, 0, height_);
    drag_ = ScreenArea{x, y, x, y};
}

void CaptureSelection::Move(int x, int y) noexcept {
    // A move with no press before it is ignored.
    if (!drag_) return;
    drag_->right = std::clamp(x, 0, width_);
    drag_->bottom = std::clamp(y, 0, height_);
}

CaptureChoice CaptureSelection::Release(int x, int y) noexcept {
    Move(x, y);
    const auto dragged = Dragged();
    drag_.reset();
    if (!dragged) return {};
    const int width = dragged->right - dragged->left, height = dragged->bottom - dragged->top;
    // Both sides must be short for the gesture to count as a click. A drag from (10,10) to (12,13)
    // is 2 by 3, so it gives Waiting; (10,10) to (14,40) is 4 by 30, so it gives a region.
    if (width < kShortestDrag && height < kShortestDrag) return {};
    // A line one pixel wide, such as (10,10) to (10,40), has width 0 and chooses nothing.
    if (width == 0 || height == 0) return {};
    return {CaptureChoice::What::Region, *dragged};
}

CaptureChoice CaptureSelection::DoubleClick() noexcept {
    drag_.reset();
    return {CaptureChoice::What::Whole, {0, 0, width_, height_}};
}

CaptureChoice CaptureSelection::RightClick() noexcept { return {CaptureChoice::What::Nothing, {}}; }

CaptureChoice CaptureSelection::KeyPressed(Key key) noexcept {
    if (key == Key::Enter) return DoubleClick();
    if (key == Key::Escape) return RightClick();
    return {};
}

std::optional<ScreenArea> CaptureSelection::Dragged() const noexcept {
    if (!drag_) return std::nullopt;
    return ScreenArea{std::min(drag_->left, drag_->right), std::min(drag_->top, drag_->bottom),
                      std::max(drag_->left, drag_->right), std::max(drag_->top, drag_->bottom)};
}

ScreenArea CaptureHintBox(int textWidth, int textHeight, const ScreenArea& screen) noexcept {
    // The box adds 36 pixels to the width and 20 to the height. Text 200 by 16 on a screen from 0
    // to 1920 gives a box of 236 by 36, with left at (1920−236)/2 = 842 and top at 24.
    const int width = textWidth + 36, height = textHeight + 20;
    const int left = screen.left + (screen.right - screen.left - width) / 2, top = screen.top + 24;
    return {left, top, left + width, top + height};
}

BgraPicture CaptureRegion(const BgraPicture& capture, const ScreenArea& region) {
    // Right and bottom are clamped no lower than left and top, so a region outside the capture
    // gives an empty picture and not a negative size.
    const int left = std::clamp(region.left, 0, capture.width), top = std::clamp(region.top, 0, capture.height);
    const int right = std::clamp(region.right, left, capture.width);
    const int bottom = std::clamp(region.bottom, top, capture.height);
    BgraPicture part{right - left, bottom - top, {}, capture.opaque, {}};
    part.pixels.reserve(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height) * 4);
    for (int y = top; y < bottom; ++y) {
        // Rows are taken as width·4 bytes with no padding, so row y starts at byte (y·width +
        // left)·4.
        const auto row = capture.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * capture.width + left) * 4;
        part.pixels.insert(part.pixels.end(), row, row + static_cast<std::ptrdiff_t>(part.width) * 4);
    }
    return part;
}

}  // namespace pixmond::app

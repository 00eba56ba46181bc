#pragma once
// Reading a code on the screen: the whole desktop is captured once and shown frozen and dimmed,
// and the user chooses on it: a dragged rectangle, the whole capture, or nothing. The rules are
// here, for every face: a face hands over its mouse and keys and paints what it is told.

#include <optional>
#include <string_view>

#include "core/keys.h"
#include "core/layout.h"
#include "core/bgra_picture.h"

namespace pixmond::app {

// The short hint shown on the capture.
inline constexpr std::string_view kCaptureHint =
    "拖动鼠标框选二维码　回车或双击：识别整个屏幕　Esc 或右键：取消";
// How dark the capture is shown: the opacity (0 to 255) of the black laid over it, except over
// the rectangle being dragged.
inline constexpr int kCaptureDimming = 110;
// A drag shorter than this many pixels both ways chooses nothing: it was a click.
inline constexpr int kShortestDrag = 6;
// What the system says when it refuses a capture, in a sentence, for the face that asked (a
// Wayland session without the desktop portal's screenshot, a desktop that cannot be read).
inline constexpr std::string_view kCaptureRefusedWayland =
    "这是 Wayland 会话，系统不让程序直接读取屏幕的画面（没有桌面门户的截图服务）。";
inline constexpr std::string_view kCaptureRefused = "系统拒绝了读取屏幕的画面。";
// The pictures as the messages name them.
inline constexpr std::string_view kScreenWhere = "屏幕";
inline constexpr std::string_view kScreenRegionWhere = "框选的区域";

// The user's choice on the capture.
struct CaptureChoice {
    enum class What { Waiting, Whole, Region, Nothing };
    What what = What::Waiting;
    ScreenArea region{};  // for Region, in the capture's pixels, never empty
};

// The mouse and keys on a capture of width by height pixels (both above 0). Points are the
// capture's pixels; any point is taken, those outside held to its edge.
class CaptureSelection {
public:
    CaptureSelection(int width, int height) noexcept : width_(width), height_(height) {}

    // The left button pressed, moved while held, released.
    void Press(int x, int y) noexcept;
    void Move(int x, int y) noexcept;
    // A region when the drag was long enough; else Waiting.
    CaptureChoice Release(int x, int y) noexcept;
    // The whole capture.
    CaptureChoice DoubleClick() noexcept;
    // Nothing: the user leaves.
    CaptureChoice RightClick() noexcept;
    // Enter: the whole capture; Escape: nothing; any other key: Waiting.
    CaptureChoice KeyPressed(Key key) noexcept;

    // The rectangle being dragged, to be shown undimmed; nullopt while the button is up.
    std::optional<ScreenArea> Dragged() const noexcept;

private:
    int width_, height_;
    std::optional<ScreenArea> drag_;  // left, top: where it started; right, bottom: where it is
};

// Where the hint is drawn on the capture: a box around its text (textWidth by textHeight) with
// room about it, centred near the top of screen (the primary one's place on the capture).
ScreenArea CaptureHintBox(int textWidth, int textHeight, const ScreenArea& screen) noexcept;

// The region of a capture (inside it: left < right <= width, top < bottom <= height).
BgraPicture CaptureRegion(const BgraPicture& capture, const ScreenArea& region);

}  // namespace pixmond::app

#pragma once
// The windows' layout: every control's name, kind, place, size and caption, the same for every
// face. Places are in pixels, relative to the window's client area, or to the group box a
// control sits in.

#include <span>
#include <string_view>

namespace pixmond::app {

enum class ControlKind { PictureBox, Label, LineEdit, TextEdit, Button, GroupBox, ListBox };

struct Control {
    std::string_view name;
    ControlKind kind;
    int x, y, width, height;
    std::string_view caption;
    std::string_view group;  // the group box it sits in; empty: the window itself
};

struct WindowLayout {
    std::string_view title;
    int clientWidth, clientHeight;  // of the fixed-size windows; 0 for the large view
    std::span<const Control> controls;
    // Of a window opened from the main window: whether the main window waits, disabled, until
    // it closes.
    bool modal = true;
    // The controls Tab goes through, in reading order (Shift+Tab the other way); the picture
    // boxes among them take the focus and show it.
    std::span<const std::string_view> tabOrder = {};
    // The control that has the focus when the window opens; empty: the window itself.
    std::string_view firstFocus = {};
    // The button Enter presses while the focus is in none of the window's buttons or multi-line
    // boxes (Ctrl+Enter in a multi-line box); empty: none.
    std::string_view mainButton = {};
};

// The control of a window by its name; a name it does not have is a fault of the caller
// (std::out_of_range).
const Control& ControlNamed(const WindowLayout& window, std::string_view name);

extern const WindowLayout kMainWindow;
extern const WindowLayout kBusinessCard;
extern const WindowLayout kAboutWindow;
extern const WindowLayout kOtherVersions;
extern const WindowLayout kLargeView;
// The list in which the user picks one of several codes read, where the window system has no
// such dialog of its own; its title and its prompt (标签1) are the choice's.
extern const WindowLayout kChooseOne;
// What a code read holds (识别结果): its kind (标签1), its text, read-only (编辑框1), the kind's
// fields (列表框1), and the buttons of kResultRoles.
extern const WindowLayout kResultWindow;

// Where the main window opens, on the screen.
inline constexpr int kMainWindowLeft = 50, kMainWindowTop = 50;
// The controls of the forms that the presenter reads: the one button of the business card
// ("生成代码") and of the about window ("发送给开发者"), the about window's feedback box, and the
// business card's boxes in the order of CardFields (name, mobile number, note, email,
// organisation, address).
inline constexpr std::string_view kFormButton = "按钮1";
inline constexpr std::string_view kFeedbackBox = "编辑框1";
inline constexpr std::string_view kCardBoxes[] = {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5", "编辑框6"};


// A part of the desktop, in its pixels: left and top inside, right and bottom just outside.
struct ScreenArea {
    int left, top, right, bottom;
};
// The large view: a square window the screen's height less 100 pixels, its left at half its
// side and its top at the top of workArea (the work area of the monitor that holds the main
// window). Kept inside workArea: moved left or up as far as it must, and made smaller only
// when it is larger than workArea.
struct LargeViewPlace {
    int left, top, side;
    friend bool operator==(const LargeViewPlace&, const LargeViewPlace&) = default;
};
LargeViewPlace LargeViewOpening(int screenHeight, const ScreenArea& workArea);
// The side of the large view's picture for a window size: 50 pixels short of the smaller side.
int LargeViewPictureSide(int width, int height);

}  // namespace pixmond::app

#pragma once
// The windows' layout: every control's name, kind, place, size and caption, the same for every
// face. Places are in pixels, relative to the window's client area, or to the group box a
// control sits in.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace pixmond::app {

// A CheckBox's text is kChecked or empty; a ChoiceBox lists the items of its caption, each ended
// by '|', and its text is the chosen item's place among them in decimal ("0" for the first).
enum class ControlKind { PictureBox, Label, LineEdit, TextEdit, Button, GroupBox, ListBox, CheckBox, ChoiceBox };
inline constexpr std::string_view kChecked = "1";

struct Control {
    std::string_view name;
    ControlKind kind;
    int x, y, width, height;
    std::string_view caption;
    std::string_view group;  // the group box it sits in; empty: the window itself
    // A TextEdit the user reads, selects in and copies from, but does not edit.
    bool readOnly = false;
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
    // Whether the mainButton wears the window system's frame of the default button.
    bool framesMainButton = false;
};

// The control of a window by its name; a name it does not have is a fault of the caller
// (std::out_of_range).
const Control& ControlNamed(const WindowLayout& window, std::string_view name);

// The items a ChoiceBox lists, in order (none for another kind of control).
std::vector<std::string_view> ChoiceItems(const Control& choiceBox);
// The item a ChoiceBox's text names (ControlKind); nullopt for a text that names none of its
// items.
std::optional<int> ChosenItem(const Control& choiceBox, std::string_view text);
// The row a ListBox's text names, its place among the rows in decimal as a ChoiceBox's ("" while
// none is chosen), among rows rows; nullopt for a text that names none of them.
std::optional<std::size_t> ChosenRow(std::string_view text, std::size_t rows);

extern const WindowLayout kMainWindow;
extern const WindowLayout kBusinessCard;
extern const WindowLayout kAboutWindow;
extern const WindowLayout kOtherVersions;
extern const WindowLayout kLargeView;
// The list in which the user picks one of several codes read, where the window system has no
// such dialog of its own; its title and its prompt (标签1) are the choice's.
extern const WindowLayout kChooseOne;
// What a code read holds (识别结果): its kind, its text, read-only, the kind's fields, and what
// can be done with it (namespace result_window).
extern const WindowLayout kResultWindow;

// "生成设置": the choices of what "生成" makes (PictureChoices), opened from "程序相关".
extern const WindowLayout kSettingsForm;

// Where the main window opens, on the screen.
inline constexpr int kMainWindowLeft = 50, kMainWindowTop = 50;
// The controls of the forms that the presenter reads: the one button of the business card
// ("生成代码") and of the about window ("发送给开发者"), the about window's feedback box, and the
// business card's boxes in the order of CardFields (name, mobile number, note, email,
// organisation, address).
inline constexpr std::string_view kFormButton = "按钮1";
inline constexpr std::string_view kFeedbackBox = "编辑框1";
inline constexpr std::string_view kCardBoxes[] = {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5", "编辑框6"};
// The picture, in the main window and in the large view alike.
inline constexpr std::string_view kPictureBox = "图片框1";
// The chooser's prompt, list and buttons (确定 and 取消).
inline constexpr std::string_view kChooserPrompt = "标签1";
inline constexpr std::string_view kChooserList = "列表框1";
inline constexpr std::string_view kChooserConfirm = "按钮1";
inline constexpr std::string_view kChooserCancel = "按钮2";

// The controls of kResultWindow: the kind ("类型：…"), the text, the list of the kind's fields,
// and the buttons 放入文本框 (its mainButton), 复制, 复制此项 (the field chosen in the list) and
// 打开链接.
namespace result_window {
inline constexpr std::string_view kKind = "标签1";
inline constexpr std::string_view kText = "编辑框1";
inline constexpr std::string_view kFields = "列表框1";
inline constexpr std::string_view kPutInEditBox = "按钮1";
inline constexpr std::string_view kCopy = "按钮2";
inline constexpr std::string_view kCopyField = "按钮3";
inline constexpr std::string_view kOpenLink = "按钮4";
}  // namespace result_window

// The controls of kSettingsForm: the level (a ChoiceBox of "L|M|Q|H|" in order), the colours as
// "RRGGBB" with a chooser button each, the UTF-8 mark, and the logo: on or off, its file with a
// button that asks for one, its size in per cent; 确定 is kFormButton.
namespace settings_form {
inline constexpr std::string_view kLevel = "选择框5";
inline constexpr std::string_view kForeground = "编辑框1";
inline constexpr std::string_view kBackground = "编辑框2";
inline constexpr std::string_view kForegroundLabel = "标签1";  // its caption titles the chooser
inline constexpr std::string_view kBackgroundLabel = "标签2";
inline constexpr std::string_view kChooseForeground = "按钮2";
inline constexpr std::string_view kChooseBackground = "按钮3";
inline constexpr std::string_view kEci = "复选框1";
inline constexpr std::string_view kLogo = "复选框2";
inline constexpr std::string_view kLogoFile = "编辑框3";
inline constexpr std::string_view kChooseLogo = "按钮4";
inline constexpr std::string_view kLogoSize = "编辑框4";
inline constexpr std::string_view kCancel = "按钮5";
}  // namespace settings_form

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

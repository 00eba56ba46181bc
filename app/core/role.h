#pragma once
// The main window's controls and menu items by what they do, the same in every face. The form's
// own names ("按钮3" and so on) stay in the layout table, for the faces that place controls.

#include <string_view>

namespace pixmond::app {

enum class Role {
    Picture,        // 图片框1: left click enlarges, right click saves
    Counter,        // 标签1: "输入文本 - " and the length
    Loading,        // 标签2: shown while a picture is made
    EditBox,        // 编辑框1
    Generate,       // 按钮3 "生成"
    ClipboardText,  // 按钮1 "取剪切板文本"
    RandomColour,   // 按钮2 "随机颜色"
    BatchPage,      // 按钮4 "批量生成"
    BusinessCard,   // 按钮5 "个人名片"
    ReadCode,       // 按钮6 "识别二维码"
    ProgramMenu,    // menu "程序相关": does nothing
    OtherVersions,  // menu "其他版本"
    About,          // menu "关于"
    CopyPicture,    // the picture's context menu: "复制图片"
    SavePictureAs,  // the picture's context menu: "另存为…"
    ReadScreen,     // menu "程序相关", item "识别屏幕二维码" (Ctrl+Shift+Q)
    Settings,       // menu "程序相关", item "生成设置…": opens kSettingsForm
};

// What the user does to a picture of the code, in the main window or the large view.
enum class PictureGesture {
    LeftClick,        // the left button released over it
    RightClick,       // the right button released over it
    ShiftRightClick,  // the same with Shift held
    MenuKey,          // the keyboard's menu key, or Shift+F10, while it has the focus
};

// The name of a control in the main window's layout table (kMainWindow); empty for the menu items.
std::string_view FormName(Role role);
// The main window's buttons.
inline constexpr Role kButtonRoles[] = {Role::Generate,  Role::ClipboardText, Role::RandomColour,
                                        Role::BatchPage, Role::BusinessCard,  Role::ReadCode};
// An item of a menu: what it does, and its label.
struct MenuItem {
    Role role;
    std::string_view label;
};
// The main window's menu bar, left to right; "程序相关" opens kProgramMenuItems.
inline constexpr MenuItem kMenuItems[] = {
    {Role::ProgramMenu, "程序相关"}, {Role::OtherVersions, "其他版本"}, {Role::About, "关于"}};
// The items of the menu "程序相关", top down.
inline constexpr MenuItem kProgramMenuItems[] = {{Role::ReadScreen, "识别屏幕二维码"}, {Role::Settings, "生成设置…"}};
// The context menu of a picture of the code (the main window's and the large view's), top down.
inline constexpr MenuItem kPictureMenuItems[] = {{Role::CopyPicture, "复制图片"}, {Role::SavePictureAs, "另存为…"}};
// The label of an item of the picture's menu; empty for any other role.
std::string_view PictureMenuLabel(Role item);

}  // namespace pixmond::app

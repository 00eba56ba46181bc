/*
 * Holds the one table of keyboard shortcuts and answers questions about it. It finds which row a
 * key takes in a window with a given focus, which chord a menu entry or button shows, and what a
 * control's tooltip says. Each lookup scans kKeyBindings from the top with InWindow, and with
 * FocusMatches for a key pressed. So a row's place in the table decides which of two rows for the
 * same chord wins.
 */
#include "core/keys.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace pixmond::app {
namespace {

using enum KeyAction;

// Rows tied to a window come before the nullptr rows, which InWindow keeps out of the main window.
constexpr KeyBinding kKeyBindings[] = {
    // The main window: its picture once it has the focus; generating and saving from anywhere.
    {{Key::Enter}, Enlarge, &kMainWindow, FocusOn::OnControl, kPictureBox},
    {{Key::C, kCtrl}, PictureItem, &kMainWindow, FocusOn::OnControl, kPictureBox, Role::CopyPicture},
    {{Key::Enter, kCtrl}, Press, &kMainWindow, FocusOn::Anywhere, {}, Role::Generate},
    {{Key::S, kCtrl}, SavePicture, &kMainWindow},
    {{Key::S, kCtrl | kShift}, PictureItem, &kMainWindow, FocusOn::Anywhere, {}, Role::SavePictureAs},
    // The large view's picture.
    {{Key::C, kCtrl}, PictureItem, &kLargeView, FocusOn::OnControl, kPictureBox, Role::CopyPicture},
    {{Key::S, kCtrl | kShift}, PictureItem, &kLargeView, FocusOn::Anywhere, {}, Role::SavePictureAs},
    // Reading a code on the screen, from anywhere in the main window.
    {{Key::Q, kCtrl | kShift}, Press, &kMainWindow, FocusOn::Anywhere, {}, Role::ReadScreen},
    // The result window: the whole text copied, unless a selection of it is.
    {{Key::C, kCtrl}, PressButton, &kResultWindow, FocusOn::NotInText, result_window::kCopy},
    // Every window opened from the main window.
    {{Key::Escape}, Close, nullptr},
    {{Key::Enter}, PressMainButton, nullptr, FocusOn::NotTextEdit},
    {{Key::Enter, kCtrl}, PressMainButton, nullptr, FocusOn::TextEdit},
};

// An empty or unknown name gives nullptr, which FocusMatches treats as the focus being on no
// control.
const Control* ControlOf(const WindowLayout& window, std::string_view name) {
    const auto found = std::find_if(window.controls.begin(), window.controls.end(),
                                    [name](const Control& control) { return control.name == name; });
    return found == window.controls.end() ? nullptr : &*found;
}

bool FocusMatches(const KeyBinding& row, const WindowLayout& window, std::string_view focus) {
    const Control* focused = ControlOf(window, focus);
    switch (row.focus) {
        case FocusOn::Anywhere: return true;
        case FocusOn::OnControl: return focused && focused->name == row.control;
        case FocusOn::NotTextEdit:
            // Button focus is left out so that a focused button takes Enter itself: Enter on the
            // about window's 按钮1 finds no row.
            return !focused || (focused->kind != ControlKind::TextEdit && focused->kind != ControlKind::Button);
        case FocusOn::TextEdit: return focused && focused->kind == ControlKind::TextEdit;
        case FocusOn::NotInText: return !focused || focused->kind != ControlKind::TextEdit;
    }
    // Reached only for a FocusOn value outside the listed ones.
    return false;
}

bool InWindow(const KeyBinding& row, const WindowLayout& window) {
    // A row tied to a window matches that layout by address only.
    if (row.window) return row.window == &window;
    if (&window == &kMainWindow) return false;
    // PressMainButton rows need a mainButton: the large view and kOtherVersions have none, so no
    // row takes Enter there.
    return row.action != PressMainButton || !window.mainButton.empty();
}

// What a picture's tooltip calls a row's action.
std::string_view PictureActionName(const KeyBinding& row) {
    switch (row.action) {
        case Enlarge: return "查看大图";
        case SavePicture: return "保存";
        case PictureItem: return PictureMenuLabel(row.role);
        default: return {};
    }
}

}  // namespace

std::span<const KeyBinding> KeyBindings() { return kKeyBindings; }

const KeyBinding* FindKeyBinding(const WindowLayout& window, std::string_view focus, KeyChord chord) {
    for (const KeyBinding& row : kKeyBindings)
        if (row.chord == chord && InWindow(row, window) && FocusMatches(row, window, focus)) return &row;
    return nullptr;
}

std::string ChordText(KeyChord chord) {
    std::string text;
    // Modifiers always come in the order Ctrl, Alt, Shift: kCtrl | kShift with S gives
    // "Ctrl+Shift+S".
    if (chord.modifiers & kCtrl) text += "Ctrl+";
    if (chord.modifiers & kAlt) text += "Alt+";
    if (chord.modifiers & kShift) text += "Shift+";
    switch (chord.key) {
        case Key::Enter: return text + "Enter";
        case Key::Escape: return text + "Esc";
        case Key::C: return text + "C";
        case Key::S: return text + "S";
        case Key::Q: return text + "Q";
    }
    // Only for a key value outside the enum, which leaves the modifiers alone.
    return text;
}

std::string MenuLabel(const WindowLayout& window, KeyAction action, const MenuItem& item) {
    std::string label(item.label);
    if (const auto chord = ShortcutOf(window, action, item.role)) label += '\t' + ChordText(*chord);
    return label;
}

std::optional<KeyChord> ShortcutOf(const WindowLayout& window, KeyAction action, Role role) {
    for (const KeyBinding& row : kKeyBindings)
        if (row.action == action && row.role == role && InWindow(row, window)) return row.chord;
    return std::nullopt;
}

std::string KeyTooltip(const WindowLayout& window, std::string_view control) {
    const Control* found = ControlOf(window, control);
    if (!found) return {};
    if (found->kind == ControlKind::PictureBox) {
        std::string lines;
        for (const KeyBinding& row : kKeyBindings) {
            if (!InWindow(row, window)) continue;
            // For the main window's picture this lists Enter (查看大图) and Ctrl+C on the picture,
            // plus Ctrl+S and Ctrl+Shift+S from anywhere. Ctrl+Shift+Q is a Press, so it is left
            // out.
            const bool onPicture = row.focus == FocusOn::OnControl && row.control == control;
            const bool anywhere = row.focus == FocusOn::Anywhere && (row.action == SavePicture || row.action == PictureItem);
            if (!onPicture && !anywhere) continue;
            lines += std::string(PictureActionName(row)) + "：" + ChordText(row.chord) + "\n";
        }
        if (lines.empty()) return {};
        // A picture with no key gets no tooltip, not even the menu line.
        return lines + "菜单：菜单键或 Shift+F10";
    }
    if (found->kind != ControlKind::Button) return {};
    if (control == window.mainButton) {
        std::string keys;
        const auto has = [&window](std::initializer_list<ControlKind> kinds) {
            return std::any_of(window.controls.begin(), window.controls.end(), [kinds](const Control& c) {
                return std::find(kinds.begin(), kinds.end(), c.kind) != kinds.end();
            });
        };
        // Only the keys of the places the window has: a line or a list, a multi-line box.
        const bool lines = has({ControlKind::LineEdit, ControlKind::ListBox}), texts = has({ControlKind::TextEdit});
        for (const KeyBinding& row : kKeyBindings) {
            if (row.action != PressMainButton || !InWindow(row, window)) continue;
            // A row is shown only if the window has a place its focus can be. The about window,
            // with only a multi-line box, shows "Ctrl+Enter"; the result window has both and shows
            // "Enter、Ctrl+Enter".
            if ((row.focus == FocusOn::NotTextEdit && !lines) || (row.focus == FocusOn::TextEdit && !texts)) continue;
            keys += (keys.empty() ? "" : "、") + ChordText(row.chord);
        }
        return keys;
    }
    for (const KeyBinding& row : kKeyBindings)
        if (row.action == Close && InWindow(row, window) && found->caption == "取消") return ChordText(row.chord);
    if (&window != &kMainWindow) return {};
    // 识别二维码 reads the clipboard or a file; it points to the screen's entry as well.
    if (control == FormName(Role::ReadCode))
        if (const auto chord = ShortcutOf(window, Press, Role::ReadScreen))
            return "识别剪贴板中或文件里的二维码；屏幕上的二维码：“程序相关”→“" +
                   std::string(kProgramMenuItems[0].label) + "”（" + ChordText(*chord) + "）";
    // Each role's button is found by FormName and shows the chord of its Press row, if it has one.
    for (const Role role : kButtonRoles)
        if (FormName(role) == control)
            if (const auto chord = ShortcutOf(window, Press, role)) return ChordText(*chord);
    return {};
}

}  // namespace pixmond::app

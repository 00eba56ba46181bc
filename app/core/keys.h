#pragma once
// The keys that act in the windows, one table for every face: a face hands each key pressed to
// the presenter (MainPresenter::KeyPressed) with the window and the control that has the focus,
// and does what comes back. Tab, arrows, Space on a button and the menu key (Shift+F10) stay the
// window system's own. A new shortcut is a row of kKeyBindings.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/layout.h"
#include "core/role.h"

namespace pixmond::app {

// The keys the table names; a face maps its own key codes to these.
enum class Key { Enter, Escape, C, S, Q };

// Held with a key; flags, combined with |.
enum Modifier : unsigned { kNoModifier = 0, kCtrl = 1, kShift = 2, kAlt = 4 };

struct KeyChord {
    Key key;
    unsigned modifiers = kNoModifier;  // Modifier flags
    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// What a row of the table does.
enum class KeyAction {
    Press,            // the role's button or menu entry, as if pressed
    PictureItem,      // the role's item of the picture's menu (kPictureMenuItems)
    SavePicture,      // saves as a right click on the main window's picture does
    Enlarge,          // the large view, as a left click on the main window's picture
    Close,            // closes the window as its close box does
    PressMainButton,  // presses the window's mainButton
    PressButton,      // presses the row's control, a button of a form that reads none of its boxes
};

// Where the focus must be for a row to act.
enum class FocusOn {
    Anywhere,
    OnControl,    // on the row's control
    NotTextEdit,  // neither in a multi-line box nor on a button (which takes Enter itself)
    TextEdit,     // in a multi-line box
    NotInText,    // anywhere but in a multi-line box (which copies its own selection)
};

struct KeyBinding {
    KeyChord chord;
    KeyAction action;
    // The windows it acts in: one, or with nullptr every window opened from the main window.
    const WindowLayout* window;
    FocusOn focus = FocusOn::Anywhere;
    std::string_view control = {};  // for FocusOn::OnControl, and the button of PressButton
    Role role = Role::Picture;      // for Press and PictureItem
};

// Every key that acts, the first matching row winning.
std::span<const KeyBinding> KeyBindings();

// The row for a key pressed in window with the focus on the control named focus (empty when on
// none of the layout's, or on the window itself); nullptr when no row takes it.
const KeyBinding* FindKeyBinding(const WindowLayout& window, std::string_view focus, KeyChord chord);

// "Ctrl+Shift+S", "Enter", "Esc".
std::string ChordText(KeyChord chord);

// The shortcut of a button or menu entry (Press) or of an item of the picture's menu
// (PictureItem) in window; nullopt when it has none.
std::optional<KeyChord> ShortcutOf(const WindowLayout& window, KeyAction action, Role role);

// An entry of a menu of window as the menu shows it: its label, and its shortcut for action
// (Press or PictureItem) after a tab when it has one ("另存为…\tCtrl+S").
std::string MenuLabel(const WindowLayout& window, KeyAction action, const MenuItem& item);

// The keys of a control as its tooltip says them ("Ctrl+Enter"; for a picture every key that
// acts on it, one "what：key" a line); empty when it has none.
std::string KeyTooltip(const WindowLayout& window, std::string_view control);

}  // namespace pixmond::app

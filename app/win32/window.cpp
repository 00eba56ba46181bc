/*
 * Builds each of the program's windows from a core layout and routes its messages and keys.
 * RegisterClasses must run before any Create; it registers one class whose Procedure finds the
 * Window object through GWLP_USERDATA and runs OnMessage under Guarded, so a throwing handler
 * becomes a message box. Create makes the window, then its tooltips and controls in layout order,
 * then Relayout scales them to the window's DPI and sets the font. Deliver, the main loop's step,
 * first notes the focus, then offers a key to the window's layout key table, then to push buttons
 * and multi-line boxes, then to the dialog manager, and only then translates and dispatches it.
 */
#include "window.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "core/messages.h"
#include "picture_box.h"
#include "platform.h"
#include "text.h"

namespace pixmond::app::win32 {
namespace {

// WindowHolding compares a root window's class with this name to tell the program's windows, whose
// user data is a Window, from any other window.
constexpr wchar_t kWindowClass[] = L"PixmondWindow";

// The frame a choice box draws about its field, a side.
constexpr int kChoiceFrame = 3;

// Several kinds share one system class and differ only by the styles StyleOf gives them; a kind
// not listed falls back to a static control.
const wchar_t* ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::PictureBox: return kPictureBoxClass;
        case ControlKind::Label: return L"STATIC";
        case ControlKind::LineEdit:
        case ControlKind::TextEdit: return L"EDIT";
        case ControlKind::Button:
        case ControlKind::GroupBox:
        case ControlKind::CheckBox: return L"BUTTON";
        case ControlKind::ListBox: return L"LISTBOX";
        case ControlKind::ChoiceBox: return L"COMBOBOX";
    }
    return L"STATIC";
}

// CBS_DROPDOWNLIST lets the user pick an item but not type one; LBS_NOINTEGRALHEIGHT keeps a list
// box at exactly the height PlaceControls gives it.
DWORD StyleOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::PictureBox: return 0;
        case ControlKind::Label: return SS_LEFT | SS_NOPREFIX;
        case ControlKind::LineEdit: return WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        case ControlKind::TextEdit:
            return WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        case ControlKind::Button: return WS_TABSTOP | BS_PUSHBUTTON;
        case ControlKind::GroupBox: return BS_GROUPBOX;
        case ControlKind::ListBox: return WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        case ControlKind::CheckBox: return WS_TABSTOP | BS_AUTOCHECKBOX;
        case ControlKind::ChoiceBox: return WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    }
    return 0;
}

// Returning 0 stops the enumeration at the first family found, which is all HasFace needs.
int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// The zeroed structure and the copy of at most LF_FACESIZE - 1 characters keep the face name
// terminated even when it is too long; DEFAULT_CHARSET asks for the face in any character set.
bool HasFace(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace

// Starting from the system's message font keeps its other attributes; only the face, when one is
// found, the height, width and quality are replaced.
HFONT MakeUiFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW font = metrics.lfMessageFont;
    for (const wchar_t* face : {L"Microsoft YaHei UI", L"Microsoft YaHei"}) {
        if (HasFace(face)) {
            wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
            break;
        }
    }
    // A negative height asks for the character height in pixels: 9 points at 96 DPI is 9 * 96 / 72
    // = 12 pixels, at 144 DPI 18.
    font.lfHeight = -MulDiv(9, dpi, 72);
    font.lfWidth = 0;
    font.lfQuality = CLEARTYPE_QUALITY;
    return CreateFontIndirectW(&font);
}

LRESULT Guarded(Platform& platform, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT (*handle)(void*, HWND, UINT, WPARAM, LPARAM), void* self) noexcept {
    try {
        return handle(self, window, message, wParam, lParam);
    } catch (...) {
        // Showing the failure can itself throw, and nothing may escape a window procedure, so this
        // try has its own catch.
        try {
            platform.ShowMessage(FailureMessage(std::current_exception()));
        } catch (...) {
            // Nothing is left to tell the user with; the program still goes on.
        }
        return 0;
    }
}

Window::~Window() {
    if (IsOpen()) {
        // Clearing the pointer first sends the messages DestroyWindow causes to DefWindowProcW
        // rather than to an object that is being destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    // Deleted only after the window and its controls are gone, so no control still uses it.
    if (font_) DeleteObject(font_);
}

void Window::RegisterClasses(HINSTANCE instance) {
    // The flag makes every call after the first return at once, for the whole process.
    static bool registered = false;
    if (registered) return;
    registered = true;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The system's convention for a system colour as a class brush is its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    RegisterPictureBox(instance);
}

void Window::Create(DWORD style, HWND owner, HMENU menu, int x, int y) {
    // this goes in as the creation parameter; Procedure stores it at WM_NCCREATE, so window_ is
    // set before CreateWindowExW returns. The default size is replaced at once below or by
    // Relayout.
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, Wide(layout_.title).c_str(), style, x, y,
                              CW_USEDEFAULT, CW_USEDEFAULT, owner, menu, GetModuleHandleW(nullptr), this);
    if (!window_) throw std::runtime_error("无法创建窗口");
    // Read after creation, since the DPI depends on the monitor the window opened on.
    dpi_ = static_cast<int>(GetDpiForWindow(window_));
    MakeControls();
    // A window that grows starts at its layout's size; Relayout sizes one that does not.
    if (layout_.clientWidth > 0 && (style & WS_THICKFRAME)) {
        const SIZE outer = LayoutWindowSize();
        SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Relayout();
}

SIZE Window::LayoutWindowSize() const {
    // For a client area of 400 by 300 at 144 DPI this is 600 by 450, to which the adjustment adds
    // the frame, caption and any menu at that DPI.
    RECT outer{0, 0, Scaled(layout_.clientWidth), Scaled(layout_.clientHeight)};
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                             GetMenu(window_) != nullptr, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)),
                             static_cast<UINT>(dpi_));
    return {outer.right - outer.left, outer.bottom - outer.top};
}

SIZE Window::ClientAt96() const {
    RECT client{};
    GetClientRect(window_, &client);
    // The inverse of Scaled: a client width of 600 pixels at 144 DPI is 400.
    return {MulDiv(client.right, 96, dpi_), MulDiv(client.bottom, 96, dpi_)};
}

// Made in the layout's order, which is the order Tab goes in; a picture box Tab reaches takes the
// focus.
void Window::MakeControls() {
    // Owned by window_, so it is destroyed with it.
    tooltips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
    if (tooltips_) SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0, 400);  // lines of their own
    for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
        const Control& control = layout_.controls[i];
        const bool sunken = control.kind == ControlKind::TextEdit || control.kind == ControlKind::LineEdit ||
                            control.kind == ControlKind::ListBox;
        // Naming a control in tabOrder adds a tab stop; a kind whose style already has WS_TABSTOP
        // keeps it either way.
        const bool tabbed = std::find(layout_.tabOrder.begin(), layout_.tabOrder.end(), control.name) != layout_.tabOrder.end();
        const DWORD style = StyleOf(control.kind) | (tabbed ? WS_TABSTOP : 0) | (control.readOnly ? ES_READONLY : 0);
        // Made at zero size; PlaceControls gives it its place. Its identifier IdOf(i), 100 plus
        // its index, is how WM_COMMAND finds it again.
        HWND made = CreateWindowExW(sunken ? WS_EX_CLIENTEDGE : 0,
                                    ClassOf(control.kind), Wide(control.caption).c_str(),
                                    WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(i))),
                                    GetModuleHandleW(nullptr), nullptr);
        if (control.kind == ControlKind::ChoiceBox) {
            // A choice box shows no caption; its items come from ChoiceItems.
            SetWindowTextW(made, L"");
            for (const std::string_view item : ChoiceItems(control))
                SendMessageW(made, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
        }
        // With two controls of one name, emplace keeps the first in the map.
        controls_.emplace(std::string(control.name), made);
        SetTooltip(control.name, KeyTooltip(layout_, control.name));
    }
}

void Window::SetTooltip(std::string_view name, std::string_view text) {
    HWND control = ControlNamed(name);
    if (!tooltips_ || !control) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_;
    // A tooltip is registered by the control's handle while it is enabled, and by its identifier
    // while it is disabled; both are removed so only the new one remains.
    for (const UINT_PTR id : {reinterpret_cast<UINT_PTR>(control), static_cast<UINT_PTR>(GetDlgCtrlID(control))}) {
        tool.uId = id;
        tool.uFlags = id == reinterpret_cast<UINT_PTR>(control) ? TTF_IDISHWND : 0;
        SendMessageW(tooltips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // Empty text only removes the tooltip.
    if (text.empty()) return;
    std::wstring wide = Wide(text);
    tool.lpszText = wide.data();
    // A disabled control hears no mouse: its parent does, over the control's place.
    if (IsWindowEnabled(control)) {
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
    } else {
        tool.uFlags = TTF_SUBCLASS;
        tool.uId = static_cast<UINT_PTR>(GetDlgCtrlID(control));
        GetWindowRect(control, &tool.rect);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&tool.rect), 2);
    }
    SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::string Window::Tooltip(std::string_view name) const {
    // Tries both forms SetTooltip may have used, handle first, and returns the first non-empty
    // text, at most 511 characters.
    HWND control = ControlNamed(name);
    if (!tooltips_ || !control) return {};
    wchar_t text[512] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_;
    tool.lpszText = text;
    for (const UINT_PTR id : {reinterpret_cast<UINT_PTR>(control), static_cast<UINT_PTR>(GetDlgCtrlID(control))}) {
        tool.uId = id;
        tool.uFlags = id == reinterpret_cast<UINT_PTR>(control) ? TTF_IDISHWND : 0;
        SendMessageW(tooltips_, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
        if (text[0]) return Utf8(text);
    }
    return {};
}

void Window::RememberFocus() {
    HWND focus = GetFocus();
    // A focus outside this window's children leaves the remembered control as it was.
    if (focus && IsChild(window_, focus)) focus_ = focus;
}

KeyReply Window::OnKey(std::string_view focus, KeyChord chord) {
    const KeyBinding* row = FindKeyBinding(layout_, focus, chord);
    // No row for this control and key: the key goes on to the dialog manager.
    if (!row) return KeyReply::NotTaken;
    if (row->action == KeyAction::Close) return KeyReply::CloseWindow;
    if (row->action == KeyAction::PressMainButton) return KeyReply::PressMainButton;
    // The base window takes no other action; derived windows may reply Taken or handle more.
    return KeyReply::NotTaken;
}

namespace {

// Only Enter, Esc, C, S and Q can make a chord; any other key passes through untouched. The
// chord's key starts as Enter only because the structure needs some key.
std::optional<KeyChord> ChordOf(WPARAM key) {
    KeyChord chord{Key::Enter};
    switch (key) {
        case VK_RETURN: chord.key = Key::Enter; break;
        case VK_ESCAPE: chord.key = Key::Escape; break;
        case 'C': chord.key = Key::C; break;
        case 'S': chord.key = Key::S; break;
        case 'Q': chord.key = Key::Q; break;
        default: return std::nullopt;
    }
    // A negative key state means the key is down.
    if (GetKeyState(VK_CONTROL) < 0) chord.modifiers |= kCtrl;
    if (GetKeyState(VK_SHIFT) < 0) chord.modifiers |= kShift;
    if (GetKeyState(VK_MENU) < 0) chord.modifiers |= kAlt;
    return chord;
}

}  // namespace

bool Window::TakeKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || !window_) return false;
    const auto chord = ChordOf(message.wParam);
    if (!chord) return false;
    std::string_view focus;
    // Walks up from the window that got the key, such as a choice box's inner edit, to the nearest
    // named control; focus stays empty if none is met before the window itself.
    for (HWND at = message.hwnd; at && at != window_ && focus.empty(); at = GetParent(at))
        for (const auto& [name, control] : controls_)
            if (control == at) focus = name;
    switch (OnKey(focus, *chord)) {
        case KeyReply::NotTaken: return false;
        case KeyReply::Taken: return true;
        // Sent rather than destroyed so the window's own close handling runs.
        case KeyReply::CloseWindow: SendMessageW(window_, WM_CLOSE, 0, 0); return true;
        case KeyReply::PressMainButton: PressMainButton(); return true;
    }
    return false;
}

void Window::PressMainButton() {
    // BM_CLICK makes the button send the same WM_COMMAND a mouse click does.
    if (HWND button = ControlNamed(layout_.mainButton); button && IsWindowEnabled(button))
        SendMessageW(button, BM_CLICK, 0, 0);
}

// A window of fixed size takes its layout's size at the DPI; one that grows keeps the size it
// was given (for a new DPI, the system's suggestion).
void Window::Relayout() {
    // The new font is made first and the old one deleted only after every control has the new one,
    // so no control ever holds a deleted font.
    HFONT font = MakeUiFont(dpi_);
    if (layout_.clientWidth > 0 && !(GetWindowLongPtrW(window_, GWL_STYLE) & WS_THICKFRAME)) {
        const SIZE outer = LayoutWindowSize();
        SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    PlaceControls();
    // A choice box 24 high at 96 DPI gets a field of 24 - 2 * 3 = 18 pixels; the maximum keeps it
    // at least 1.
    for (const Control& control : layout_.controls) {
        HWND made = ControlNamed(control.name);
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        // A choice box's field is as tall as the font unless told: the layout's height, less its
        // frame, as the line boxes beside it. Told after the font, which sets it again.
        if (control.kind == ControlKind::ChoiceBox)
            SendMessageW(made, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                         std::max(Scaled(control.height) - 2 * kChoiceFrame, 1));
    }
    if (font_) DeleteObject(font_);
    font_ = font;
}

// The base copies the layout's places; a derived window may work them out from ClientAt96.
std::vector<Control> Window::ControlPlaces() const { return {layout_.controls.begin(), layout_.controls.end()}; }

// Controls inside a group box are children of the window, placed over the group box: the group
// box only draws its frame, and the window hears every button. A choice box's height takes in
// its dropped list, a line for each item.
void Window::PlaceControls() {
    const std::vector<Control> places = ControlPlaces();
    for (const Control& control : places) {
        int x = control.x, y = control.y, height = control.height;
        // A grouped control's x and y count from its group box's corner; only one level of
        // grouping is added, and a group name not found leaves the place as it is.
        if (!control.group.empty()) {
            const auto group = std::find_if(places.begin(), places.end(),
                                            [&](const Control& c) { return c.name == control.group; });
            if (group != places.end()) {
                x += group->x;
                y += group->y;
            }
        }
        // A choice box 24 high with 3 items takes 24 * 4 = 96, its field and a line for each item
        // of the dropped list.
        if (control.kind == ControlKind::ChoiceBox) height *= 1 + static_cast<int>(ChoiceItems(control).size());
        SetWindowPos(ControlNamed(control.name), nullptr, Scaled(x), Scaled(y), Scaled(control.width), Scaled(height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

HWND Window::ControlNamed(std::string_view name) const {
    // The transparent comparator std::less<> lets a string_view be looked up without building a
    // string.
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The focus goes where it was when the window was last active; the first time, to the
        // layout's first control.
        case WM_ACTIVATE: {
            if (LOWORD(wParam) == WA_INACTIVE) {
                RememberFocus();
                return 0;
            }
            if (HIWORD(wParam)) break;  // minimised
            // The remembered control is checked again because it may have been destroyed since;
            // returning 0 keeps DefWindowProcW from moving the focus after SetFocus.
            HWND focus = focus_ && IsWindow(focus_) && IsChild(window_, focus_) ? focus_ : ControlNamed(layout_.firstFocus);
            if (!focus) break;
            SetFocus(focus);
            return 0;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            // The check on id comes first, so an identifier below 100, which wraps to a huge
            // index, never indexes the controls.
            const std::size_t index = static_cast<std::size_t>(id - IdOf(0));
            if (id >= IdOf(0) && index < layout_.controls.size())
                OnCommand(layout_.controls[index].name, HIWORD(wParam));
            else
                OnCommand({}, id);
            return 0;
        }
        case WM_DPICHANGED: {
            // The high word carries the new DPI; the window moves to the rectangle the system
            // suggests before Relayout, which resizes a fixed-size window to its layout again.
            dpi_ = HIWORD(wParam);
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            Relayout();
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT Window::Dispatch(void* self, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    // Adapts the member OnMessage to the plain function pointer Guarded takes.
    return static_cast<Window*>(self)->OnMessage(message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages before WM_NCCREATE find no pointer yet and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    // WM_NCDESTROY is the window's last message: after it window_ is null, so IsOpen is false and
    // the destructor does not destroy the window again.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return Guarded(self->platform_, window, message, wParam, lParam, Dispatch, self);
}

bool PressFocusedButton(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
    HWND focus = GetFocus();
    wchar_t className[16] = {};
    // Only push buttons are pressed here; check boxes and group boxes, also of the BUTTON class,
    // go on to the dialog manager.
    if (!focus || !GetClassNameW(focus, className, 16) || _wcsicmp(className, L"BUTTON") != 0) return false;
    const LONG_PTR type = GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return false;
    SendMessageW(focus, BM_CLICK, 0, 0);
    return true;
}

namespace {

// The program's window that holds a window, or nullptr.
Window* WindowHolding(HWND window) {
    // The class check makes the user data surely a Window; a window past WM_NCDESTROY has null
    // user data and also gives nullptr.
    HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
    wchar_t className[32] = {};
    if (!top || !GetClassNameW(top, className, 32) || wcscmp(className, kWindowClass) != 0) return nullptr;
    return reinterpret_cast<Window*>(GetWindowLongPtrW(top, GWLP_USERDATA));
}

// Tab in a multi-line box, which keeps every key from the dialog manager, moves on as anywhere
// else; Ctrl+Tab types a tab there (the box itself types none with Ctrl held), as an edit would,
// so that Ctrl+Z takes it back.
bool TabInText(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
    wchar_t className[16] = {};
    HWND focus = GetFocus();
    if (!focus || !GetClassNameW(focus, className, 16) || _wcsicmp(className, L"EDIT") != 0) return false;
    const LONG_PTR style = GetWindowLongPtrW(focus, GWL_STYLE);
    if (!(style & ES_MULTILINE)) return false;
    if (GetKeyState(VK_CONTROL) < 0) {
        // EM_REPLACESEL with TRUE records the tab for undo; in a read-only box Ctrl+Tab is
        // swallowed and types nothing.
        if (!(style & ES_READONLY)) SendMessageW(focus, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
        return true;
    }
    // Shift moves backward; the key counts as taken even when no next control is found.
    HWND next = GetNextDlgTabItem(GetAncestor(focus, GA_ROOT), focus, GetKeyState(VK_SHIFT) < 0);
    if (next) SetFocus(next);
    return true;
}

}  // namespace

void Deliver(MSG& message) {
    // Where the focus is before anything this message does (a window disabled under a modal one
    // loses its focus).
    if (Window* focused = WindowHolding(GetFocus())) focused->RememberFocus();
    if (Window* window = message.message == WM_KEYDOWN ? WindowHolding(message.hwnd) : nullptr)
        if (window->TakeKey(message)) return;
    // These run before IsDialogMessageW, which would otherwise take Enter and Tab itself.
    if (PressFocusedButton(message) || TabInText(message)) return;
    HWND top = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    // The dialog manager on the top-level window gives Tab, arrows and mnemonics across the
    // controls.
    if (top && IsDialogMessageW(top, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace pixmond::app::win32

#include "window.h"

#include <commctrl.h>

#include "core/messages.h"
#include "picture_box.h"
#include "platform.h"
#include "text.h"

namespace pixmond::app::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"PixmondWindow";

const wchar_t* ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::PictureBox: return kPictureBoxClass;
        case ControlKind::Label: return L"STATIC";
        case ControlKind::LineEdit:
        case ControlKind::TextEdit: return L"EDIT";
        case ControlKind::Button:
        case ControlKind::GroupBox: return L"BUTTON";
        case ControlKind::ListBox: return L"LISTBOX";
    }
    return L"STATIC";
}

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
    }
    return 0;
}

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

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
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (font_) DeleteObject(font_);
}

void Window::RegisterClasses(HINSTANCE instance) {
    static bool registered = false;
    if (registered) return;
    registered = true;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    RegisterPictureBox(instance);
}

void Window::Create(DWORD style, HWND owner, HMENU menu, int x, int y) {
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, Wide(layout_.title).c_str(), style, x, y,
                              CW_USEDEFAULT, CW_USEDEFAULT, owner, menu, GetModuleHandleW(nullptr), this);
    if (!window_) throw std::runtime_error("无法创建窗口");
    dpi_ = static_cast<int>(GetDpiForWindow(window_));
    MakeControls();
    Relayout();
}

void Window::MakeControls() {
    for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
        const Control& control = layout_.controls[i];
        const bool sunken = control.kind == ControlKind::TextEdit || control.kind == ControlKind::LineEdit ||
                            control.kind == ControlKind::ListBox;
        HWND made = CreateWindowExW(sunken ? WS_EX_CLIENTEDGE : 0,
                                    ClassOf(control.kind), Wide(control.caption).c_str(),
                                    WS_CHILD | WS_VISIBLE | StyleOf(control.kind), 0, 0, 0, 0, window_,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(i))),
                                    GetModuleHandleW(nullptr), nullptr);
        controls_.emplace(std::string(control.name), made);
    }
}

// Controls inside a group box are children of the window, placed over the group box: the group
// box only draws its frame, and the window hears every button.
void Window::Relayout() {
    HFONT font = MakeUiFont(dpi_);
    if (layout_.clientWidth > 0) {
        RECT outer{0, 0, Scaled(layout_.clientWidth), Scaled(layout_.clientHeight)};
        AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                                 GetMenu(window_) != nullptr, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)),
                                 static_cast<UINT>(dpi_));
        SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const Control& control : layout_.controls) {
        int x = control.x, y = control.y;
        if (!control.group.empty()) {
            const Control& group = pixmond::app::ControlNamed(layout_, control.group);
            x += group.x;
            y += group.y;
        }
        HWND made = ControlNamed(control.name);
        SetWindowPos(made, nullptr, Scaled(x), Scaled(y), Scaled(control.width), Scaled(control.height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    if (font_) DeleteObject(font_);
    font_ = font;
}

HWND Window::ControlNamed(std::string_view name) const {
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const std::size_t index = static_cast<std::size_t>(id - IdOf(0));
            if (id >= IdOf(0) && index < layout_.controls.size())
                OnCommand(layout_.controls[index].name, HIWORD(wParam));
            else
                OnCommand({}, id);
            return 0;
        }
        case WM_DPICHANGED: {
            dpi_ = HIWORD(wParam);
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            Relayout();
            return 0;
        }
        default: return DefWindowProcW(window_, message, wParam, lParam);
    }
}

LRESULT Window::Dispatch(void* self, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    return static_cast<Window*>(self)->OnMessage(message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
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
    if (!focus || !GetClassNameW(focus, className, 16) || _wcsicmp(className, L"BUTTON") != 0) return false;
    const LONG_PTR type = GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return false;
    SendMessageW(focus, BM_CLICK, 0, 0);
    return true;
}

void Deliver(MSG& message) {
    if (PressFocusedButton(message)) return;
    HWND top = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (top && IsDialogMessageW(top, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace pixmond::app::win32

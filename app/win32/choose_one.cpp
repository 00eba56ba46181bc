#include "choose_one.h"

#include "core/layout.h"
#include "text.h"
#include "window.h"

namespace pixmond::app::win32 {
namespace {

constexpr wchar_t kChooseClass[] = L"PixmondChooseOne";
constexpr int kList = 1, kOk = IDOK, kCancel = IDCANCEL;

struct State {
    HWND list = nullptr;
    std::optional<int> picked;
    bool done = false;
};

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE:
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
            break;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const bool chosen = id == kOk || (id == kList && HIWORD(wParam) == LBN_DBLCLK);
            if (!state || (!chosen && id != kCancel)) break;
            if (chosen) {
                const auto selected = SendMessageW(state->list, LB_GETCURSEL, 0, 0);
                if (selected == LB_ERR) return 0;
                state->picked = static_cast<int>(selected);
            }
            state->done = true;
            return 0;
        }
        case WM_CLOSE:
            if (state) state->done = true;
            return 0;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

std::optional<int> AskToChoose(HWND owner, const Choice& choice) {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kChooseClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    State state;
    const int dpi = owner ? static_cast<int>(GetDpiForWindow(owner)) : 96;
    const auto s = [dpi](int length) { return MulDiv(length, dpi, 96); };
    RECT outer{0, 0, s(420), s(300)};
    AdjustWindowRectExForDpi(&outer, WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME, static_cast<UINT>(dpi));
    RECT ownerPlace{};
    if (owner) GetWindowRect(owner, &ownerPlace);
    HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kChooseClass, Wide(choice.title).c_str(),
                                  WS_CAPTION | WS_SYSMENU, ownerPlace.left + s(40), ownerPlace.top + s(40),
                                  outer.right - outer.left, outer.bottom - outer.top, owner, nullptr,
                                  GetModuleHandleW(nullptr), &state);
    if (!window) return std::nullopt;
    HFONT font = MakeUiFont(dpi);
    const auto make = [&](const wchar_t* cls, std::string_view text, DWORD style, int id, int x, int y, int w, int h,
                          DWORD ex = 0) {
        HWND control = CreateWindowExW(ex, cls, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, s(x), s(y), s(w),
                                       s(h), window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        return control;
    };
    make(L"STATIC", choice.prompt, SS_LEFT | SS_NOPREFIX, 0, 12, 10, 396, 36);
    state.list = make(L"LISTBOX", {}, WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kList, 12, 50, 396,
                      190, WS_EX_CLIENTEDGE);
    for (const std::string& entry : choice.entries)
        SendMessageW(state.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry).c_str()));
    SendMessageW(state.list, LB_SETCURSEL, 0, 0);
    make(L"BUTTON", kChoiceOk, WS_TABSTOP | BS_DEFPUSHBUTTON, kOk, 216, 252, 90, 30);
    make(L"BUTTON", kChoiceCancel, WS_TABSTOP | BS_PUSHBUTTON, kCancel, 318, 252, 90, 30);

    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    SetFocus(state.list);
    MSG message;
    while (!state.done && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && GetAncestor(message.hwnd, GA_ROOT) == window) {
            state.done = true;
            continue;
        }
        Deliver(message);
    }
    if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
    if (owner) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    DestroyWindow(window);
    DeleteObject(font);
    return state.picked;
}

}  // namespace pixmond::app::win32

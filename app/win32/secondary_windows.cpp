#include "secondary_windows.h"

#include <string>

#include "core/edit_text.h"
#include "core/layout.h"
#include "picture_box.h"
#include "platform.h"
#include "text.h"

namespace pixmond::app::win32 {
namespace {

constexpr DWORD kFixedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

// A window opened from the main window. A modal one keeps its owner disabled until it closes.
class Secondary : public Window {
public:
    Secondary(Platform& platform, const WindowLayout& layout, HWND owner)
        : Window(platform, layout), owner_(owner), modal_(layout.modal) {}

    // Shown before the owner is disabled, so that the owner keeps where its focus was.
    void Open(DWORD style, int x, int y) {
        Create(style, owner_, nullptr, x, y);
        ShowWindow(window_, SW_SHOW);
        if (modal_) EnableWindow(owner_, FALSE);
    }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE && modal_) {
            // The owner comes back before this one goes, so that it takes the activation.
            EnableWindow(owner_, TRUE);
            SetActiveWindow(owner_);
        }
        return Window::OnMessage(message, wParam, lParam);
    }

    void Close() { SendMessageW(window_, WM_CLOSE, 0, 0); }

    HWND owner_;
    bool modal_;
};

// Beside the owner, a little down and right.
POINT NextTo(HWND owner) {
    RECT place{};
    GetWindowRect(owner, &place);
    return {place.left + 40, place.top + 40};
}

class LargeView : public Secondary {
public:
    LargeView(Platform& platform, HWND owner, MainPresenter& presenter)
        : Secondary(platform, kLargeView, owner), presenter_(presenter) {}

    void Show(HWND picture, int screenHeight) {
        // Inside the work area of the monitor that holds the main window.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        const LargeViewPlace place = LargeViewOpening(screenHeight, {work.left, work.top, work.right, work.bottom});
        Open(WS_OVERLAPPEDWINDOW, place.left, place.top);
        CopyPicture(ControlNamed(FormName(Role::Picture)), picture);
        SetWindowText(ControlNamed(FormName(Role::Picture)), presenter_.PictureName(kLargeView));
        SetFocus(ControlNamed(FormName(Role::Picture)));  // its one control: Ctrl+C and the menu key work at once
        SetWindowPos(window_, nullptr, place.left, place.top, place.side, place.side, SWP_NOZORDER);
    }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SIZE) {
            RECT outer;
            GetWindowRect(window_, &outer);
            const int side = LargeViewPictureSide(outer.right - outer.left, outer.bottom - outer.top);
            SetWindowPos(ControlNamed(FormName(Role::Picture)), nullptr, 0, 0, side, side, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        return Secondary::OnMessage(message, wParam, lParam);
    }

    void OnCommand(std::string_view control, int code) override {
        if (control == FormName(Role::Picture))
            PictureNotified(ControlNamed(control), window_, code, presenter_, kLargeView);
    }

    KeyReply OnKey(std::string_view focus, KeyChord chord) override {
        return presenter_.KeyPressed(kLargeView, focus, chord, PictureSide(ControlNamed(FormName(Role::Picture))));
    }

private:
    MainPresenter& presenter_;
};

// Its buttons go to the presenter, with the texts of its controls; the presenter says when it
// is done with.
class Form : public Secondary {
public:
    Form(Platform& platform, const WindowLayout& form, HWND owner, MainPresenter& presenter)
        : Secondary(platform, form, owner), presenter_(presenter) {}

    // Its lists filled with their rows, its boxes with what they held when it last closed; a
    // control the presenter leaves out hidden, a button that cannot work greyed, saying why.
    void Fill() {
        for (const Control& control : layout_.controls)
            if (control.kind == ControlKind::ListBox)
                for (const std::string& row : presenter_.FormItems(layout_, control.name))
                    SendMessageW(ControlNamed(control.name), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(row).c_str()));
        ShowKept();
        for (const Control& control : layout_.controls) {
            if (!presenter_.FormShows(layout_, control.name)) ShowWindow(ControlNamed(control.name), SW_HIDE);
            if (control.kind != ControlKind::Button) continue;
            if (const std::string why = presenter_.Unavailable(layout_, control.name); !why.empty()) {
                EnableWindow(ControlNamed(control.name), FALSE);
                SetTooltip(control.name, why);
            }
        }
        if (layout_.framesMainButton)
            SendMessageW(ControlNamed(layout_.mainButton), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        if (HWND box = ControlNamed(FormName(Role::Picture))) SetWindowText(box, presenter_.PictureName(layout_));
    }

protected:
    // A push button; a check box's click is only its own. Enter and Esc that the dialog manager
    // hands on as IDOK and IDCANCEL do what they do everywhere.
    void OnCommand(std::string_view control, int code) override {
        if (control.empty() && code == IDCANCEL) Close();
        if (control.empty() && code == IDOK) PressMainButton();
        if (code != BN_CLICKED || control.empty()) return;
        if (pixmond::app::ControlNamed(layout_, control).kind != ControlKind::Button) return;
        if (presenter_.FormPressed(layout_, control, Texts()))
            Close();
        else
            ShowKept();  // what a chooser put into its box
    }

    KeyReply OnKey(std::string_view focus, KeyChord chord) override {
        return presenter_.KeyPressed(layout_, focus, chord, 0);
    }

    // However it closes: its button, Esc, its close box.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) presenter_.FormClosed(layout_, Texts());
        return Secondary::OnMessage(message, wParam, lParam);
    }

private:
    std::function<std::string(std::string_view)> Texts() const {
        return [this](std::string_view name) { return Text(name); };
    }

    // A check box's text is kChecked or empty, a choice box's the place of its item, a list's
    // that of its row chosen (empty: none).
    std::string Text(std::string_view name) const {
        HWND control = ControlNamed(name);
        switch (pixmond::app::ControlNamed(layout_, name).kind) {
            case ControlKind::CheckBox:
                return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? std::string(kChecked) : std::string();
            case ControlKind::ChoiceBox: return std::to_string(SendMessageW(control, CB_GETCURSEL, 0, 0));
            case ControlKind::ListBox: {
                const LRESULT row = SendMessageW(control, LB_GETCURSEL, 0, 0);
                return row == LB_ERR ? std::string() : std::to_string(row);
            }
            default: return WindowText(control);
        }
    }

    // The boxes as the presenter keeps them; a box that already holds its text is left alone,
    // with its caret and undo.
    void ShowKept() {
        for (const Control& control : layout_.controls) {
            const std::string kept = presenter_.FormText(layout_, control.name);
            HWND box = ControlNamed(control.name);
            switch (control.kind) {
                case ControlKind::Label:
                    if (WindowText(box) != kept) SetWindowText(box, kept);
                    break;
                case ControlKind::LineEdit:
                case ControlKind::TextEdit:
                    if (WindowText(box) != AsEditBoxText(kept)) SetWindowText(box, AsEditBoxText(kept));
                    break;
                case ControlKind::CheckBox:
                    SendMessageW(box, BM_SETCHECK, kept == kChecked ? BST_CHECKED : BST_UNCHECKED, 0);
                    break;
                case ControlKind::ChoiceBox:
                    if (const auto item = ChosenItem(control, kept))
                        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(*item), 0);
                    break;
                case ControlKind::ListBox: {
                    const auto rows = SendMessageW(box, LB_GETCOUNT, 0, 0);
                    if (const auto row = ChosenRow(kept, rows < 0 ? 0 : static_cast<std::size_t>(rows)))
                        SendMessageW(box, LB_SETCURSEL, *row, 0);
                    break;
                }
                default: break;
            }
        }
    }

    MainPresenter& presenter_;
};

}  // namespace

std::unique_ptr<Window> OpenLargeView(Platform& platform, HWND owner, HWND picture, int screenHeight,
                                      MainPresenter& presenter) {
    auto view = std::make_unique<LargeView>(platform, owner, presenter);
    view->Show(picture, screenHeight);
    return view;
}

std::unique_ptr<Window> OpenForm(Platform& platform, HWND owner, const WindowLayout& form, const BgraPicture& picture,
                                 MainPresenter& presenter) {
    auto window = std::make_unique<Form>(platform, form, owner, presenter);
    const POINT at = NextTo(owner);
    window->Open(kFixedStyle, at.x, at.y);
    if (HWND box = window->ControlNamed(FormName(Role::Picture))) SetPicture(box, picture);
    window->Fill();
    return window;
}

}  // namespace pixmond::app::win32

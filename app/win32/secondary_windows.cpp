#include "secondary_windows.h"

#include "core/layout.h"
#include "core/logo.h"
#include "core/vcard.h"
#include "picture_box.h"
#include "platform.h"
#include "text.h"

namespace pixmond::app::win32 {
namespace {

constexpr DWORD kFixedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

// A window opened from the main window. A modal one keeps its owner disabled until it closes.
class Secondary : public Window {
public:
    Secondary(Platform& platform, const WindowLayout& layout, HWND owner, bool modal)
        : Window(platform, layout), owner_(owner), modal_(modal) {}

    void Open(DWORD style, int x, int y) {
        Create(style, owner_, nullptr, x, y);
        if (modal_) EnableWindow(owner_, FALSE);
        ShowWindow(window_, SW_SHOW);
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
    LargeView(Platform& platform, HWND owner, std::function<void(Role, int)> menuChosen)
        : Secondary(platform, kLargeView, owner, true), menuChosen_(std::move(menuChosen)) {}

    void Show(HWND picture, int screenHeight) {
        // Inside the work area of the monitor that holds the main window.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        const LargeViewPlace place = LargeViewOpening(screenHeight, {work.left, work.top, work.right, work.bottom});
        Open(WS_OVERLAPPEDWINDOW, place.left, place.top);
        CopyPicture(ControlNamed("图片框1"), picture);
        SetFocus(ControlNamed("图片框1"));  // its one control: Ctrl+C and the menu key work at once
        SetWindowPos(window_, nullptr, place.left, place.top, place.side, place.side, SWP_NOZORDER);
    }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SIZE) {
            RECT outer;
            GetWindowRect(window_, &outer);
            const int side = LargeViewPictureSide(outer.right - outer.left, outer.bottom - outer.top);
            SetWindowPos(ControlNamed("图片框1"), nullptr, 0, 0, side, side, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        return Secondary::OnMessage(message, wParam, lParam);
    }

    // Its picture has no click of its own: a right click opens the picture's menu.
    void OnCommand(std::string_view control, int code) override {
        if (control != "图片框1") return;
        HWND box = ControlNamed("图片框1");
        if (const auto item = PictureMenuItem(box, window_, code, false)) menuChosen_(*item, PictureSide(box));
    }

private:
    std::function<void(Role, int)> menuChosen_;
};

class BusinessCard : public Secondary {
public:
    BusinessCard(Platform& platform, HWND owner, std::function<bool(const CardFields&)> made)
        : Secondary(platform, kBusinessCard, owner, false), made_(std::move(made)) {}

protected:
    void OnCommand(std::string_view control, int code) override {
        if (control != "按钮1" || code != BN_CLICKED) return;
        const auto field = [this](const char* name) { return WindowText(ControlNamed(name)); };
        if (made_({field("编辑框1"), field("编辑框2"), field("编辑框3"), field("编辑框4"), field("编辑框5"),
                   field("编辑框6")}))
            Close();
    }

private:
    std::function<bool(const CardFields&)> made_;
};

class About : public Secondary {
public:
    About(Platform& platform, HWND owner, std::function<void(std::string_view)> send)
        : Secondary(platform, kAboutWindow, owner, true), send_(std::move(send)) {}

protected:
    void OnCommand(std::string_view control, int code) override {
        if (control != "按钮1" || code != BN_CLICKED) return;
        send_(WindowText(ControlNamed("编辑框1")));
    }

private:
    std::function<void(std::string_view)> send_;
};

}  // namespace

std::unique_ptr<Window> OpenLargeView(Platform& platform, HWND owner, HWND picture, int screenHeight,
                                      std::function<void(Role, int)> menuChosen) {
    auto view = std::make_unique<LargeView>(platform, owner, std::move(menuChosen));
    view->Show(picture, screenHeight);
    return view;
}

std::unique_ptr<Window> OpenBusinessCard(Platform& platform, HWND owner, std::function<bool(const CardFields&)> made) {
    auto card = std::make_unique<BusinessCard>(platform, owner, std::move(made));
    const POINT at = NextTo(owner);
    card->Open(kFixedStyle, at.x, at.y);
    return card;
}

std::unique_ptr<Window> OpenAbout(Platform& platform, HWND owner, std::function<void(std::string_view)> send) {
    auto about = std::make_unique<About>(platform, owner, std::move(send));
    const POINT at = NextTo(owner);
    about->Open(kFixedStyle, at.x, at.y);
    SetLogo(about->ControlNamed("图片框1"), PaintLogo());
    return about;
}

std::unique_ptr<Window> OpenOtherVersions(Platform& platform, HWND owner, std::vector<std::uint8_t> picture) {
    auto other = std::make_unique<Secondary>(platform, kOtherVersions, owner, true);
    const POINT at = NextTo(owner);
    other->Open(kFixedStyle, at.x, at.y);
    SetPictureBytes(other->ControlNamed("图片框1"), std::move(picture));
    return other;
}

}  // namespace pixmond::app::win32

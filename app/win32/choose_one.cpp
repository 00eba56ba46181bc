/*
 * Shows a list window built from the core's layout and waits for a choice: AskToChoose makes a
 * ChooseOne, disables the owner and runs its own message loop until the window's handlers set
 * done_, then returns the index held in picked_, or none.
 */
#include "choose_one.h"

#include "core/layout.h"
#include "text.h"
#include "window.h"

namespace pixmond::app::win32 {
namespace {

// The list window from the core's layout. Enter and Escape come as IDOK and IDCANCEL from the
// dialog manager (the main loop's IsDialogMessage).
class ChooseOne : public Window {
public:
    ChooseOne(Platform& platform, HWND owner, const Choice& choice) : Window(platform, kChooseOne) {
        RECT place{};
        if (owner) GetWindowRect(owner, &place);
        // Placed 40 pixels right of and below the owner's top-left corner; with no owner, place
        // stays zero and the window sits at 40, 40.
        Create(WS_CAPTION | WS_SYSMENU, owner, nullptr, place.left + 40, place.top + 40);
        SetWindowText(window_, choice.title);
        SetWindowText(ControlNamed(kChooserPrompt), choice.prompt);
        list_ = ControlNamed(kChooserList);
        for (const std::string& entry : choice.entries)
            SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry).c_str()));
        // The first entry starts selected, so Enter alone picks index 0.
        SendMessageW(list_, LB_SETCURSEL, 0, 0);
    }

    HWND List() const noexcept { return list_; }
    bool Done() const noexcept { return done_; }
    std::optional<int> Picked() const noexcept { return picked_; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Closing from the title bar ends the wait without a pick, so AskToChoose returns nothing.
        if (message != WM_CLOSE) return Window::OnMessage(message, wParam, lParam);
        done_ = true;
        return 0;
    }

    void OnCommand(std::string_view control, int code) override {
        const bool pick = (control.empty() && code == IDOK) || (control == kChooserConfirm && code == BN_CLICKED) ||
                          (control == kChooserList && code == LBN_DBLCLK);
        const bool cancel = (control.empty() && code == IDCANCEL) || (control == kChooserCancel && code == BN_CLICKED);
        if (pick) {
            const auto selected = SendMessageW(list_, LB_GETCURSEL, 0, 0);
            // With no selection, as on an empty list, a pick does nothing and the window stays
            // open.
            if (selected == LB_ERR) return;
            picked_ = static_cast<int>(selected);
        }
        done_ = done_ || pick || cancel;
    }

private:
    HWND list_ = nullptr;
    std::optional<int> picked_;
    bool done_ = false;
};

}  // namespace

std::optional<int> AskToChoose(Platform& platform, HWND owner, const Choice& choice) {
    ChooseOne window(platform, owner, choice);
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(window.Handle(), SW_SHOW);
    SetFocus(window.List());
    MSG message{};
    while (!window.Done() && GetMessageW(&message, nullptr, 0, 0) > 0) Deliver(message);
    // A WM_QUIT taken by this loop is posted again, so the program's main loop also ends.
    if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
    // The owner comes back before the list goes, so that it takes the activation.
    if (owner) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    return window.Picked();
}

}  // namespace pixmond::app::win32

#pragma once
// What every window of the program shares: its procedure goes through one guard, so that a
// failure in any handler becomes a message box and the program goes on; its controls are made
// from the core's layout, scaled to the window's DPI and drawn in the program's font.

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/keys.h"
#include "core/layout.h"
#include "core/platform.h"
#include "core/presenter.h"

namespace pixmond::app::win32 {

using app::Platform;

// Messages of the program's own.
enum : UINT {
    kGenerationDone = WM_APP + 1,  // a generation's worker has finished
    kReadingDone,                  // a picture's codes have been read
    kFailureCaught,                // (tests) a failure has been shown
};

// Runs the part of a window procedure that may fail; a failure is shown through the platform as
// the core words it, and the message counts as handled (result 0).
LRESULT Guarded(Platform& platform, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT (*handle)(void* self, HWND, UINT, WPARAM, LPARAM), void* self) noexcept;

class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const noexcept { return window_; }
    bool IsOpen() const noexcept { return window_ && IsWindow(window_); }
    // The control of this name in the window's layout; nullptr when it has none.
    HWND ControlNamed(std::string_view name) const;
    int Dpi() const noexcept { return dpi_; }
    const WindowLayout& Layout() const noexcept { return layout_; }
    // A length at 96 DPI at the window's DPI.
    int Scaled(int length) const noexcept { return MulDiv(length, dpi_, 96); }

    static void RegisterClasses(HINSTANCE instance);

    // A key pressed while the focus is in this window: what the keys' table says (kKeyBindings),
    // done. True when the key was taken. message: a WM_KEYDOWN.
    bool TakeKey(const MSG& message);
    // Notes the control with the focus, if it is one of this window's: the focus comes back
    // there when the window is active again.
    void RememberFocus();
    // The tooltip of the control of this name; empty when it has none.
    std::string Tooltip(std::string_view name) const;

protected:
    Window(Platform& platform, const WindowLayout& layout) : platform_(platform), layout_(layout) {}

    // Creates the window (its client area the layout's size when it has one) and its controls.
    void Create(DWORD style, HWND owner, HMENU menu, int x, int y);
    // Handles a message; what it does not handle goes to DefWindowProcW.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A button or menu entry was pressed, or a control said something.
    virtual void OnCommand(std::string_view control, int code) {
        (void)control;
        (void)code;
    }
    // Places every control again at the window's DPI, in the font for it; a window of fixed
    // size takes its layout's size again.
    void Relayout();
    // Moves every control to its place in ControlPlaces, at the window's DPI.
    void PlaceControls();
    // The controls' places at 96 DPI for the window as it is now: the layout's, for a window
    // that keeps its size.
    virtual std::vector<Control> ControlPlaces() const;
    // The client area's size at 96 DPI.
    SIZE ClientAt96() const;
    // The window's outer size for a client area of the layout's size at the window's DPI.
    SIZE LayoutWindowSize() const;
    // What a key does with the focus on the control named focus (empty: on none of the
    // layout's). Without a presenter only the window's own keys act: Esc, and Enter for the
    // main button.
    virtual KeyReply OnKey(std::string_view focus, KeyChord chord);
    // The control's tooltip, in place of any it had; a disabled control's is shown over it.
    void SetTooltip(std::string_view name, std::string_view text);
    // Presses the layout's mainButton, as a click does, when it has one and it is enabled.
    void PressMainButton();
    // The control's identifier in WM_COMMAND.
    static int IdOf(std::size_t index) { return 100 + static_cast<int>(index); }

    Platform& platform_;
    const WindowLayout& layout_;
    HWND window_ = nullptr;
    int dpi_ = 96;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT Dispatch(void* self, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void MakeControls();

    std::map<std::string, HWND, std::less<>> controls_;
    HFONT font_ = nullptr;
    HWND tooltips_ = nullptr;
    HWND focus_ = nullptr;  // the control that had the focus when the window was last active
};

// The program's font at a DPI: "Microsoft YaHei UI", else "Microsoft YaHei", else the system's
// message font, 9 points. The caller deletes it.
HFONT MakeUiFont(int dpi);

// The keys a window of the program takes before the dialog manager: Enter on a focused push
// button presses it. True when the message was taken.
bool PressFocusedButton(const MSG& message);

// The main loop's step for one message: the program's keys (TakeKey), then Tab between controls
// (out of a multi-line box too; Ctrl+Tab types a tab there), then the window's own procedure.
void Deliver(MSG& message);

}  // namespace pixmond::app::win32

#include "main_window.h"

#include <shellapi.h>

#include "core/edit_text.h"
#include "core/layout.h"
#include "core/user_settings.h"
#include "core/window_growth.h"
#include "picture_box.h"
#include "platform.h"
#include "screen_capture.h"
#include "secondary_windows.h"
#include "text.h"

namespace pixmond::app::win32 {
namespace {

// The menu's items carry their place in it from kFirstMenuItem: clear of IDOK and IDCANCEL, which
// the dialog manager sends the window for Enter and Escape that no control takes.
constexpr UINT_PTR kFirstMenuItem = 1000;

// The items of "程序相关" carry their place in kProgramMenuItems from kFirstProgramItem.
constexpr UINT_PTR kFirstProgramItem = 1100;

HMENU MakeMenu() {
    HMENU menu = CreateMenu();
    for (std::size_t i = 0; i < std::size(kMenuItems); ++i) {
        if (kMenuItems[i].role != Role::ProgramMenu) {
            AppendMenuW(menu, MF_STRING, kFirstMenuItem + i, Wide(kMenuItems[i].label).c_str());
            continue;
        }
        HMENU items = CreatePopupMenu();
        for (std::size_t k = 0; k < std::size(kProgramMenuItems); ++k)
            AppendMenuW(items, MF_STRING, kFirstProgramItem + k,
                        Wide(MenuLabel(kMainWindow, KeyAction::Press, kProgramMenuItems[k])).c_str());
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(items), Wide(kMenuItems[i].label).c_str());
    }
    return menu;
}

// The window grows from its first size, and its controls with it (MainControlsAt). Its children
// are not clipped from its background: a group box draws only its frame, and the window paints
// inside it.
constexpr DWORD kMainStyle = WS_OVERLAPPEDWINDOW;

}  // namespace

WPARAM MenuCommand(Role item) {
    for (std::size_t i = 0; i < std::size(kMenuItems); ++i)
        if (kMenuItems[i].role == item) return kFirstMenuItem + i;
    for (std::size_t i = 0; i < std::size(kProgramMenuItems); ++i)
        if (kProgramMenuItems[i].role == item) return kFirstProgramItem + i;
    return 0;
}

MainWindow::MainWindow(Platform& platform, AppSettings settings) : Window(platform, kMainWindow) {
    Create(kMainStyle, nullptr, MakeMenu(), kMainWindowLeft, kMainWindowTop);
    DragAcceptFiles(window_, TRUE);
    // The worker tells the window through its message queue that its work is over.
    presenter_.emplace(platform, static_cast<View&>(*this), std::move(settings), [window = window_](Work work) {
        PostMessageW(window, work == Work::Generation ? kGenerationDone : kReadingDone, 0, 0);
    });
    // An entry this build cannot serve is greyed (a menu bar shows no tooltip).
    for (const MenuItem& item : kMenuItems)
        if (!presenter_->Unavailable(item.role).empty())
            EnableMenuItem(GetMenu(window_), static_cast<UINT>(MenuCommand(item.role)), MF_BYCOMMAND | MF_GRAYED);
    DrawMenuBar(window_);
    SetWindowText(ControlOf(Role::Picture), presenter_->PictureName(kMainWindow));
}

bool MainWindow::UseSettingsFile(std::optional<std::filesystem::path> file) {
    const auto place = presenter_->LoadUserSettings(std::move(file));
    if (!place) return false;
    // The place is as GetWindowPlacement gave it (in the work area's coordinates). Left where
    // the system put it, only sized, when no monitor shows any of it now.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window_, &placement);
    RECT kept{place->x, place->y, place->x + place->width, place->y + place->height};
    if (!MonitorFromRect(&kept, MONITOR_DEFAULTTONULL))
        OffsetRect(&kept, placement.rcNormalPosition.left - kept.left, placement.rcNormalPosition.top - kept.top);
    placement.rcNormalPosition = kept;
    placement.showCmd = IsWindowVisible(window_) ? SW_SHOWNORMAL : SW_HIDE;
    SetWindowPlacement(window_, &placement);
    return place->maximised;
}

// The controls where the core's rule puts them for the client's size; the next generation
// draws at the picture box's side. The picture is stretched to its box until then.
std::vector<Control> MainWindow::ControlPlaces() const {
    const SIZE client = ClientAt96();
    return MainControlsAt(client.cx, client.cy);
}

void MainWindow::Grown() {
    PlaceControls();
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (!presenter_) return;  // while the window is being made
    const SIZE client = ClientAt96();
    presenter_->SetPictureSide(PictureSideAt(client.cx, client.cy));
}

// The settings hold the window's size with its frame, as it is when not maximised.
void MainWindow::Closing() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!presenter_ || !GetWindowPlacement(window_, &placement)) return;
    const RECT& normal = placement.rcNormalPosition;
    const bool maximised = IsZoomed(window_) || (IsIconic(window_) && (placement.flags & WPF_RESTORETOMAXIMIZED));
    presenter_->WindowClosing(WindowPlace{static_cast<int>(normal.left), static_cast<int>(normal.top),
                                          static_cast<int>(normal.right - normal.left),
                                          static_cast<int>(normal.bottom - normal.top), maximised});
}

KeyReply MainWindow::OnKey(std::string_view focus, KeyChord chord) {
    if (!presenter_) return KeyReply::NotTaken;
    return presenter_->KeyPressed(kMainWindow, focus, chord, PictureSide(ControlOf(Role::Picture)));
}

MainWindow::~MainWindow() { presenter_.reset(); }

std::string MainWindow::EditText() const { return WindowText(ControlOf(Role::EditBox)); }

// A multi-line edit box does not tell of a text set this way, so the presenter is told here.
void MainWindow::SetEditText(std::string_view text) {
    SetWindowText(ControlOf(Role::EditBox), AsEditBoxText(text));
    presenter_->EditChanged(EditText());
}

Window* MainWindow::OpenWindow(const WindowLayout& layout) const {
    for (const auto& window : opened_)
        if (&window->Layout() == &layout && window->IsOpen()) return window.get();
    return nullptr;
}

void MainWindow::Open(std::unique_ptr<Window> window) {
    std::erase_if(opened_, [](const auto& old) { return !old->IsOpen(); });
    opened_.push_back(std::move(window));
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kGenerationDone: presenter_->Finish(Work::Generation); return 0;
        case kReadingDone: presenter_->Finish(Work::Reading); return 0;
        case WM_DROPFILES: DropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
        case WM_GETMINMAXINFO: {
            // No smaller than its first size: with a desktop's frame, the original's 547 by 509.
            const SIZE smallest = LayoutWindowSize();
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {smallest.cx, smallest.cy};
            return 0;
        }
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) Grown();
            return 0;
        case WM_CLOSE:
            Closing();
            DestroyWindow(window_);
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return Window::OnMessage(message, wParam, lParam);
    }
}

void MainWindow::OnCommand(std::string_view control, int code) {
    if (!presenter_) return;  // while the window and its controls are being made
    if (control.empty()) {
        for (const MenuItem& item : kMenuItems)
            if (static_cast<WPARAM>(code) == MenuCommand(item.role)) presenter_->Press(item.role);
        for (const MenuItem& item : kProgramMenuItems)
            if (static_cast<WPARAM>(code) == MenuCommand(item.role)) presenter_->Press(item.role);
        return;
    }
    if (control == FormName(Role::EditBox)) {
        if (code == EN_CHANGE) presenter_->EditChanged(EditText());
        return;
    }
    if (control == FormName(Role::Picture)) {
        PictureNotified(ControlOf(Role::Picture), window_, code, *presenter_, kMainWindow);
        return;
    }
    if (code != BN_CLICKED) return;
    for (const Role role : kButtonRoles)
        if (control == FormName(role)) presenter_->Press(role);
}

// The edit box's text is replaced as the user's own edit would be: select all, then replace
// with undo, so that Ctrl+Z brings the old text back.
void MainWindow::SetText(Role control, std::string_view utf8) {
    if (control != Role::EditBox) {
        SetWindowText(ControlOf(control), utf8);
        return;
    }
    HWND edit = ControlOf(Role::EditBox);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(utf8).c_str()));
}

void MainWindow::ShowPicture(const BgraPicture& picture) {
    SetPicture(ControlOf(Role::Picture), picture);
    SetWindowText(ControlOf(Role::Picture), presenter_->PictureName(kMainWindow));
}

void MainWindow::Enable(Role control, bool enabled) { EnableWindow(ControlOf(control), enabled); }

void MainWindow::SetVisible(Role control, bool visible) { ShowWindow(ControlOf(control), visible ? SW_SHOW : SW_HIDE); }

void MainWindow::OpenLargeView(int screenHeight) {
    Open(win32::OpenLargeView(platform_, window_, ControlOf(Role::Picture), screenHeight, *presenter_));
}

// One form of a kind at a time: asked again, the open one comes forward.
void MainWindow::OpenForm(const WindowLayout& form, const BgraPicture& picture) {
    if (Window* open = OpenWindow(form)) {
        ShowWindow(open->Handle(), SW_SHOWNORMAL);
        SetForegroundWindow(open->Handle());
        SetActiveWindow(open->Handle());
        return;
    }
    Open(win32::OpenForm(platform_, window_, form, picture, *presenter_));
}

// The window leaves the screen before the picture is taken, and comes back as it was, whatever
// the user chose; the picture stays in memory.
void MainWindow::CaptureScreen() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window_, &placement);
    ShowWindow(window_, SW_HIDE);
    // Time for the desktop to draw what the window covered.
    constexpr DWORD kHidingMilliseconds = 300;
    Sleep(kHidingMilliseconds);
    BgraPicture capture = CaptureDesktop();
    const CaptureChoice choice =
        capture.failure.empty() ? ChooseOnCapture(capture) : CaptureChoice{CaptureChoice::What::Nothing, {}};
    SetWindowPlacement(window_, &placement);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    presenter_->ScreenCaptured(std::move(capture), choice);
}

void MainWindow::DropFiles(HDROP drop) {
    std::wstring path(32768, L'\0');
    const UINT n = DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size()));
    DragFinish(drop);
    if (n == 0) return;
    path.resize(n);
    presenter_->DropFile(Utf8(path));
}

}  // namespace pixmond::app::win32

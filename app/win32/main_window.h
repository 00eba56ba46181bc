#pragma once
// The program's main window: places the core's layout, draws what the presenter says and
// forwards every event to it.

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/presenter.h"
#include "window.h"

namespace pixmond::app::win32 {

// The WM_COMMAND identifier of a menu item (one of kMenuItems).
WPARAM MenuCommand(Role item);

class MainWindow : public Window, private View {
public:
    // platform must outlive the window.
    MainWindow(Platform& platform, AppSettings settings);
    // Waits for a worker still running: it must not outlive the window.
    ~MainWindow() override;

    // The edit box text, line breaks as "\r\n".
    std::string EditText() const;
    // Puts a text into the edit box ("\r", "\n" and "\r\n" each one line break) and counts it.
    void SetEditText(std::string_view text);
    bool IsGenerating() const noexcept { return presenter_->IsBusy(Work::Generation); }
    bool IsReading() const noexcept { return presenter_->IsBusy(Work::Reading); }
    // The seed of the last random-colour generation.
    std::optional<std::uint32_t> LastColourSeed() const noexcept { return presenter_->LastColourSeed(); }
    // The windows opened from this one; nullptr while none is open.
    Window* OpenWindow(const WindowLayout& layout) const;
    // Reads the codes in a picture file, as a file dropped on the window is.
    void ReadFile(const std::string& path) { presenter_->DropFile(path); }
    const MainPresenter& Presenter() const noexcept { return *presenter_; }
    // Reads the user's settings (MainPresenter::LoadUserSettings) and takes the window's place
    // and size from them, before the window is shown; they are written again as it closes. True
    // when the window was last closed maximised, and is to be shown so.
    bool UseSettingsFile(std::optional<std::filesystem::path> file);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(std::string_view control, int code) override;
    KeyReply OnKey(std::string_view focus, KeyChord chord) override;

    void SetText(Role control, std::string_view utf8) override;
    void ShowPicture(const BgraPicture& picture) override;
    void Enable(Role control, bool enabled) override;
    void SetVisible(Role control, bool visible) override;
    void OpenLargeView(int screenHeight) override;
    void OpenForm(const WindowLayout& form, const BgraPicture& picture) override;
    void CaptureScreen() override;

    HWND ControlOf(Role role) const { return ControlNamed(FormName(role)); }
    std::vector<Control> ControlPlaces() const override;
    void Grown();
    void Closing();
    void DropFiles(HDROP drop);
    void Open(std::unique_ptr<Window> window);

    std::vector<std::unique_ptr<Window>> opened_;
    // Made once the controls are there, and gone (its workers with it) before they go.
    std::optional<MainPresenter> presenter_;
};

}  // namespace pixmond::app::win32

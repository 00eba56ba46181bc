#pragma once
// The program's main window: the text, the picture, and the entries to everything else. It places
// the core's layout, forwards each event to the core and shows what comes back.

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "core/code_reading.h"
#include "core/generation.h"
#include "core/settings.h"
#include "window.h"

namespace pixmond::app::win32 {

class MainWindow : public Window {
public:
    // platform must outlive the window.
    MainWindow(Platform& platform, AppSettings settings);
    // Waits for a worker still running: it must not outlive the window.
    ~MainWindow() override;

    // The edit box text, line breaks as "\r\n".
    std::string EditText() const;
    // Puts a text into the edit box ("\r", "\n" and "\r\n" each one line break) and counts it;
    // a text the code page cannot hold is put in and fails in the counting (ModuleFailure).
    void SetEditText(std::string_view text);
    bool IsGenerating() const noexcept { return generating_; }
    bool IsReading() const noexcept { return reading_; }
    // The seed of the last random-colour generation.
    std::optional<std::uint32_t> LastColourSeed() const noexcept { return lastSeed_; }
    // The windows opened from this one; nullptr while none is open.
    Window* OpenWindow(const WindowLayout& layout) const;
    // Reads the codes in a picture file, as a file dropped on the window is.
    void ReadFile(const std::string& path);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(std::string_view control, int code) override;

    void UpdateCounter();
    void StartGeneration(Ink ink);
    void FinishGeneration();
    void SetGenerating(bool generating);
    void TakeClipboardText();
    void ShowLargeView();
    void SavePicture();
    void OpenBatchPage();
    void ReadClipboardOrFile();
    void StartReading(std::function<ReadOutcome()> work);
    void FinishReading();
    void DropFiles(HDROP drop);
    void Open(std::unique_ptr<Window> window);

    AppSettings settings_;
    std::future<GenerationResult> generation_;
    std::future<ReadOutcome> reading_work_;
    bool generating_ = false;
    bool reading_ = false;
    std::optional<std::uint32_t> lastSeed_;
    std::vector<std::unique_ptr<Window>> opened_;
};

}  // namespace pixmond::app::win32

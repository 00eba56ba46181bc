#pragma once
// What the Win32 window's tests share: a platform whose message boxes, addresses, desktop, file
// dialogs, clock and choices are the test's, and the program's message loop run until a
// condition holds.

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform.h"
#include "window.h"

namespace pixmond::app::win32 {

class TestPlatform : public SystemPlatform {
public:
    std::vector<Message> messages;
    std::vector<std::string> opened;
    std::string desktop;
    std::uint32_t tick = 1'000'000;

    void ShowMessage(const Message& message) override { messages.push_back(message); }
    bool OpenAddress(std::string_view address) override {
        opened.emplace_back(address);
        return true;
    }
    std::string DesktopFolder() override { return desktop; }
    int fileDialogs = 0;
    std::vector<SaveDialog> saveDialogs;
    std::string ChoosePictureFile() override {
        ++fileDialogs;
        return {};
    }
    std::optional<SaveAnswer> ChooseSaveFile(const SaveDialog& dialog) override {
        saveDialogs.push_back(dialog);
        return std::nullopt;
    }
    std::optional<int> ChooseOne(const Choice&) override { return 0; }
    // The colour chooser's answer, and what it was asked: the colour it started at and its title.
    std::optional<Colour> colour;
    std::vector<std::pair<Colour, std::string>> colourAsked;
    std::optional<Colour> ChooseColour(Colour initial, std::string_view title) override {
        colourAsked.emplace_back(initial, title);
        return colour;
    }
    std::string logoFile;  // the open dialog's answer for a logo
    std::string ChooseLogoFile() override { return logoFile; }
    std::uint32_t TickMilliseconds() override { return tick; }
    DateTime Now() override { return {2019, 7, 3, 12, 5, 9}; }
};

// Delivers the thread's messages as the program's loop does until done() or 20 seconds.
inline bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Deliver(message);
        if (done()) break;
        if (std::chrono::steady_clock::now() > end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

inline void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

}  // namespace pixmond::app::win32

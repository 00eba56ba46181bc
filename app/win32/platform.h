#pragma once
// Everything the windows need from the system, behind one interface: a test drives the windows
// with a platform that records message boxes and addresses instead of blocking or opening them.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_reading.h"
#include "core/platform.h"
#include "core/messages.h"
#include "core/time_text.h"

namespace pixmond::app::win32 {

using app::BgraPicture;

using app::Platform;

// The real system.
class SystemPlatform : public Platform {
public:
    // owner: the window that message boxes and dialogs belong to; may be set later.
    void SetOwner(HWND owner) noexcept { owner_ = owner; }

    void ShowMessage(const Message& message) override;
    std::string ClipboardText() override;
    std::optional<BgraPicture> ClipboardPicture() override;
    bool SetClipboardPicture(const PictureForClipboard& picture) override;
    bool SetClipboardText(std::string_view utf8) override;
    bool Ask(const Message& question) override;
    std::optional<SaveAnswer> ChooseSaveFile(const SaveDialog& dialog) override;
    std::string ChoosePictureFile() override;
    std::optional<Colour> ChooseColour(Colour initial, std::string_view title) override;
    std::string ChooseLogoFile() override;
    std::optional<int> ChooseOne(const Choice& choice) override;
    std::string DesktopFolder() override;
    bool OpenAddress(std::string_view encodedAddress) override;
    int ScreenHeight() override;
    std::string ProgramFolder() override;

private:
    // The window the user is in (a form, say), else the owner: a dialog is modal to it.
    HWND DialogOwner() const noexcept;

    HWND owner_ = nullptr;
};

}  // namespace pixmond::app::win32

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

class Platform {
public:
    virtual ~Platform() = default;

    // A message box with an OK button and no owner, blocking until it is closed.
    virtual void ShowMessage(const Message& message) = 0;
    // The clipboard's Unicode text; the empty text when it holds none.
    virtual std::string ClipboardText() = 0;
    // The clipboard's picture (a DIB); nullopt when it holds none.
    virtual std::optional<BgraPicture> ClipboardPicture() = 0;
    // Asks for a picture file in the system's dialog; the empty text when the user cancels.
    virtual std::string ChoosePictureFile(HWND owner) = 0;
    // Asks the user to pick one of a few entries; nullopt when the user cancels.
    virtual std::optional<int> ChooseOne(HWND owner, const Choice& choice) = 0;
    // The user's desktop folder, or the empty text when the system cannot tell.
    virtual std::string DesktopFolder() = 0;
    // Opens an address (already percent-encoded) with the default handler; false when none took it.
    virtual bool OpenAddress(std::string_view encodedAddress) = 0;
    virtual int ScreenHeight() = 0;
    // The folder holding the running program.
    virtual std::string ProgramFolder() = 0;
    virtual std::uint32_t TickMilliseconds() = 0;
    virtual DateTime Now() = 0;
};

// The real system.
class SystemPlatform : public Platform {
public:
    void ShowMessage(const Message& message) override;
    std::string ClipboardText() override;
    std::optional<BgraPicture> ClipboardPicture() override;
    std::string ChoosePictureFile(HWND owner) override;
    std::optional<int> ChooseOne(HWND owner, const Choice& choice) override;
    std::string DesktopFolder() override;
    bool OpenAddress(std::string_view encodedAddress) override;
    int ScreenHeight() override;
    std::string ProgramFolder() override;
    std::uint32_t TickMilliseconds() override;
    DateTime Now() override;
};

// A DIB as the clipboard holds it (a BITMAPINFOHEADER, colour masks where it says so, then the
// rows): 24 and 32 bits a pixel, uncompressed or with the usual masks, of a size the reader
// takes. nullopt for any other.
std::optional<BgraPicture> PictureFromDib(const std::uint8_t* dib, std::size_t size);

// A picture file read with the system's imaging components, refused by its header's size when the
// reader would not take it; on failure the reason. Safe on any thread.
struct PictureFileRead {
    std::optional<BgraPicture> picture;
    std::string failure;
};
PictureFileRead ReadPictureFile(const std::string& path);

}  // namespace pixmond::app::win32

#pragma once
// What the windows need from the desktop, in UTF-8 texts, one implementation a face: a test
// puts a recording one in its place, which answers instead of blocking or opening anything.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bgra_picture.h"
#include "core/code_reading.h"
#include "core/messages.h"
#include "core/time_text.h"
#include "pixmond/colour.h"

namespace pixmond::app {

// A picture for the clipboard, as two files of the same pixels: a PNG, and a 24-bit BMP (whose
// bytes after the 14-byte file header are a device-independent bitmap, CF_DIB).
struct PictureForClipboard {
    std::vector<std::uint8_t> png;
    std::vector<std::uint8_t> bmp;
};

// One entry of a save dialog's list of file types: its label ("PNG 图片，200 × 200 像素") and
// the extension of its files, without the dot ("png").
struct FileType {
    std::string label;
    std::string extension;
};

// What the system's save dialog asks: its title, the types (the first one chosen at the start)
// and the file suggested (its folder, and its name without the extension).
struct SaveDialog {
    std::string title;
    std::vector<FileType> types;
    std::string folder;
    std::string name;
};

// The user's answer: the path as the dialog gave it, and the index of the type chosen.
struct SaveAnswer {
    std::string path;
    std::size_t type = 0;
};

// Its codes, transparent parts laid on white; its failure when it has one. Safe on any thread.
ReadOutcome ReadBgraPicture(const BgraPicture& picture, std::string where);

class Platform {
public:
    virtual ~Platform() = default;

    // A message box with an OK button, blocking until it is closed.
    virtual void ShowMessage(const Message& message) = 0;
    // The clipboard's text; the empty text when it holds none.
    virtual std::string ClipboardText() = 0;
    // The clipboard's picture; nullopt when it holds none.
    virtual std::optional<BgraPicture> ClipboardPicture() = 0;
    // Puts a picture on the clipboard in place of what it held; false when the system refused.
    virtual bool SetClipboardPicture(const PictureForClipboard& picture) = 0;
    // Puts a text (UTF-8) on the clipboard in place of what it held; false when the system refused.
    virtual bool SetClipboardText(std::string_view utf8) = 0;
    // A question in a message box with the buttons 是 and 否, blocking until it is answered;
    // true for 是. Closing the box is 否.
    virtual bool Ask(const Message& question) = 0;
    // Asks where to save in the system's save dialog (which asks before replacing a file);
    // nullopt when the user cancels.
    virtual std::optional<SaveAnswer> ChooseSaveFile(const SaveDialog& dialog) = 0;
    // Asks for a picture file in the system's dialog; the empty text when the user cancels.
    virtual std::string ChoosePictureFile() = 0;
    // Asks for a colour in the system's colour chooser, starting at initial (0x00BBGGRR), under
    // title; nullopt when the user cancels. A desktop without a chooser answers nullopt, and the
    // form's box takes the colour typed.
    virtual std::optional<Colour> ChooseColour(Colour initial, std::string_view title);
    // Asks for a logo's picture file (PNG, JPEG or WebP) in the system's open dialog; the empty
    // text when the user cancels. A desktop without one answers so, and the form's box takes the
    // path typed.
    virtual std::string ChooseLogoFile();
    // Asks the user to pick one entry of a choice; nullopt when the user cancels.
    virtual std::optional<int> ChooseOne(const Choice& choice) = 0;
    // The user's desktop folder, or the empty text when the system cannot tell.
    virtual std::string DesktopFolder() = 0;
    // Opens an address (already percent-encoded) with the default handler; false when none took it.
    virtual bool OpenAddress(std::string_view encodedAddress) = 0;
    virtual int ScreenHeight() = 0;
    // The folder holding the running program; the empty text when the system cannot tell.
    virtual std::string ProgramFolder() = 0;
    // Milliseconds from a moment of the system's (its start, say), wrapping around.
    virtual std::uint32_t TickMilliseconds();
    // The local date and time.
    virtual DateTime Now();
};

// Opens an address, or says why it cannot: not set in this build (named by what), or no
// handler took it.
void OpenAddressOrSay(Platform& platform, std::string_view encodedAddress, std::string_view what);

}  // namespace pixmond::app

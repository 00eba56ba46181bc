#pragma once
// Pictures that leave the window: "复制图片" and "另存为…" of a picture's context menu. Both draw
// the shown code anew at the size asked for, with the command line's drawing: a file saved here
// holds the bytes `pixmond-cli TEXT -s SIDE --fg … --bg … -o FILE` writes.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/platform.h"
#include "pixmond/colour.h"
#include "pixmond/qr.h"
#include "pixmond/reading/picture_file.h"
#include "pixmond/render/picture_file.h"

namespace pixmond::app {

// The code a picture box shows: the text it was made of (UTF-8, line breaks as "\r\n"), its
// colours and level, whether it marks its text as UTF-8, and the logo in its middle.
struct ShownCode {
    std::string text;
    Colour background = kWhite;
    Colour foreground = kBlack;
    Level level = Level::H;
    bool utf8Eci = false;
    // Read from its file once (LoadLogoFile); none: no logo.
    std::shared_ptr<const reading::ColourImage> logo = {};
    // The logo's square as a share of the largest the symbol affords: 10 to 100 per cent.
    int logoPercent = 100;
};

// Why a code cannot carry its logo, in a sentence that says what to change: a level below Q, or
// a symbol too small for even the smallest square. Thrown by CodeFile.
class LogoRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The logo in a picture file (PNG, JPEG or WebP, within the reader's limits), or why it cannot
// be one, in the window's words naming the file. Safe on any thread.
std::variant<std::shared_ptr<const reading::ColourImage>, std::string> LoadLogoFile(const std::string& path);

// The sentence that stands for readback::UnreadableWithLogo in the window.
std::string UnreadableWithLogoText();

// One type a save offers: a format at a size.
struct SaveType {
    render::PictureFormat format;
    std::int32_t side;
    FileType file;
};

// What "另存为…" offers for a picture shown shownSide pixels a side: PNG at that side (the type
// chosen at the start), then at twice and four times it; SVG once, at that side (it scales
// without loss); BMP at the three sides of PNG. Sides are kept within the drawing's limit.
std::vector<SaveType> SaveTypes(std::int32_t shownSide);

// The path to write for a dialog's answer: a name ending in ".png", ".svg" or ".bmp" (in any
// case) keeps it, and the format follows it; any other gets the chosen type's extension.
struct SaveTarget {
    std::string path;
    render::PictureFormat format;
};
SaveTarget SaveTargetOf(std::string_view answeredPath, const SaveType& chosen);

// The file of the code in a format, side × side pixels at quiet zone 2; with a logo, read back
// first and drawn with a smaller logo while it cannot be read. Throws ModuleFailure when the
// module refuses the text, LogoRefused, readback::UnreadableWithLogo.
std::vector<std::uint8_t> CodeFile(const ShownCode& code, render::PictureFormat format, std::int32_t side);

// The code for the clipboard, side × side pixels: the PNG and the BMP of CodeFile. Throws as
// CodeFile.
PictureForClipboard CodeClipboardPicture(const ShownCode& code, std::int32_t side);

}  // namespace pixmond::app

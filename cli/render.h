#pragma once
// The command line's pictures: a request checked and encoded by the module's UTF-8 entry, then
// drawn by the picture library.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "pixmond/create.h"
#include "pixmond/qr.h"

namespace pixmond::cli {

// One line (no line feed) describing the symbol: mode (the module's name for it), level,
// version, dimension, mask, code-word counts, and the length of the data as the symbol
// carries it.
std::string SymbolJson(const Symbol& symbol);

struct PictureRequest {
    std::string_view text;  // UTF-8
    std::string_view level;
    PictureSize size;
    Colour background = kWhite;
    Colour foreground = kBlack;
    OutputType type = OutputType::Png;
    bool ansiColours = false;
};

struct Picture {
    Symbol symbol;
    std::vector<std::uint8_t> bytes;
};

// Encodes the request and draws it: the module's own checks in its order (EncodeForPicture),
// at quiet zone 2 for the pictures and kTerminalMargin for text. Throws ModuleFailure when the
// module refuses; bytes is empty when draw is false.
Picture MakePicture(const PictureRequest& request, bool draw = true);

// Whether text for a terminal gets colour escapes: only on a terminal whose environment does
// not refuse them (NO_COLOR, TERM=dumb).
bool WantsAnsiColours(bool toTerminal);

}  // namespace pixmond::cli

#pragma once
// The command line's pictures: a request checked and encoded by the module's UTF-8 entry, then
// drawn by the picture library.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/picture_settings.h"
#include "pixmond/qr.h"
#include "pixmond/render/options.h"
#include "pixmond/render/png.h"
#include "pixmond/workspace.h"

namespace pixmond::cli {

// One line (no line feed) describing the symbol: mode (the module's name for it), level,
// version, dimension, mask, code-word counts, and the length of the data as the symbol
// carries it.
std::string SymbolJson(const Symbol& symbol);

struct PictureRequest {
    std::string_view text;  // UTF-8
    PictureSettings settings;
    bool ansiColours = false;  // for terminal text only
};

struct Picture {
    Symbol symbol;
    render::PictureOptions options;   // size, colours and quiet zone of the picture
    std::vector<std::uint8_t> bytes;  // filled by MakePicture only
};

// The buffers a run of pictures reuses: the encoder's and the PNG compressor's. A batch worker
// keeps one for its life; one picture at a time uses it.
struct PictureWorkspace {
    Workspace encode;
    render::PngWriter png;
};

// Encodes the request without drawing: the module's own checks in its order
// (EncodeForPicture), at quiet zone 2 for the pictures and kTerminalMargin for text. Throws
// ModuleFailure when the module refuses, and InputError ("-s 20 is too small for this code: at
// least 25 × 25 pixels") when a picture's size cannot hold the symbol with its quiet zone, or
// its logo's --logo-size is larger than the symbol affords.
Picture EncodePicture(const PictureRequest& request, PictureWorkspace& workspace);

// What the command line says when the module refuses: the plain sentence (ExplainFailure), then
// on the next line the module's report as it stands.
std::string RefusalText(const ModuleFailure& failure);

// Draws an encoded picture in request.settings.format, handing its bytes to sink as they are made, so a
// BMP of 16384 x 16384 pixels never sits whole in memory. Lets the sink's exceptions through. A
// picture with a logo is drawn whole and read back first (readback::CheckedPictureFile), and
// throws readback::UnreadableWithLogo when it cannot be read even with the smallest logo.
void DrawPicture(const Picture& picture, const PictureRequest& request, const render::ByteSink& sink,
                 PictureWorkspace& workspace);

// Draws the picture into its file, row by row: whole or absent, or straight into a device or
// stream (OutputFile). Throws OutputError naming the path.
void WritePictureFile(const Picture& picture, const PictureRequest& request, const std::string& path,
                      PictureWorkspace& workspace);

// Both, the bytes gathered into picture.bytes: for pictures small enough to hold whole.
Picture MakePicture(const PictureRequest& request);

// Whether text for a terminal gets colour escapes: only on a terminal whose environment does
// not refuse them (NO_COLOR, TERM=dumb).
bool WantsAnsiColours(bool toTerminal);

}  // namespace pixmond::cli

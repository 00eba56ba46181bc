/*
 * Turns a request into a picture in two stages that share one PictureWorkspace. EncodePicture
 * builds the symbol and its picture options, checks that a picture's size holds the code, and
 * sizes any logo. DrawPicture then hands bytes to a sink: terminal text with colour escapes, a
 * file read back first when a logo is present, or the format's own writer. WritePictureFile and
 * MakePicture supply the sink, either an output file committed after drawing or picture.bytes.
 */
#include "cli/render.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "cli/io.h"
#include "cli/json.h"
#include "pixmond/readback/logo_picture.h"
#include "pixmond/render/render.h"

namespace pixmond::cli {
namespace {

// Views the characters as bytes without copying, so the span lives only as long as the string
// behind s.
std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The side of the logo's square for --logo-size: the percentage of the symbol's side, made odd
// (down) and no smaller than the smallest square; 0 (the largest) without one. Throws
// InputError when the symbol affords less.
std::int32_t LogoSide(const Symbol& symbol, std::int32_t percent) {
    if (percent == 0) return 0;
    const std::int32_t largest = render::LargestLogoSide(symbol);
    // Integer division rounds down: 30 per cent of a 33-module symbol gives 990 / 100 = 9, and 40
    // per cent of 25 gives 10.
    std::int32_t side = std::max(render::kSmallestLogoSide, percent * symbol.size() / 100);
    // An even side loses one module, so 10 becomes 9.
    if (side % 2 == 0) --side;
    // The limit is checked after rounding, so a side that fits once made odd is accepted.
    if (side > largest)
        throw InputError("--logo-size " + std::to_string(percent) + " is too large for this code of " +
                         std::to_string(symbol.size()) + " modules: its logo may take at most " +
                         std::to_string(largest * 100 / symbol.size()) + " per cent of its side (" +
                         std::to_string(largest) + " modules) at level " + std::string(1, "LMQH"[static_cast<int>(symbol.level())]) +
                         "; a longer text makes a larger code");
    return side;
}

}  // namespace

std::string SymbolJson(const Symbol& symbol) {
    std::string out = "{\"mode\":";
    AppendJsonString(out, ModeName(symbol.mode()));
    out += ",\"level\":";
    // The level's integer value indexes "LMQH", so levels L, M, Q and H must count 0 to 3 in that
    // order.
    AppendJsonString(out, std::string(1, "LMQH"[static_cast<int>(symbol.level())]));
    // Each field follows the mode key, so a leading comma always separates it from the one before.
    auto field = [&](const char* name, long long value) {
        out += ",\"";
        out += name;
        out += "\":" + std::to_string(value);
    };
    field("version", symbol.version());
    field("dimension", symbol.size());
    field("mask", symbol.mask());
    field("total_codewords", symbol.totalCodewords());
    field("data_codewords", symbol.dataCodewords());
    field("ec_codewords", symbol.ecCodewords());
    field("blocks", symbol.blockCount());
    field("data_bytes", symbol.dataBytes());
    out += '}';
    return out;
}

std::string RefusalText(const ModuleFailure& failure) {
    // The module's own report follows on a second line, after the plain explanation.
    return ExplainFailure(failure.record()) + "\n" + failure.what();
}

Picture EncodePicture(const PictureRequest& request, PictureWorkspace& workspace) {
    const PictureSettings& s = request.settings;
    SizedSymbol sized =
        EncodeForPicture(request.text, s.level, s.size.width, s.size.height, s.encoding, workspace.encode);
    // The picture options hold width, height, both colours and a quiet zone of 2; bytes stay empty
    // until MakePicture fills them.
    Picture picture{std::move(sized.symbol), {sized.width, sized.height, s.background, s.foreground, 2}, {}};
    // Terminal text has no size of its own; a picture must hold the whole code.
    if (!render::FormatInfo(s.format).textStyle) {
        try {
            render::CheckPicture(picture.symbol.size(), picture.options);
        } catch (const render::PictureTooSmall& e) {
            // The message is rebuilt in the user's -s terms: 20 by 20 reads "-s 20", and 20 by 30
            // reads "-s 20x30".
            const std::string side = std::to_string(e.minimumSide());
            const PictureSize& size = s.size;
            throw InputError("-s " + std::to_string(size.width) +
                             (size.width == size.height ? "" : "x" + std::to_string(size.height)) +
                             " is too small for this code: at least " + side + " × " + side + " pixels");
        }
    }
    // The logo is sized only after the size check, so a picture that is too small is reported
    // before a logo that is too large.
    if (s.logo) picture.options.logo = readback::LogoOptionsOf(*s.logo, LogoSide(picture.symbol, s.logoPercent));
    return picture;
}

void DrawPicture(const Picture& picture, const PictureRequest& request, const render::ByteSink& sink,
                 PictureWorkspace& workspace) {
    const render::PictureFormat format = request.settings.format;
    // Colour escapes are for a terminal only: the format's own writer draws text without them.
    if (const auto style = render::FormatInfo(format).textStyle; style && request.ansiColours) {
        sink(AsBytes(render::TerminalText(picture.symbol, *style, true)));
        return;
    }
    if (picture.options.logo.present()) {  // read back before any byte leaves
        // The whole file is built in memory, so the sink gets it in a single call rather than row
        // by row.
        const auto checked = readback::CheckedPictureFile(format, picture.symbol, picture.options, request.text);
        sink(checked.bytes);
        return;
    }
    render::WritePictureFile(format, picture.symbol, picture.options, sink, workspace.png);
}

void WritePictureFile(const Picture& picture, const PictureRequest& request, const std::string& path,
                      PictureWorkspace& workspace) {
    OutputFile file(path);
    DrawPicture(picture, request, [&](std::span<const std::uint8_t> bytes) { file.Write(bytes); }, workspace);
    // An exception thrown while drawing skips Commit.
    file.Commit();
}

Picture MakePicture(const PictureRequest& request) {
    PictureWorkspace workspace;
    Picture picture = EncodePicture(request, workspace);
    DrawPicture(
        picture, request,
        [&](std::span<const std::uint8_t> bytes) { picture.bytes.insert(picture.bytes.end(), bytes.begin(), bytes.end()); },
        workspace);
    return picture;
}

bool WantsAnsiColours(bool toTerminal) {
    // The environment is read on every call, and both variables go to the terminal check.
    return toTerminal && render::TerminalWantsColour(std::getenv("NO_COLOR"), std::getenv("TERM"));
}

}  // namespace pixmond::cli

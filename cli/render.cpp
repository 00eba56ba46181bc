#include "cli/render.h"

#include <cstdio>
#include <cstdlib>
#include <span>

#include "cli/io.h"
#include "cli/json.h"
#include "pixmond/render/render.h"

namespace pixmond::cli {
namespace {

std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::string SymbolJson(const Symbol& symbol) {
    std::string out = "{\"mode\":";
    AppendJsonString(out, ModeName(symbol.mode()));
    out += ",\"level\":";
    AppendJsonString(out, std::string(1, "LMQH"[static_cast<int>(symbol.level())]));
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
    return ExplainFailure(failure.record()) + "\n" + failure.what();
}

Picture EncodePicture(const PictureRequest& request, PictureWorkspace& workspace) {
    const PictureSettings& s = request.settings;
    SizedSymbol sized =
        EncodeForPicture(request.text, s.level, s.size.width, s.size.height, s.encoding, workspace.encode);
    Picture picture{std::move(sized.symbol), {sized.width, sized.height, s.background, s.foreground, 2}, {}};
    // Terminal text has no size of its own; a picture must hold the whole code.
    if (!render::FormatInfo(s.format).textStyle) {
        try {
            render::CheckPicture(picture.symbol.size(), picture.options);
        } catch (const render::PictureTooSmall& e) {
            const std::string side = std::to_string(e.minimumSide());
            const PictureSize& size = s.size;
            throw InputError("-s " + std::to_string(size.width) +
                             (size.width == size.height ? "" : "x" + std::to_string(size.height)) +
                             " is too small for this code: at least " + side + " × " + side + " pixels");
        }
    }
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
    render::WritePictureFile(format, picture.symbol, picture.options, sink, workspace.png);
}

void WritePictureFile(const Picture& picture, const PictureRequest& request, const std::string& path,
                      PictureWorkspace& workspace) {
    OutputFile file(path);
    DrawPicture(picture, request, [&](std::span<const std::uint8_t> bytes) { file.Write(bytes); }, workspace);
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
    return toTerminal && render::TerminalWantsColour(std::getenv("NO_COLOR"), std::getenv("TERM"));
}

}  // namespace pixmond::cli

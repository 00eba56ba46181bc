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
    SizedSymbol sized = EncodeForPicture(request.text, request.level, request.size.width, request.size.height,
                                         request.encoding, workspace.encode);
    Picture picture{std::move(sized.symbol), {sized.width, sized.height, request.background, request.foreground, 2}, {}};
    // Terminal text has no size of its own; a picture must hold the whole code.
    if (request.type != OutputType::Utf8 && request.type != OutputType::Ascii) {
        try {
            render::CheckPicture(picture.symbol.size(), picture.options);
        } catch (const render::PictureTooSmall& e) {
            const std::string side = std::to_string(e.minimumSide());
            const PictureSize& size = request.size;
            throw InputError("-s " + std::to_string(size.width) +
                             (size.width == size.height ? "" : "x" + std::to_string(size.height)) +
                             " is too small for this code: at least " + side + " × " + side + " pixels");
        }
    }
    return picture;
}

void DrawPicture(const Picture& picture, const PictureRequest& request, const render::ByteSink& sink,
                 PictureWorkspace& workspace) {
    const Symbol& s = picture.symbol;
    switch (request.type) {
        case OutputType::Bmp:
            render::WritePictureFile(render::PictureFormat::Bmp, s, picture.options, sink, workspace.png);
            return;
        case OutputType::Png:
            render::WritePictureFile(render::PictureFormat::Png, s, picture.options, sink, workspace.png);
            return;
        case OutputType::Svg:
            render::WritePictureFile(render::PictureFormat::Svg, s, picture.options, sink, workspace.png);
            return;
        case OutputType::Utf8:
            sink(AsBytes(render::TerminalText(s, render::TextStyle::HalfBlocks, request.ansiColours)));
            return;
        case OutputType::Ascii:
            sink(AsBytes(render::TerminalText(s, render::TextStyle::Ascii, request.ansiColours)));
            return;
    }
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

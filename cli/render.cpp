#include "cli/render.h"

#include <cstdio>
#include <cstdlib>

#include "cli/json.h"
#include "pixmond/mode.h"
#include "pixmond/render/render.h"

namespace pixmond::cli {
namespace {

const std::string& ModeName(DataMode mode) {
    switch (mode) {
        case DataMode::Numeric: return Modes().numeric.Name();
        case DataMode::Alphanumeric: return Modes().alphanumeric.Name();
        case DataMode::Byte: break;
    }
    return Modes().byte.Name();
}

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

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

Picture MakePicture(const PictureRequest& request, bool draw) {
    SizedSymbol sized = EncodeForPicture(request.text, request.level, request.size.width, request.size.height);
    Picture picture{std::move(sized.symbol), {}};
    if (!draw) return picture;
    const render::PictureOptions options{sized.width, sized.height, request.background, request.foreground, 2};
    const Symbol& s = picture.symbol;
    switch (request.type) {
        case OutputType::Bmp:
            picture.bytes = render::Bmp(s, options);
            break;
        case OutputType::Png:
            picture.bytes = render::Png(s, options);
            break;
        case OutputType::Svg:
            picture.bytes = Bytes(render::Svg(s, options));
            break;
        case OutputType::Utf8:
            picture.bytes = Bytes(render::TerminalText(s, render::TextStyle::HalfBlocks, request.ansiColours));
            break;
        case OutputType::Ascii:
            picture.bytes = Bytes(render::TerminalText(s, render::TextStyle::Ascii, request.ansiColours));
            break;
    }
    return picture;
}

bool WantsAnsiColours(bool toTerminal) {
    return toTerminal && render::TerminalWantsColour(std::getenv("NO_COLOR"), std::getenv("TERM"));
}

}  // namespace pixmond::cli

#include "core/picture_out.h"

#include <algorithm>

#include "pixmond/picture.h"
#include "pixmond/qr.h"

namespace pixmond::app {
namespace {

// The formats a save offers, in the order offered, with their labels; their extensions come
// from render::FormatInfo.
struct FormatName {
    render::PictureFormat format;
    std::string_view label;
};
constexpr FormatName kFormats[] = {
    {render::PictureFormat::Png, "PNG 图片"},
    {render::PictureFormat::Svg, "SVG 矢量图"},
    {render::PictureFormat::Bmp, "BMP 位图"},
};

SaveType TypeOf(const FormatName& name, std::int32_t side) {
    const std::string pixels = std::to_string(side);
    return {name.format, side,
            FileType{std::string(name.label) + "，" + pixels + " × " + pixels + " 像素", std::string(render::FormatInfo(name.format).extension)}};
}

// The symbol and picture options the command line takes for a text at a size.
struct Drawn {
    Symbol symbol;
    render::PictureOptions options;
};

Drawn Draw(const ShownCode& code, std::int32_t side) {
    SizedSymbol sized = EncodeForPicture(code.text, "H", side, side);
    return {std::move(sized.symbol), {sized.width, sized.height, code.background, code.foreground, 2}};
}

}  // namespace

std::vector<SaveType> SaveTypes(std::int32_t shownSide) {
    const std::int32_t side = std::clamp(shownSide, 1, kMaxDrawnPictureSide);
    const std::int32_t sides[] = {side, std::min(2 * side, kMaxDrawnPictureSide), std::min(4 * side, kMaxDrawnPictureSide)};
    std::vector<SaveType> types;
    for (const FormatName& name : kFormats) {
        if (name.format == render::PictureFormat::Svg) {
            types.push_back(TypeOf(name, side));
            continue;
        }
        for (std::size_t i = 0; i < std::size(sides); ++i)
            if (i == 0 || sides[i] != sides[i - 1]) types.push_back(TypeOf(name, sides[i]));
    }
    return types;
}

SaveTarget SaveTargetOf(std::string_view answeredPath, const SaveType& chosen) {
    const std::size_t dot = answeredPath.rfind('.');
    const std::size_t slash = answeredPath.find_last_of("/\\");
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        // Only the pictures offered: a name ending in ".txt" is no picture's.
        const auto format = render::FormatOfExtension(answeredPath.substr(dot + 1));
        for (const FormatName& name : kFormats)
            if (format == name.format) return {std::string(answeredPath), name.format};
    }
    return {std::string(answeredPath) + "." + chosen.file.extension, chosen.format};
}

std::vector<std::uint8_t> CodeFile(const ShownCode& code, render::PictureFormat format, std::int32_t side) {
    const Drawn drawn = Draw(code, side);
    return render::PictureFile(format, drawn.symbol, drawn.options);
}

PictureForClipboard CodeClipboardPicture(const ShownCode& code, std::int32_t side) {
    const Drawn drawn = Draw(code, side);
    return {render::PictureFile(render::PictureFormat::Png, drawn.symbol, drawn.options),
            render::PictureFile(render::PictureFormat::Bmp, drawn.symbol, drawn.options)};
}

}  // namespace pixmond::app

/*
 * Turns the code a window shows into picture files for saving and for the clipboard, and loads the
 * logo pictures that codes can carry. Draw encodes the code's text again at the asked side, sets
 * its colours and a quiet zone of 2, and, with a logo, sizes the logo's square through LogoSide.
 * FileOf then renders the drawing, going through readback whenever a logo is present. SaveTypes
 * builds a save dialog's list from kFormats, and SaveTargetOf maps the dialog's answer back to a
 * path and a format. LoadLogoFile turns each reader failure into a sentence that names the file.
 */
#include "core/picture_out.h"

#include <algorithm>
#include <new>

#include "core/code_reading.h"
#include "pixmond/picture.h"
#include "pixmond/qr.h"
#include "pixmond/readback/logo_picture.h"
#include "pixmond/render/logo.h"

namespace pixmond::app {
namespace {

// The formats a save offers, in the order offered, with their labels; their extensions come
// from render::FormatInfo.
struct FormatName {
    render::PictureFormat format;
    std::string_view label;
};
// SaveTargetOf keeps a typed extension only for a format listed here, so this table also decides
// which typed names are kept as they are.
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

// The side of a code's logo square in modules: its share of the largest the symbol affords,
// odd, and no smaller than the smallest square.
std::int32_t LogoSide(const Symbol& symbol, int percent) {
    const std::int32_t largest = render::LargestLogoSide(symbol);
    // Levels L and M are refused before the size check, so on a small symbol the user hears about
    // the level first.
    if (symbol.level() == Level::L || symbol.level() == Level::M)
        throw LogoRefused("标志只能加在纠错等级为 Q 或 H 的二维码上：请在“生成设置…”里选 Q 或 H，或者不加标志。");
    if (largest == 0) {
        const std::string size = std::to_string(symbol.size());
        throw LogoRefused("这个二维码只有 " + size + " × " + size +
                          " 个模块，放不下标志：请写长一些的文字、选纠错等级 H，或者不加标志。");
    }
    // percent is clamped to 1 to 100, and the result is raised to at least kSmallestLogoSide. For
    // example, largest 15 at 50 per cent gives 15 × 50 / 100 = 7.
    std::int32_t side = std::max(render::kSmallestLogoSide, largest * std::clamp(percent, 1, 100) / 100);
    // An even side drops to the odd number below it, so 8 becomes 7.
    if (side % 2 == 0) --side;
    return side;
}

// The symbol and picture options the command line takes for a code at a size.
struct Drawn {
    Symbol symbol;
    render::PictureOptions options;
};

Drawn Draw(const ShownCode& code, std::int32_t side) {
    // The level's value, masked to two bits, picks its letter from "LMQH", which EncodeForPicture
    // takes as text.
    const std::string level(1, "LMQH"[static_cast<std::size_t>(code.level) & 3]);
    SizedSymbol sized = EncodeForPicture(code.text, level, side, side, EncodeOptions{code.utf8Eci});
    Drawn drawn{std::move(sized.symbol), {sized.width, sized.height, code.background, code.foreground, 2}};
    // The logo's square is sized against the symbol just encoded, so LogoSide may throw
    // LogoRefused here, before anything is drawn.
    if (code.logo) drawn.options.logo = readback::LogoOptionsOf(*code.logo, LogoSide(drawn.symbol, code.logoPercent));
    return drawn;
}

// A picture file of the code; one with a logo is read back before it is handed out.
std::vector<std::uint8_t> FileOf(const ShownCode& code, const Drawn& drawn, render::PictureFormat format) {
    // With a logo, the bytes come from readback::CheckedPictureFile, checked against code.text.
    // Without one, they are rendered directly.
    if (code.logo) return readback::CheckedPictureFile(format, drawn.symbol, drawn.options, code.text).bytes;
    return render::PictureFile(format, drawn.symbol, drawn.options);
}

}  // namespace

std::vector<SaveType> SaveTypes(std::int32_t shownSide) {
    const std::int32_t side = std::clamp(shownSide, 1, kMaxDrawnPictureSide);
    // The sides are clamped to kMaxDrawnPictureSide, so a doubled or quadrupled side can equal the
    // one before it. If the limit were 1000 and the shown side 600, the sides would be 600, 1000
    // and 1000.
    const std::int32_t sides[] = {side, std::min(2 * side, kMaxDrawnPictureSide), std::min(4 * side, kMaxDrawnPictureSide)};
    std::vector<SaveType> types;
    for (const FormatName& name : kFormats) {
        // SVG is offered once, at the clamped shown side.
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
    // A dot counts only when it comes after the last slash or backslash. A dot in a folder name,
    // as in C:\a.b\name, is ignored, and the name gets the chosen extension.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        // Only the pictures offered: a name ending in ".txt" is no picture's.
        const auto format = render::FormatOfExtension(answeredPath.substr(dot + 1));
        for (const FormatName& name : kFormats)
            if (format == name.format) return {std::string(answeredPath), name.format};
    }
    // Any other name, including one with an unlisted extension, keeps that extension and gains the
    // chosen type's: photo.txt becomes photo.txt.png.
    return {std::string(answeredPath) + "." + chosen.file.extension, chosen.format};
}

std::vector<std::uint8_t> CodeFile(const ShownCode& code, render::PictureFormat format, std::int32_t side) {
    return FileOf(code, Draw(code, side), format);
}

PictureForClipboard CodeClipboardPicture(const ShownCode& code, std::int32_t side) {
    const Drawn drawn = Draw(code, side);
    // Draws once and renders the PNG and the BMP from that one drawing.
    return {FileOf(code, drawn, render::PictureFormat::Png), FileOf(code, drawn, render::PictureFormat::Bmp)};
}

std::variant<std::shared_ptr<const reading::ColourImage>, std::string> LoadLogoFile(const std::string& path) {
    const std::string lead = "无法使用标志文件“" + path + "”：";
    auto bytes = ReadPictureFileBytes(path, PictureUse::Logo);
    // A file that cannot be read at all comes back as text and is returned after the lead, without
    // any attempt to decode it.
    if (const auto* failure = std::get_if<std::string>(&bytes)) return lead + *failure;
    try {
        return std::make_shared<const reading::ColourImage>(readback::ReadLogo(std::get<0>(bytes)));
    } catch (const reading::PictureTooLarge& e) {
        return lead + SizeRefusal(e.width(), e.height());
    } catch (const reading::UnreadablePicture& e) {
        using Kind = reading::UnreadablePicture::Kind;
        // An unknown or unsupported format gets one sentence naming the formats a logo may be in.
        // Other unreadable kinds use the reader's own reason.
        if (e.kind() == Kind::UnknownFormat || e.kind() == Kind::OtherFormat)
            return lead + "标志须为PNG、JPEG或WebP图片。";
        return lead + UnreadableReason(e);
    } catch (const std::bad_alloc&) {
        // Running out of memory while decoding becomes a sentence instead of a throw to the
        // caller.
        return lead + "内存不足。";
    }
}

std::string UnreadableWithLogoText() {
    return "加了标志的二维码读不出来，把标志缩到最小也不行，所以没有生成：请换一个简单些的标志、把窗口放大，或者选纠错等级 H。";
}

}  // namespace pixmond::app

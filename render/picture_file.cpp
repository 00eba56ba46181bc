/*
 * Finds picture formats by name or file extension, ignoring case, and sends a symbol to the writer
 * of the chosen format. WritePictureFile dispatches to the BMP, PNG, SVG or terminal-text writer,
 * refusing a logo in text. PictureFile gathers that output in memory, using a PngWriter made for
 * the call.
 */
#include "pixmond/render/picture_file.h"

#include "pixmond/failure.h"

#include <string>

#include "pixmond/render/bmp.h"
#include "pixmond/render/svg.h"

namespace pixmond::render {
namespace {

// Only a is lowered; b is compared as given, so a match needs b in lower case. Example: "PNG"
// matches "png" but not "Png".
bool SameIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != b[i]) return false;
    }
    return true;
}

// Same failure kind and source as the logo checks, so callers handle it alike.
[[noreturn]] void RefuseLogoInText() {
    FailureRecord record = MakeFailureRecord("pixmond::render", "CheckLogo", "terminal text cannot show a logo");
    record.kind = FailureKind::BadPicture;
    throw ModuleFailure(std::move(record));
}

// The text's bytes go out unchanged, with no terminator.
void WriteText(std::string_view text, const ByteSink& sink) {
    sink({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace

// The first table entry whose name matches wins; an unknown name gives nullopt.
std::optional<PictureFormat> FormatNamed(std::string_view name) noexcept {
    for (const PictureFormatInfo& info : kPictureFormats)
        if (SameIgnoringCase(name, info.name)) return info.format;
    return std::nullopt;
}

std::optional<PictureFormat> FormatOfExtension(std::string_view extension) noexcept {
    for (const PictureFormatInfo& info : kPictureFormats)
        if (SameIgnoringCase(extension, info.extension)) return info.format;
    return std::nullopt;
}

// The PngWriter comes from the caller, so repeated calls can share it. A format value outside the
// listed cases writes nothing.
void WritePictureFile(PictureFormat format, const Symbol& symbol, const PictureOptions& options,
                      const ByteSink& sink, PngWriter& png) {
    switch (format) {
        case PictureFormat::Bmp: WriteBmp(symbol, options, sink); return;
        case PictureFormat::Png: png.Write(symbol, options, sink); return;
        case PictureFormat::Svg: WriteText(Svg(symbol, options), sink); return;
        case PictureFormat::HalfBlocks:
        case PictureFormat::Ascii:
            if (options.logo.present()) RefuseLogoInText();
            WriteText(TerminalText(symbol, *FormatInfo(format).textStyle, false), sink);
            return;
    }
}

// A new PngWriter is made for each call, so nothing is kept between calls.
std::vector<std::uint8_t> PictureFile(PictureFormat format, const Symbol& symbol, const PictureOptions& options) {
    std::vector<std::uint8_t> bytes;
    PngWriter png;
    WritePictureFile(
        format, symbol, options, [&](std::span<const std::uint8_t> part) { bytes.insert(bytes.end(), part.begin(), part.end()); },
        png);
    return bytes;
}

}  // namespace pixmond::render

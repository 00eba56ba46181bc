#pragma once
// A file of a symbol in one of the formats programs save: the bytes pixmond-cli writes, and the
// window's "另存为…" too. Every format is named here once: its name, its extension, its media
// type and its writer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pixmond/qr.h"
#include "pixmond/render/options.h"
#include "pixmond/render/png.h"
#include "pixmond/render/terminal.h"

namespace pixmond::render {

// The three picture files, then the two kinds of terminal text.
enum class PictureFormat { Png, Svg, Bmp, HalfBlocks, Ascii };

struct PictureFormatInfo {
    PictureFormat format;
    std::string_view name;       // lower case, as pixmond-cli's -t takes it
    std::string_view extension;  // lower case, without the dot
    std::string_view mediaType;  // the IANA media type, for clipboards and downloads
    // Terminal text has no size and no colours of its own: the symbol in its style inside a
    // margin of kTerminalMargin modules. nullopt for the pictures.
    std::optional<TextStyle> textStyle;
};

inline constexpr std::array<PictureFormatInfo, 5> kPictureFormats = {{
    {PictureFormat::Png, "png", "png", "image/png", std::nullopt},
    {PictureFormat::Svg, "svg", "svg", "image/svg+xml", std::nullopt},
    {PictureFormat::Bmp, "bmp", "bmp", "image/bmp", std::nullopt},
    {PictureFormat::HalfBlocks, "utf8", "txt", "text/plain; charset=utf-8", TextStyle::HalfBlocks},
    {PictureFormat::Ascii, "ascii", "txt", "text/plain; charset=utf-8", TextStyle::Ascii},
}};

constexpr bool FormatsInOrder() {
    for (std::size_t i = 0; i < kPictureFormats.size(); ++i)
        if (static_cast<std::size_t>(kPictureFormats[i].format) != i) return false;
    return true;
}
static_assert(FormatsInOrder(), "kPictureFormats is indexed by PictureFormat");

constexpr const PictureFormatInfo& FormatInfo(PictureFormat format) {
    return kPictureFormats[static_cast<std::size_t>(format)];
}

// The format of a name ("png", "SVG", "utf8", ...), in any case; nullopt for any other.
std::optional<PictureFormat> FormatNamed(std::string_view name) noexcept;
// The format of an extension without its dot, in any case: "txt" is the half blocks, the first
// text format; nullopt for any other.
std::optional<PictureFormat> FormatOfExtension(std::string_view extension) noexcept;

// Draws the file into sink: BMP row by row, PNG through the caller's writer (kept for its next
// pictures), SVG and terminal text (without colour escapes) in one piece. Throws as the
// format's writer does (terminal text refuses a logo: kind BadPicture, method "CheckLogo"),
// and whatever the sink throws.
void WritePictureFile(PictureFormat format, const Symbol& symbol, const PictureOptions& options,
                      const ByteSink& sink, PngWriter& png);

// The whole file in memory.
std::vector<std::uint8_t> PictureFile(PictureFormat format, const Symbol& symbol, const PictureOptions& options);

}  // namespace pixmond::render

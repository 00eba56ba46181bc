/*
 * Checks picture options against a symbol, builds the failures this check throws, and maps picture
 * pixels to modules. Layout's constructor runs CheckPicture before PlaceSymbol, so a Layout only
 * ever holds a placement for a picture that can hold the symbol and its quiet zone. SymbolRow and
 * FillRow turn a picture row into one byte per pixel, and PackRow packs such bytes into PNG bits.
 */
#include "pixmond/render/layout.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

namespace pixmond::render {

namespace {

std::string Pixels(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + " × " + std::to_string(height) + " pixels";
}

// Every failure from this file gets source "pixmond::render" and method "CheckPicture". Its detail
// stays empty unless the caller passes one.
FailureRecord Refusal(FailureKind kind, std::string message, FailureDetail detail = {}) {
    FailureRecord record = MakeFailureRecord("pixmond::render", "CheckPicture", std::move(message));
    record.kind = kind;
    record.detail = detail;
    return record;
}

[[noreturn]] void RefuseOptions(std::string message) {
    throw ModuleFailure(Refusal(FailureKind::BadPicture, std::move(message)));
}

}  // namespace

// The detail keeps minimumSide so that minimumSide() can read it back from the record.
PictureTooSmall::PictureTooSmall(std::int32_t width, std::int32_t height, std::int32_t minimumSide)
    : ModuleFailure(Refusal(FailureKind::PictureTooSmall,
                            "a picture of " + Pixels(width, height) + " is too small for this code: at least " +
                                Pixels(minimumSide, minimumSide),
                            FailureDetail{.minimumSide = minimumSide})) {}

// Values out of range are refused as BadPicture before any size comparison is made, so
// PictureTooSmall is only thrown for valid options.
void CheckPicture(std::int32_t symbolSize, const PictureOptions& o) {
    if (symbolSize < 21 || symbolSize > 177) RefuseOptions("symbol size out of range");
    if (o.width < 1 || o.width > kMaxDrawnPictureSide || o.height < 1 || o.height > kMaxDrawnPictureSide)
        RefuseOptions("picture size " + std::to_string(o.width) + "x" + std::to_string(o.height) + " is outside 1 to " +
                      std::to_string(kMaxDrawnPictureSide));
    if (o.quietZone < 0 || o.quietZone > kMaxQuietZone) RefuseOptions("quiet zone out of range");
    // For example, symbol size 21 with quiet zone 2 needs 25; a 20 × 20 picture then throws
    // PictureTooSmall with 25.
    const std::int32_t withMargin = symbolSize + 2 * o.quietZone;
    if (o.width < withMargin || o.height < withMargin) throw PictureTooSmall(o.width, o.height, withMargin);
}

// Cells of 0 and 1 as bits, first cell in the high bit, eight at a time: the multiplication
// gathers the low bit of byte k of a little-endian word into bit 7 − k of its top byte.
void PackRow(const std::uint8_t* cells, std::int32_t width, std::uint8_t* packed) noexcept {
    std::int32_t x = 0;
    // The word trick relies on little-endian byte order and on cells holding only 0 or 1, so that
    // no carries occur. For example, cells 1,0,0,0,0,0,0,1 give 0x81.
    if constexpr (std::endian::native == std::endian::little)
        for (; x + 8 <= width; x += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, cells + x, 8);
            *packed++ = static_cast<std::uint8_t>((eight * 0x8040201008040201u) >> 56);
        }
    // A width that is a multiple of 8 leaves no partial byte to write.
    if (x == width) return;
    // For width 21, two full bytes are written, then this byte holds the last 5 cells in bits 7 to
    // 3, with the rest 0.
    std::uint8_t last = 0;
    for (std::int32_t k = 0; x < width; ++x, ++k) last |= static_cast<std::uint8_t>(cells[x] << (7 - k));
    *packed = last;
}

Layout::Layout(std::int32_t symbolSize, const PictureOptions& o)
    : size_(symbolSize), width_(o.width), height_(o.height) {
    CheckPicture(symbolSize, o);
    // The rule of every picture; the picture holds the symbol and its quiet zone, checked above.
    const SymbolPlacement p = PlaceSymbol(symbolSize, o.quietZone, o.width, o.height);
    scale_ = p.scale;
    left_ = p.left;
    top_ = p.top;
}

// The whole row is cleared first, so margin rows and the pixels around the symbol stay light.
void Layout::FillRow(const Symbol& symbol, std::int32_t y, std::uint8_t* out) const noexcept {
    std::fill_n(out, width_, std::uint8_t{0});
    const std::int32_t row = SymbolRow(y);
    if (row < 0) return;
    const std::uint8_t* modules = symbol.row(row).data();
    // Each module is repeated scale_ times from left_. With scale 4 and left 18, module x covers
    // pixels 18 + 4x to 21 + 4x.
    std::uint8_t* at = out + left_;
    for (std::int32_t x = 0; x < size_; ++x) {
        std::fill_n(at, scale_, modules[x]);
        at += scale_;
    }
}

}  // namespace pixmond::render

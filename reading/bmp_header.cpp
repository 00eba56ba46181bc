/*
 * Reads a BMP file's header fields from raw bytes: where the pixel rows start, from the file
 * header, and the DIB header's size, dimensions, compression and palette count, in either the
 * short core layout or the longer one. Each reader returns nullopt when the bytes end before the
 * field it needs. BmpHeaderEnd gives where the colour masks end when they follow an info-size
 * header.
 */
#include "pixmond/reading/bmp_header.h"

namespace pixmond::reading {
namespace {

constexpr std::size_t kMasksAt = kBmpInfoHeaderSize;
constexpr std::size_t kMasksSize = 12;  // red, green, blue after a Windows 3 header
// Where the first header's fields end, and where those of the others do (the palette's count).
constexpr std::size_t kCoreFieldsEnd = 12, kInfoFieldsEnd = 36;

// The n-byte little-endian field at at, which lies inside bytes.
std::uint32_t Field(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t n) {
    std::uint32_t value = 0;
    // Builds the value from the last byte down, so bytes 0x34 0x12 with n 2 give 0x1234.
    for (std::size_t i = n; i-- > 0;) value = value << 8 | bytes[at + i];
    return value;
}

}  // namespace

std::optional<std::uint32_t> BmpRowsAt(std::span<const std::uint8_t> file) {
    if (file.size() < kBmpFileHeaderSize) return std::nullopt;
    return Field(file, 10, 4);
}

std::optional<std::uint32_t> BmpHeaderSize(std::span<const std::uint8_t> dib) {
    if (dib.size() < 4) return std::nullopt;
    return Field(dib, 0, 4);
}

std::optional<BmpHeader> ReadBmpHeader(std::span<const std::uint8_t> dib) {
    const auto size = BmpHeaderSize(dib);
    if (!size) return std::nullopt;
    if (*size == kBmpCoreHeaderSize) {
        if (dib.size() < kCoreFieldsEnd) return std::nullopt;
        // The core layout has 16-bit dimensions and no compression or palette fields, so it is
        // reported uncompressed with a palette count of 0.
        return BmpHeader{*size, Field(dib, 4, 2), Field(dib, 6, 2), Field(dib, 8, 2), Field(dib, 10, 2),
                         kBmpUncompressed, 0};
    }
    if (dib.size() < kInfoFieldsEnd) return std::nullopt;
    // Width and height are taken as signed, since BMP marks rows stored top first with a negative
    // height.
    return BmpHeader{*size,
                     static_cast<std::int32_t>(Field(dib, 4, 4)),
                     static_cast<std::int32_t>(Field(dib, 8, 4)),
                     Field(dib, 12, 2),
                     Field(dib, 14, 2),
                     Field(dib, 16, 4),
                     Field(dib, 32, 4)};
}

std::optional<std::uint32_t> ReadBmpMask(std::span<const std::uint8_t> dib, BmpMask mask) {
    // The mask's enum value, times four, picks its 4-byte slot right after the info header.
    const std::size_t at = kMasksAt + 4 * static_cast<std::size_t>(mask);
    if (dib.size() < at + 4) return std::nullopt;
    return Field(dib, at, 4);
}

std::size_t BmpHeaderEnd(const BmpHeader& header) {
    // Only an info-size header with bit-field compression has the 12 mask bytes counted after it.
    const bool masksFollow = header.size == kBmpInfoHeaderSize && header.compression == kBmpBitFields;
    return header.size + (masksFollow ? kMasksSize : 0);
}

}  // namespace pixmond::reading

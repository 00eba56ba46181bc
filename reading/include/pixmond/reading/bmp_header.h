#pragma once
// The headers of a BMP file and of the device-independent bitmap (DIB) inside it, which is also
// what the Windows clipboard holds as a picture: their fields, little-endian, where each version
// of the header keeps them. Every reader of BMP pixels reads its header here and decides for
// itself which pictures it takes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pixmond::reading {

// The file header: "BM", the file's size, two reserved fields, then where the rows start.
inline constexpr std::size_t kBmpFileHeaderSize = 14;
// The DIB headers: OS/2's and Windows' first (16-bit sizes), Windows 3's, and the largest,
// Windows 98's, the one to name an alpha mask a picture's pixels follow.
inline constexpr std::uint32_t kBmpCoreHeaderSize = 12;
inline constexpr std::uint32_t kBmpInfoHeaderSize = 40;
inline constexpr std::uint32_t kBmpV5HeaderSize = 124;
// Compression: none, or 32-bit pixels laid out by colour masks.
inline constexpr std::uint32_t kBmpUncompressed = 0;
inline constexpr std::uint32_t kBmpBitFields = 3;

// The fields of a DIB header; the first header has no compression and no palette count.
struct BmpHeader {
    std::uint32_t size = 0;  // in bytes
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: the rows run from the top
    std::uint32_t planes = 0;
    std::uint32_t bits = 0;  // a pixel
    std::uint32_t compression = kBmpUncompressed;
    std::uint32_t coloursUsed = 0;  // the palette's colours; 0: as many as the bits can tell apart
};

// The colour masks of 32-bit pixels, the bits of each channel, four bytes each in this order:
// after a Windows 3 header, or at the same place inside a larger one. Only a header of
// kBmpAlphaHeaderSize bytes or more holds the alpha mask.
enum class BmpMask { Red, Green, Blue, Alpha };
inline constexpr std::uint32_t kBmpAlphaHeaderSize = 56;

// Where a BMP file's rows start, from the file's start: the file header's last field. nullopt
// when file is shorter than the file header; "BM" is not checked.
std::optional<std::uint32_t> BmpRowsAt(std::span<const std::uint8_t> file);

// The size of the DIB header at dib's start, its first field; nullopt when dib is shorter.
std::optional<std::uint32_t> BmpHeaderSize(std::span<const std::uint8_t> dib);
// The fields of the DIB header at dib's start, read where a header of its size keeps them (a
// size other than kBmpCoreHeaderSize reads as Windows 3's); nullopt when dib ends inside them.
std::optional<BmpHeader> ReadBmpHeader(std::span<const std::uint8_t> dib);
// One colour mask of the DIB at dib's start; nullopt when dib ends inside it.
std::optional<std::uint32_t> ReadBmpMask(std::span<const std::uint8_t> dib, BmpMask mask);
// Where header ends, from its start, with the masks that follow a Windows 3 header of
// kBmpBitFields pixels: where a palette, or else the rows, may begin.
std::size_t BmpHeaderEnd(const BmpHeader& header);

}  // namespace pixmond::reading

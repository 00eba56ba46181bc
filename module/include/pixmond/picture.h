#pragma once
// The pictures every writer of Pixmond makes: their sizes, and the 24-bit BMP format.

#include <cstddef>
#include <cstdint>

namespace pixmond {

// The largest picture side, in pixels. A picture of 16384 × 16384 is 805,306,422 bytes, well
// inside the 32-bit file-size field of a BMP.
inline constexpr std::int32_t kMaxPictureSide = 16384;
// A width or height that is omitted or 0 or less.
inline constexpr std::int32_t kDefaultPictureSide = 100;

// The 24-bit BMP format that every picture of the module takes, for other writers of the same
// files: the header's length, a row's length in bytes (3 a pixel, padded to a multiple of 4),
// and the 54-byte header itself (no colour table, rows bottom-up, sizes as given).
// Preconditions (not checked): 1 <= width, height <= kMaxPictureSide; out holds kBmpHeaderBytes.
inline constexpr std::uint32_t kBmpHeaderBytes = 54;
inline constexpr std::size_t BmpStride(std::int32_t width) noexcept {
    return (24 * static_cast<std::size_t>(width) + 31) / 32 * 4;
}
void WriteBmpHeader(std::int32_t width, std::int32_t height, std::uint8_t* out) noexcept;

}  // namespace pixmond

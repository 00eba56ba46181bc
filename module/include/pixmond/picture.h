#pragma once
// The pictures every writer of Pixmond makes: their sizes, the scaling rule, and the 24-bit BMP
// format with its colours. The module's own BMP and pixmond::render's pictures are drawn by these.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pixmond/colour.h"

namespace pixmond {

// The largest side of a picture drawn (by the module's entries and pixmond::render), in pixels.
// A picture of 16384 × 16384 is 805,306,422 bytes, well inside the 32-bit file-size field of a
// BMP. Pictures read for codes have a limit of their own (pixmond::reading::kMaxReadPictureSide).
inline constexpr std::int32_t kMaxDrawnPictureSide = 16384;
// A width or height that is omitted or 0 or less.
inline constexpr std::int32_t kDefaultPictureSide = 100;

// Where a symbol lands in a picture: the symbol with its quiet zone is enlarged by the largest
// whole factor that fits both sides (at least 1) and centred in a grid of max(width, size + 2 ×
// quiet zone) × max(height, size + 2 × quiet zone) pixels, an odd remainder leaving the extra
// column on the right and the extra row at the bottom; the picture is the top-left width ×
// height pixels of that grid. left and top are where the symbol's top-left module starts.
struct SymbolPlacement {
    std::int32_t scale = 1;
    std::int32_t left = 0;
    std::int32_t top = 0;
};
constexpr SymbolPlacement PlaceSymbol(std::int32_t symbolSize, std::int32_t quietZone, std::int32_t width,
                                      std::int32_t height) noexcept {
    const std::int32_t withMargin = symbolSize + 2 * quietZone;
    const std::int32_t gridWidth = std::max(width, withMargin);
    const std::int32_t gridHeight = std::max(height, withMargin);
    // The smaller of the two whole ratios.
    const std::int32_t scale = std::min(gridWidth / withMargin, gridHeight / withMargin);
    return {scale, (gridWidth - symbolSize * scale) / 2, (gridHeight - symbolSize * scale) / 2};
}

// The 24-bit BMP format that every picture of the module takes, for other writers of the same
// files: the header's length, a row's length in bytes (3 a pixel, padded to a multiple of 4),
// and the 54-byte header itself (no colour table, rows bottom-up, sizes as given).
// Preconditions (not checked): 1 <= width, height <= kMaxDrawnPictureSide; out holds kBmpHeaderBytes.
inline constexpr std::uint32_t kBmpHeaderBytes = 54;
inline constexpr std::size_t BmpStride(std::int32_t width) noexcept {
    return (24 * static_cast<std::size_t>(width) + 31) / 32 * 4;
}
void WriteBmpHeader(std::int32_t width, std::int32_t height, std::uint8_t* out) noexcept;

// The two colours of a BMP row as its pixels hold them: blue, green, red.
class BmpPalette {
public:
    BmpPalette(Colour background, Colour foreground) noexcept
        : colours_{{Channels(background), Channels(foreground)}} {}
    // width pixels of a row from width cells: the foreground where a cell is 1, else the
    // background. The colour is picked by index, not by a branch, which random-looking modules
    // would mispredict half the time.
    void WritePixels(const std::uint8_t* cells, std::int32_t width, std::uint8_t* row) const noexcept {
        for (std::int32_t x = 0; x < width; ++x) {
            const auto& c = colours_[cells[x] == 1];
            row[3 * x] = c[0];
            row[3 * x + 1] = c[1];
            row[3 * x + 2] = c[2];
        }
    }

private:
    static constexpr std::array<std::uint8_t, 3> Channels(Colour c) noexcept {
        return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
    }
    std::array<std::array<std::uint8_t, 3>, 2> colours_;
};

// The one writer of the BMP file: the header, then width × height pixels in two colours, rows
// bottom-up as the format stores them, each handed to emit (a std::span of bytes) in file order:
// the header first, then one row of BmpStride(width) bytes at a time.
//  - cells(y, scratch) gives picture row y's (0 at the top) width cells, 1 the foreground: a
//    pointer to them, either its own or scratch (width bytes) filled;
//  - sameAsBelow(y) says row y shows what row y + 1, written just before, shows: its pixels are
//    handed over again without being drawn (the rows of one module row repeat).
// Preconditions as WriteBmpHeader's.
template <class Cells, class SameAsBelow, class Emit>
void WriteBmpFile(std::int32_t width, std::int32_t height, Colour background, Colour foreground, Cells&& cells,
                  SameAsBelow&& sameAsBelow, Emit&& emit) {
    std::uint8_t header[kBmpHeaderBytes];
    WriteBmpHeader(width, height, header);
    emit(std::span<const std::uint8_t>(header));
    const BmpPalette palette(background, foreground);
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(width));
    std::vector<std::uint8_t> row(BmpStride(width), 0);
    for (std::int32_t y = height - 1; y >= 0; --y) {
        if (y == height - 1 || !sameAsBelow(y)) palette.WritePixels(cells(y, scratch.data()), width, row.data());
        emit(std::span<const std::uint8_t>(row));
    }
}

}  // namespace pixmond

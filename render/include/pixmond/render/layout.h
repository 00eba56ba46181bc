#pragma once
// Which pixel of a picture is dark, by the scaling rule every picture of Pixmond follows
// (PlaceSymbol in pixmond/picture.h): the symbol with its quiet zone enlarged by the largest
// whole factor that fits both sides, centred, the picture the top-left width × height pixels.

#include <cstdint>

#include "pixmond/qr.h"
#include "pixmond/render/options.h"

namespace pixmond::render {

class Layout {
public:
    // symbolSize: modules per side, 21 to 177. Throws std::invalid_argument when it or an
    // option is outside its range (see PictureOptions).
    Layout(std::int32_t symbolSize, const PictureOptions& options);

    std::int32_t width() const noexcept { return width_; }
    std::int32_t height() const noexcept { return height_; }
    std::int32_t pixelsPerModule() const noexcept { return scale_; }
    // Where the symbol's top-left module starts, in picture pixels (its quiet zone lies outside).
    std::int32_t left() const noexcept { return left_; }
    std::int32_t top() const noexcept { return top_; }

    // The symbol row that picture row y shows, or -1 for a row of the margin only.
    // Precondition (not checked): 0 <= y < height().
    std::int32_t SymbolRow(std::int32_t y) const noexcept {
        const std::int32_t inside = y - top_;
        return inside >= 0 && inside < size_ * scale_ ? inside / scale_ : -1;
    }

    // Picture row y, width() bytes: 1 dark, 0 light.
    // Preconditions (not checked): symbol.size() is the layout's symbol size; 0 <= y < height();
    // out holds width() bytes.
    void FillRow(const Symbol& symbol, std::int32_t y, std::uint8_t* out) const noexcept;

    // The same row packed 1 bit a pixel, highest bit first, as a 1-bit PNG row: (width() + 7) / 8
    // bytes, the bits past the last pixel 0. cells holds width() bytes of scratch.
    // Preconditions (not checked): as FillRow.
    void PackRow(const Symbol& symbol, std::int32_t y, std::uint8_t* cells, std::uint8_t* out) const noexcept;

private:
    std::int32_t size_, width_, height_, scale_, left_, top_;
};

}  // namespace pixmond::render

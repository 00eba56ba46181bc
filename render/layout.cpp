#include "pixmond/render/layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pixmond::render {

Layout::Layout(std::int32_t symbolSize, const PictureOptions& o)
    : size_(symbolSize), width_(o.width), height_(o.height) {
    if (symbolSize < 21 || symbolSize > 177) throw std::invalid_argument("symbol size out of range");
    if (o.width < 1 || o.width > kMaxPictureSide || o.height < 1 || o.height > kMaxPictureSide)
        throw std::invalid_argument("picture size " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                                    " is outside 1 to " + std::to_string(kMaxPictureSide));
    if (o.quietZone < 0 || o.quietZone > kMaxQuietZone) throw std::invalid_argument("quiet zone out of range");
    const SymbolPlacement p = PlaceSymbol(symbolSize, o.quietZone, o.width, o.height);
    scale_ = p.scale;
    left_ = p.left;
    top_ = p.top;
}

void Layout::FillRow(const Symbol& symbol, std::int32_t y, std::uint8_t* out) const noexcept {
    std::fill_n(out, width_, std::uint8_t{0});
    const std::int32_t row = SymbolRow(y);
    if (row < 0 || left_ >= width_) return;
    const std::uint8_t* modules = symbol.row(row).data();
    // Only whole modules left of the picture's right edge, then the one it cuts.
    const std::int32_t visible = std::min(size_, (width_ - left_ + scale_ - 1) / scale_);
    std::uint8_t* at = out + left_;
    for (std::int32_t x = 0; x < visible; ++x) {
        const std::int32_t n = std::min(scale_, width_ - (left_ + x * scale_));
        std::fill_n(at, n, modules[x]);
        at += n;
    }
}

void Layout::PackRow(const Symbol& symbol, std::int32_t y, std::uint8_t* cells, std::uint8_t* out) const noexcept {
    FillRow(symbol, y, cells);
    std::fill_n(out, (static_cast<std::size_t>(width_) + 7) / 8, std::uint8_t{0});
    for (std::int32_t x = 0; x < width_; ++x) out[x >> 3] |= static_cast<std::uint8_t>(cells[x] << (7 - (x & 7)));
}

}  // namespace pixmond::render

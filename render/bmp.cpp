#include "pixmond/render/bmp.h"

#include <cstring>

#include "pixmond/picture.h"
#include "pixmond/render/layout.h"

namespace pixmond::render {
namespace {

// Writes the picture's rows bottom-up; emit(row) gets each as BmpStride(width) bytes. Rows of the
// same symbol row (or of the margin) repeat, so a row like the last is handed over again
// without being drawn.
template <class Emit>
void Rows(const Symbol& symbol, const Layout& layout, const PictureOptions& o, Emit&& emit) {
    const std::int32_t width = layout.width();
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(width));
    std::vector<std::uint8_t> row(BmpStride(width), 0);
    const BmpPalette palette(o.background, o.foreground);
    std::int32_t shown = -2;
    for (std::int32_t y = layout.height() - 1; y >= 0; --y) {
        const std::int32_t symbolRow = layout.SymbolRow(y);
        if (symbolRow != shown) {
            layout.FillRow(symbol, y, cells.data());
            palette.WritePixels(cells.data(), width, row.data());
            shown = symbolRow;
        }
        emit(row);
    }
}

}  // namespace

std::vector<std::uint8_t> Bmp(const Symbol& symbol, const PictureOptions& options) {
    const Layout layout(symbol.size(), options);
    std::vector<std::uint8_t> out(kBmpHeaderBytes + BmpStride(layout.width()) * static_cast<std::size_t>(layout.height()));
    WriteBmpHeader(layout.width(), layout.height(), out.data());
    std::uint8_t* at = out.data() + kBmpHeaderBytes;
    Rows(symbol, layout, options, [&](const std::vector<std::uint8_t>& row) {
        std::memcpy(at, row.data(), row.size());
        at += row.size();
    });
    return out;
}

void WriteBmp(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink) {
    const Layout layout(symbol.size(), options);
    std::uint8_t header[kBmpHeaderBytes];
    WriteBmpHeader(layout.width(), layout.height(), header);
    sink(header);
    Rows(symbol, layout, options, [&](const std::vector<std::uint8_t>& row) { sink(row); });
}

}  // namespace pixmond::render

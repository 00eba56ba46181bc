/*
 * Writes a symbol's BMP file, either whole into one buffer or piece by piece into a sink. A
 * picture with a logo is painted by a LogoPainter and written by the logo BMP writer. Any other
 * picture goes through a Layout, whose rows of dark and light cells feed WriteBmpFile.
 */
#include "pixmond/render/bmp.h"

#include <cstring>

#include "pixmond/picture.h"
#include "logo_writers.h"
#include "pixmond/render/layout.h"
#include "pixmond/render/logo.h"

namespace pixmond::render {
namespace {

// The picture through the module's BMP writer; rows of the same symbol row (or of the margin)
// are drawn once.
template <class Emit>
void WriteFile(const Symbol& symbol, const Layout& layout, const PictureOptions& o, Emit&& emit) {
    // The first callback fills picture row y with cells. The second is true when row y + 1 shows
    // the same symbol row, or is margin like row y, so the writer can repeat the row it last drew.
    WriteBmpFile(
        layout.width(), layout.height(), o.background, o.foreground,
        [&](std::int32_t y, std::uint8_t* cells) {
            layout.FillRow(symbol, y, cells);
            return cells;
        },
        [&](std::int32_t y) { return layout.SymbolRow(y) == layout.SymbolRow(y + 1); }, emit);
}

}  // namespace

// A logo picture's size is not worked out here, so its bytes go into a vector that grows. Other
// pictures get a buffer sized up front.
std::vector<std::uint8_t> Bmp(const Symbol& symbol, const PictureOptions& options) {
    if (options.logo.present()) {
        std::vector<std::uint8_t> out;
        WriteBmp(symbol, options, [&](std::span<const std::uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); });
        return out;
    }
    const Layout layout(symbol.size(), options);
    // The buffer holds the header plus one padded row per picture row. The memcpy below writes
    // into it without bounds checks, so this size must match what WriteFile emits.
    std::vector<std::uint8_t> out(kBmpHeaderBytes + BmpStride(layout.width()) * static_cast<std::size_t>(layout.height()));
    std::uint8_t* at = out.data();
    WriteFile(symbol, layout, options, [&](std::span<const std::uint8_t> bytes) {
        std::memcpy(at, bytes.data(), bytes.size());
        at += bytes.size();
    });
    return out;
}

void WriteBmp(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink) {
    if (options.logo.present()) {
        LogoPainter painter(symbol, options);
        detail::WriteLogoBmp(painter, sink);
        return;
    }
    WriteFile(symbol, Layout(symbol.size(), options), options, sink);
}

}  // namespace pixmond::render

#include "entries/gb18030_entry.h"

#include <algorithm>
#include <cstring>

namespace pixmond {

namespace {

// Where the enlarged symbol lands in the grid.
struct Geometry {
    std::int32_t outputWidth, outputHeight, multiple, leftPadding, topPadding;
};

Geometry GeometryFor(const ByteMatrix& symbol, std::int32_t width, std::int32_t height) {
    // A quiet zone of 2 modules on each side; the symbol is square.
    const SymbolPlacement p = PlaceSymbol(symbol.GetWidth(), 2, width, height);
    return Geometry{std::max(width, symbol.GetWidth() + 4), std::max(height, symbol.GetHeight() + 4), p.scale, p.left,
                    p.top};
}

// One grid row of the symbol's row y: light, with the row's modules enlarged into place.
void ScaledRow(const ByteMatrix& symbol, std::int32_t y, const Geometry& g, std::uint8_t* line) {
    std::fill_n(line, g.outputWidth, 0);
    const std::uint8_t* in = symbol.Row(y);
    std::uint8_t* out = line + g.leftPadding;
    for (std::int32_t x = 0; x < symbol.GetWidth(); ++x) {
        const std::uint8_t dark = in[x] == 1;
        for (std::int32_t k = 0; k < g.multiple; ++k) *out++ = dark;
    }
}

}  // namespace

ByteMatrix ScaleMatrix(const QrCode& record, std::int32_t width, std::int32_t height) {
    const ByteMatrix& symbol = record.GetMatrix();
    const Geometry g = GeometryFor(symbol, width, height);
    ByteMatrix out(g.outputWidth, g.outputHeight);
    for (std::int32_t y = 0; y < symbol.GetHeight(); ++y) {
        std::uint8_t* first = out.Row(g.topPadding + y * g.multiple);
        ScaledRow(symbol, y, g, first);
        for (std::int32_t b = 1; b < g.multiple; ++b)
            std::memcpy(out.Row(g.topPadding + y * g.multiple + b), first, static_cast<std::size_t>(g.outputWidth));
    }
    return out;
}

namespace {
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// The largest file is 54 + 49,152 × 16,384 bytes, inside the 32-bit size field.
static_assert(kBmpHeaderBytes + BmpStride(kMaxDrawnPictureSide) * kMaxDrawnPictureSide <= 0xFFFFFFFFull);
}  // namespace

void WriteBmpHeader(std::int32_t width, std::int32_t height, std::uint8_t* p) noexcept {
    const std::uint64_t fileSize = kBmpHeaderBytes + BmpStride(width) * static_cast<std::uint64_t>(height);
    std::memset(p, 0, kBmpHeaderBytes);
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, static_cast<std::uint32_t>(fileSize));
    Put32(p + 10, kBmpHeaderBytes);
    Put32(p + 14, 40);
    Put32(p + 18, static_cast<std::uint32_t>(width));
    Put32(p + 22, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
    Put16(p + 26, 1);
    Put16(p + 28, 24);
    // Compression, image size, resolutions and colour counts stay 0.
}

namespace {

// The whole file in memory, rows as WriteBmpFile takes them.
template <class Cells, class SameAsBelow>
std::vector<std::uint8_t> BmpInMemory(std::int32_t width, std::int32_t height, Colour background, Colour foreground,
                                      Cells&& cells, SameAsBelow&& sameAsBelow) {
    std::vector<std::uint8_t> bmp(kBmpHeaderBytes + BmpStride(width) * static_cast<std::size_t>(height));
    std::uint8_t* at = bmp.data();
    WriteBmpFile(width, height, background, foreground, cells, sameAsBelow, [&](std::span<const std::uint8_t> bytes) {
        std::memcpy(at, bytes.data(), bytes.size());
        at += bytes.size();
    });
    return bmp;
}

}  // namespace

std::vector<std::uint8_t> MatrixToPicture(const ByteMatrix& grid, std::int32_t width, std::int32_t height,
                                          Colour background, Colour foreground) {
    // A scaled symbol repeats each row of modules: a row like the one below is not drawn again.
    return BmpInMemory(
        width, height, background, foreground, [&](std::int32_t y, std::uint8_t*) { return grid.Row(y); },
        [&](std::int32_t y) {
            return std::memcmp(grid.Row(y), grid.Row(y + 1), static_cast<std::size_t>(width)) == 0;
        });
}

std::vector<std::uint8_t> DrawPicture(const QrCode& record, std::int32_t width, std::int32_t height, Colour background,
                                      Colour foreground) {
    const ByteMatrix& symbol = record.GetMatrix();
    const Geometry g = GeometryFor(symbol, width, height);
    // The symbol row a grid row shows, or −1 for the quiet zone.
    const auto symbolRow = [&](std::int32_t y) {
        const std::int32_t inside = y - g.topPadding;
        return inside >= 0 && inside < symbol.GetHeight() * g.multiple ? inside / g.multiple : -1;
    };
    // The grid is wider than the picture when the picture is narrower than the symbol's margin.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(g.outputWidth));
    return BmpInMemory(
        width, height, background, foreground,
        [&](std::int32_t y, std::uint8_t*) {
            if (const std::int32_t r = symbolRow(y); r >= 0)
                ScaledRow(symbol, r, g, line.data());
            else
                std::fill(line.begin(), line.end(), 0);
            return line.data();
        },
        [&](std::int32_t y) { return symbolRow(y) == symbolRow(y + 1); });
}

}  // namespace pixmond

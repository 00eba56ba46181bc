#include "symbol/matrix_writer.h"

#include <array>
#include <bit>
#include <cstring>

#include "symbol/format_cells.h"

namespace pixmond {
namespace {

// Eight cells of 0 or 1 for each byte of bits, lowest bit first.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
    std::array<std::uint64_t, 256> t{};
    for (std::size_t b = 0; b < 256; ++b)
        for (std::size_t i = 0; i < 8; ++i)
            if ((b >> i) & 1) t[b] |= std::uint64_t{1} << (8 * i);
    return t;
}();

}  // namespace

void WriteMatrix(const Frame& f, Placed& p, std::int32_t levelBits, std::int32_t mask, ByteMatrix& matrix) {
    const std::int32_t dim = f.dim;
    if (matrix.GetWidth() != dim || matrix.GetHeight() != dim) matrix.Init(dim, dim);
    const auto m = static_cast<std::size_t>(mask);
    PlaceFormat(f, levelBits, mask, p);
    for (std::int32_t y = 0; y < dim; ++y) {
        BitLine line;
        if (f.Paired()) {
            const auto at = static_cast<std::size_t>(2 * y);
            line.w[0] = p.pairs[0][at] ^ f.MaskPairs(m)[at];
        } else {
            line = Compose<kLineWords>(p.rows, f.MaskRows(m), y);
        }
        std::uint8_t* row = matrix.Row(y);
        std::int32_t x = 0;
        // Rows lie one after the other, so every row but the last is written in whole groups of
        // eight cells: what passes its end lands on the next row, which is written after it.
        const std::int32_t whole = y + 1 < dim ? dim : dim & ~7;
        if constexpr (std::endian::native == std::endian::little)
            for (; x < whole; x += 8) {
                const auto byte = static_cast<std::size_t>((line.w[static_cast<std::size_t>(x >> 6)] >> (x & 63)) & 0xFF);
                std::memcpy(row + x, &kSpread[byte], 8);  // the cells are bytes, lowest address first
            }
        for (; x < dim; ++x) row[x] = line.Test(x) ? 1 : 0;
    }
}

}  // namespace pixmond

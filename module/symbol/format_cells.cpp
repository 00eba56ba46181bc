#include "symbol/format_cells.h"

#include <array>
#include <bit>

#include "symbol/matrix_apply.h"

namespace pixmond {
namespace {

// Format information for level bits and mask (ISO/IEC 18004, 7.9.1): 5 data bits, 10 BCH bits,
// XOR 101010000010010.
constexpr std::array<std::array<std::int32_t, 8>, 4> kFormatBits = [] {
    std::array<std::array<std::int32_t, 8>, 4> t{};
    for (std::int32_t bits = 0; bits < 4; ++bits)
        for (std::int32_t mask = 0; mask < 8; ++mask) {
            const std::int32_t v = (bits << 3) | mask;
            t[static_cast<std::size_t>(bits)][static_cast<std::size_t>(mask)] =
                ((v << 10) | MatrixApply::BchRemainder(v, MatrixApply::kTypeInfoGenerator)) ^ MatrixApply::kTypeInfoMask;
        }
    return t;
}();
static_assert(kFormatBits[0][0] == 0x5412);   // M, mask 0
static_assert(kFormatBits[1][0] == 0b111011111000100);  // L, mask 0

// Lays the format information of a level and mask into the placed bits.
// `laid`: the format bits laid so far, updated; flip(cell) turns one format cell over.
template <class Flip>
[[gnu::always_inline]] inline void ChangeFormat(std::int32_t levelBits, std::int32_t mask, std::int32_t& laid,
                                                Flip flip) noexcept {
    const std::int32_t format = kFormatBits[static_cast<std::size_t>(levelBits)][static_cast<std::size_t>(mask)];
    for (auto changed = static_cast<std::uint32_t>(format ^ laid); changed != 0; changed &= changed - 1) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(changed));
        flip(2 * bit);
        flip(2 * bit + 1);
    }
    laid = format;
}

}  // namespace

void PlacePairFormat(const Frame& f, std::int32_t levelBits, std::int32_t mask, Placed& p, std::size_t which) noexcept {
    std::uint64_t* lines = p.pairs[which].data();
    ChangeFormat(levelBits, mask, p.pairFormat[which], [&](std::size_t cell) {
        const Frame::FormatCell& c = f.format[cell];
        lines[c.rowPair] ^= c.rowBit;
        lines[c.colPair] ^= c.colBit;
    });
}

void PlaceFormat(const Frame& f, std::int32_t levelBits, std::int32_t mask, Placed& p) noexcept {
    if (f.Paired()) return PlacePairFormat(f, levelBits, mask, p, 0);
    ChangeFormat(levelBits, mask, p.format, [&](std::size_t cell) {
        const Frame::FormatCell& c = f.format[cell];
        p.rows[c.rowWord] ^= c.rowBit;
        p.cols[c.colWord] ^= c.colBit;
    });
}

}  // namespace pixmond

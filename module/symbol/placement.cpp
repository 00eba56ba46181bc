#include "symbol/placement.h"

#include <algorithm>

#include "symbol/transpose.h"

namespace pixmond {

void PlaceCodewords(const Frame& f, const std::vector<std::uint8_t>& codewords, Placed& out) noexcept {
    const auto words = static_cast<std::size_t>(f.words);
    // Lines past the symbol stay 0: the turned-over blocks read them. One fill of whole lines,
    // words past `words` included, rather than one per line.
    std::fill_n(out.rows.begin(), static_cast<std::ptrdiff_t>(64 * words * kLineWords), 0);
    std::uint64_t* rows = out.rows.data();
    // Every bit is written, 0 or 1, so that no branch depends on the data bits.
    const std::size_t whole = std::min(codewords.size(), f.lies.size());
    const std::uint32_t* slot = f.slots.data();
    for (std::size_t c = 0; c < whole; ++c) {
        const std::uint64_t byte = codewords[c];
        const Frame::Lie lie = f.lies[c];
        const std::uint32_t* s = slot + 8 * c;
        if (lie.step != 0 && !lie.oddStart) {
            std::uint64_t* word = rows + (s[1] >> 6);
            const std::uint32_t shift = s[1] & 63;
            for (std::int32_t i = 0; i < 4; ++i) word[i * lie.step] |= ((byte >> (6 - 2 * i)) & 3u) << shift;
        } else if (lie.step != 0) {
            std::uint64_t* word = rows + (s[0] >> 6);
            const std::uint32_t shift = s[0] & 63;
            word[0] |= (byte >> 7) << shift;
            for (std::int32_t i = 1; i < 4; ++i) word[i * lie.step] |= ((byte >> (7 - 2 * i)) & 3u) << shift;
            word[4 * lie.step] |= (byte & 1u) << (shift + 1);
        } else {
            for (std::size_t j = 0; j < 8; ++j) rows[s[j] >> 6] |= ((byte >> (7 - j)) & 1u) << (s[j] & 63);
        }
    }
    // Code-word bits past the whole bytes of the data region: only for a short last byte.
    const std::size_t bits = std::min(codewords.size() * 8, f.slots.size());
    for (std::size_t k = whole * 8; k < bits; ++k) {
        const std::uint64_t bit = (codewords[k >> 3] >> (7 - (k & 7))) & 1u;
        rows[slot[k] >> 6] |= bit << (slot[k] & 63);
    }
    std::array<std::uint64_t, 64> block;
    for (std::size_t j = 0; j < words; ++j)
        for (std::size_t k = 0; k < words; ++k) {
            for (std::size_t r = 0; r < 64; ++r) block[r] = out.rows[(64 * j + r) * kLineWords + k];
            Transpose64(block);
            for (std::size_t c = 0; c < 64; ++c) out.cols[(64 * k + c) * kLineWords + j] = block[c];
        }
    out.format = 0;
    if (f.Paired()) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(f.dim); ++i) {
            out.pairs[0][2 * i] = out.rows[i * kLineWords];
            out.pairs[0][2 * i + 1] = out.cols[i * kLineWords];
        }
        out.pairs[1] = out.pairs[0];
        out.pairFormat = {0, 0};
    }
}

}  // namespace pixmond

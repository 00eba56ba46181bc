/*
 * Rates all eight masks of one symbol for the mask search. For each mask, the format bits are laid
 * into the Placed words first. Each line is then composed from the placed words and the frame's
 * mask lines, and it is scored as run score plus 3 per 2 × 2 block plus 40 per finder-like
 * sequence. The frame's word count picks the loop. The same body is also compiled for the
 * bit-count instruction, and a third search rates two masks at a time on AVX2.
 */
#include "symbol/mask_penalties.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "symbol/format_cells.h"
#include "symbol/packed_penalty.h"
#ifdef PIXMOND_VECTOR_SEARCH
#include "symbol/mask_pair_avx2.h"
#endif

namespace pixmond {
namespace {

// The penalty of one mask, rows and columns composed line by line and rated as they come; or,
// once the sum so far reaches `bound`, that sum (the mask can no longer win). The dark-ratio
// rule is left out: it scores only a symbol of one colour, and every symbol has the dark and
// light cells of its finder patterns, which no mask touches.
template <std::size_t W>
[[gnu::always_inline]] inline std::int32_t MaskPenalty(const Frame& f, const Placed& p, std::int32_t mask,
                                                       std::int32_t bound) noexcept {
    const std::int32_t dim = f.dim;
    const auto m = static_cast<std::size_t>(mask);
    const Bits<W> valid = Bits<W>::Ones(dim);
    const Bits<W> pairs = Bits<W>::Ones(dim - 1);
    std::int32_t runs = 0, blocks = 0, finders = 0;
    // Each row is kept with its equal-neighbour bits so the next row can count 2 × 2 blocks
    // against it; blocks are counted only in this row pass.
    Bits<W> above = Compose<W>(p.rows, f.MaskRows(m), 0);
    Bits<W> aboveEqual = EqualToNext(above, pairs);
    runs += RunScore(aboveEqual);
    finders += FinderCount(above, valid);
    for (std::int32_t i = 1; i < dim; ++i) {
        // The bound is tested every 16 lines. A sum returned early is already at least the bound,
        // so this mask cannot come out lower than the best so far.
        if (i % 16 == 0 && runs + 3 * blocks + 40 * finders >= bound) return runs + 3 * blocks + 40 * finders;
        const Bits<W> d = Compose<W>(p.rows, f.MaskRows(m), i);
        const Bits<W> equal = EqualToNext(d, pairs);
        runs += RunScore(equal);
        finders += FinderCount(d, valid);
        blocks += BlockCount(above, aboveEqual, d);
        above = d;
        aboveEqual = equal;
    }
    // Columns add only runs and finder-like sequences; the test at i = 0 stops before the first
    // column when the rows alone reached the bound.
    for (std::int32_t i = 0; i < dim; ++i) {
        if (i % 16 == 0 && runs + 3 * blocks + 40 * finders >= bound) break;
        const Bits<W> d = Compose<W>(p.cols, f.MaskCols(m), i);
        runs += RunScore(EqualToNext(d, pairs));
        finders += FinderCount(d, valid);
    }
    return runs + 3 * blocks + 40 * finders;
}

// The same for a symbol of up to 64 cells a side, row i and column i rated together as a
// LinePair: half the passes of the loop above. The pairs count every 2 × 2 square twice.
[[gnu::always_inline]] inline std::int32_t MaskPenaltyPaired(const Frame& f, const Placed& p, std::int32_t mask,
                                                             std::int32_t bound) noexcept {
    const std::int32_t dim = f.dim;
    // In the Paired layout word 2i is row i and word 2i + 1 is column i, so one two-word copy per
    // line brings both.
    const std::uint64_t* placed = p.pairs[0].data();
    const std::uint64_t* masked = f.MaskPairs(static_cast<std::size_t>(mask));
    const auto line = [&](std::int32_t i) {
        const auto at = static_cast<std::size_t>(2 * i);
        LinePair::Lanes a, b;
        std::memcpy(&a, placed + at, sizeof a);
        std::memcpy(&b, masked + at, sizeof b);
        return LinePair{a ^ b};
    };
    const std::uint64_t ones = Bits<1>::Ones(dim).w[0], onesPairs = Bits<1>::Ones(dim - 1).w[0];
    const LinePair valid{{ones, ones}}, pairs{{onesPairs, onesPairs}};
    std::int32_t runs = 0, blocks2 = 0, finders = 0;
    LinePair above = line(0);
    LinePair aboveEqual = EqualToNext(above, pairs);
    runs += RunScore(aboveEqual);
    finders += FinderCount(above, valid);
    for (std::int32_t i = 1; i < dim; ++i) {
        // Each square is counted once from its rows and once from its columns, so blocks2 is
        // halved wherever it is weighed.
        if (i % 16 == 0 && runs + 3 * (blocks2 / 2) + 40 * finders >= bound) return runs + 3 * (blocks2 / 2) + 40 * finders;
        const LinePair d = line(i);
        const LinePair equal = EqualToNext(d, pairs);
        runs += RunScore(equal);
        finders += FinderCount(d, valid);
        blocks2 += BlockCount(above, aboveEqual, d);
        above = d;
        aboveEqual = equal;
    }
    return runs + 3 * (blocks2 / 2) + 40 * finders;
}

// Each mask's penalty (see AllPenaltiesPlain).
[[gnu::always_inline]] inline void AllPenaltiesBody(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest,
                                                    std::array<std::int32_t, 8>& out) noexcept {
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t mask = 0; mask < 8; ++mask) {
        // PlaceFormat overwrites the previous mask's format bits in p, so after the loop p holds
        // mask 7's.
        PlaceFormat(f, levelBits, mask, p);
        // With onlyBest the bound is the lowest penalty so far. Say mask 0 scores 420: a later
        // mask reaching 420 at a check returns that partial sum, so the minimum and its first mask
        // stay exact. Mask 0 runs against the largest int and is always rated in full.
        const std::int32_t bound = onlyBest ? best : std::numeric_limits<std::int32_t>::max();
        auto& o = out[static_cast<std::size_t>(mask)];
        switch (f.words) {
            case 1: o = MaskPenaltyPaired(f, p, mask, bound); break;
            case 2: o = MaskPenalty<2>(f, p, mask, bound); break;
            default: o = MaskPenalty<3>(f, p, mask, bound); break;
        }
        best = std::min(best, o);
    }
}

}  // namespace

void AllPenaltiesPlain(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest,
                       std::array<std::int32_t, 8>& out) noexcept {
    AllPenaltiesBody(f, p, levelBits, onlyBest, out);
}

#ifdef PIXMOND_BIT_COUNT_SEARCH
// The same inlined body, built so the compiler may use popcnt in this copy.
__attribute__((target("popcnt"))) void AllPenaltiesBitCount(const Frame& f, Placed& p, std::int32_t levelBits,
                                                            bool onlyBest, std::array<std::int32_t, 8>& out) noexcept {
    AllPenaltiesBody(f, p, levelBits, onlyBest, out);
}
#endif

#ifdef PIXMOND_VECTOR_SEARCH
void AllPenaltiesVector(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest,
                        std::array<std::int32_t, 8>& out) noexcept {
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    // Masks go in pairs (0, 1), (2, 3) and so on. Both masks of a pair run against the best of the
    // earlier pairs, and best takes in both results afterwards.
    for (std::int32_t mask = 0; mask < 8; mask += 2) {
        PlacePairFormat(f, levelBits, mask, p, 0);
        PlacePairFormat(f, levelBits, mask + 1, p, 1);
        const std::int32_t bound = onlyBest ? best : std::numeric_limits<std::int32_t>::max();
        auto& a = out[static_cast<std::size_t>(mask)];
        auto& b = out[static_cast<std::size_t>(mask + 1)];
        const MaskPairLines lines{p.pairs[0].data(), p.pairs[1].data(), f.MaskPairs(static_cast<std::size_t>(mask)),
                                  f.MaskPairs(static_cast<std::size_t>(mask + 1)), f.dim};
        MaskPairPenaltiesAvx2(lines, bound, a, b);
        best = std::min({best, a, b});
    }
}
#endif

}  // namespace pixmond

#pragma once
// Two masks of a symbol of up to 64 cells a side rated at once on 256-bit vectors, with AVX2
// and the bit-count instruction. One 256-bit line holds row i and column i under each mask.
// Runs and 2 × 2 blocks are counted a byte at a time and summed into the lanes once a line, as
// twice the penalty (2 × runs + 3 × blocks counted in rows and in columns, each block twice);
// finder-like sequences are rare and counted when a line has one. The rules are those of
// packed_penalty.h, and the results the portable search's.

#include <cstdint>

namespace pixmond {

// A Paired symbol's lines (row i at word 2i, column i at 2i + 1), for two masks.
struct MaskPairLines {
    const std::uint64_t* placedFirst;   // the placed code words with the first mask's format information
    const std::uint64_t* placedSecond;  // the same with the second mask's
    const std::uint64_t* maskFirst;     // the frame's lines of the first mask
    const std::uint64_t* maskSecond;    // and of the second
    std::int32_t dim;                   // cells a side, at most 64
};

// Both masks' penalties; both stop early once neither can reach `bound`, each with a value no
// lower than it. Precondition: the processor has AVX2 and the bit-count instruction (see
// mask_search.cpp); this function alone is built for them.
void MaskPairPenaltiesAvx2(const MaskPairLines& lines, std::int32_t bound, std::int32_t& first,
                           std::int32_t& second) noexcept;

}  // namespace pixmond

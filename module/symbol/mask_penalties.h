#pragma once
// Each mask's penalty for code words placed in a frame, by the builds of the mask search (see
// mask_search.h): the portable one, the same with the bit-count instruction (x86-64), and the
// one on 256-bit vectors for symbols of up to 64 cells a side (where it is built).

#include <array>
#include <cstdint>

#include "symbol/frame.h"
#include "symbol/placement.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define PIXMOND_BIT_COUNT_SEARCH 1
#endif

namespace pixmond {

// Each mask's penalty into out, in mask order; the format information of each mask is laid into
// p as it is rated. With `onlyBest`, a mask that cannot beat an earlier one stops early with a
// value no lower than that one's: the first lowest value and its mask stay exact.
void AllPenaltiesPlain(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest,
                       std::array<std::int32_t, 8>& out) noexcept;
#ifdef PIXMOND_BIT_COUNT_SEARCH
// Precondition: the processor has the bit-count instruction.
void AllPenaltiesBitCount(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest,
                          std::array<std::int32_t, 8>& out) noexcept;
#endif
#ifdef PIXMOND_VECTOR_SEARCH
// Two masks at a time (mask_pair_avx2.h). Preconditions: f.Paired(); the processor has AVX2
// and the bit-count instruction.
void AllPenaltiesVector(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest,
                        std::array<std::int32_t, 8>& out) noexcept;
#endif

}  // namespace pixmond

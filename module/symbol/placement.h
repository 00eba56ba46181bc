#pragma once
// The code words laid into a version's data cells, unmasked, as packed rows and the same turned
// into columns: the lines every mask of the symbol is made and rated from.

#include <array>
#include <cstdint>
#include <vector>

#include "symbol/frame.h"

namespace pixmond {

// The code-word bits in their cells, unmasked: rows, and the same turned into columns.
struct Placed {
    Plane rows{}, cols{};
    std::int32_t format = 0;  // the format bits laid in their cells (none, 0, after placement)
    // A Paired symbol's lines as its masks lie (row i at 2i, column i at 2i + 1), twice, so that
    // two masks can be rated at once, each over its own format information (pairFormat).
    std::array<std::array<std::uint64_t, 2 * 64>, 2> pairs{};
    std::array<std::int32_t, 2> pairFormat{};
};

// Lays the code words into their cells (bits past the data region are dropped), turns the rows
// into columns and, for a Paired symbol, copies both into the side-by-side lines. No format
// information is laid (format is 0).
void PlaceCodewords(const Frame& f, const std::vector<std::uint8_t>& codewords, Placed& out) noexcept;

// Line `line` of the symbol under a mask: the placed bits XOR the mask's frame line.
template <std::size_t W>
[[gnu::always_inline]] inline Bits<W> Compose(const Plane& placed, const std::uint64_t* mask, std::int32_t line) noexcept {
    return Load<W>(placed.data(), line) ^ Load<W>(mask, line);
}

}  // namespace pixmond

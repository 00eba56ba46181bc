#pragma once
// A version's frame: everything about its symbol that does not depend on the code words, level
// or mask (the function patterns, each mask's cells, where the code words and the format
// information lie), made once a version and kept for the process. Lines are packed bits, as in
// packed_penalty.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "symbol/packed_penalty.h"

namespace pixmond {

// Lines of one orientation, each kLineWords words, flat: line i starts at word i × kLineWords.
// 192 lines, so that whole 64 × 64 blocks can be turned over.
inline constexpr std::int32_t kPlaneLines = 64 * kLineWords;
using Plane = std::array<std::uint64_t, static_cast<std::size_t>(kPlaneLines * kLineWords)>;

// Line `line` of lines laid out as in a Plane (only the lines read need exist).
template <std::size_t W>
Bits<W> Load(const std::uint64_t* p, std::int32_t line) noexcept {
    Bits<W> b;
    const auto at = static_cast<std::size_t>(line * kLineWords);
    for (std::size_t i = 0; i < W; ++i) b.w[i] = p[at + i];
    return b;
}

// Everything about a version that does not depend on the code words, level or mask.
struct Frame {
    std::int32_t dim = 0;
    std::int32_t words = 0;             // words a line needs
    // Per mask: the dark cells of the function patterns and version information, and the data
    // cells the mask inverts. Format and data cells come from the placed bits, which are 0 on
    // every other cell, so a line of the symbol is placed XOR this.
    // Only the symbol's own lines are kept (a small symbol's frame stays small, which matters
    // to a program that makes one code). A symbol of one word a line (Paired) keeps row i and
    // column i side by side, as the search reads them: row i of mask m at MaskPairs(m)[2i], its
    // column i at [2i + 1]. A wider one keeps dim row lines, then dim column lines: line i of
    // mask m at MaskRows(m) + i × kLineWords.
    std::vector<std::uint64_t> masks;
    bool Paired() const noexcept { return words == 1; }
    const std::uint64_t* MaskPairs(std::size_t mask) const noexcept { return masks.data() + mask * 2 * static_cast<std::size_t>(dim); }
    const std::uint64_t* MaskRows(std::size_t mask) const noexcept { return masks.data() + (2 * mask) * LineSpan(); }
    const std::uint64_t* MaskCols(std::size_t mask) const noexcept { return masks.data() + (2 * mask + 1) * LineSpan(); }
    std::size_t LineSpan() const noexcept { return static_cast<std::size_t>(dim) * kLineWords; }
    std::vector<std::uint32_t> slots;   // data cells in placement order: row word << 6 | bit
    // How each whole code word lies. Most lie in a column pair (x, x − 1) on rows that go up or
    // down one at a time, cells in one word, so that a row takes two bits at once: either as
    // four pairs, or, when the column pair has an odd number of cells before it, as one cell at
    // x − 1, three pairs and one cell at x. Step: words from one row to the next; 0 for any
    // other code word, which goes bit by bit.
    struct Lie {
        std::int8_t step = 0;
        bool oddStart = false;
    };
    std::vector<Lie> lies;
    // Where format bit i (from the low end) goes: cells 2i and 2i + 1, as words and bits of
    // the row and column planes, and, for a Paired symbol, as words of the side-by-side lines.
    struct FormatCell {
        std::size_t rowWord, colWord;
        std::uint64_t rowBit, colBit;
        std::size_t rowPair, colPair;
    };
    std::array<FormatCell, 30> format{};
};

// The frame of a version (1 to 40), made on first use, once, thread-safely.
const Frame& FrameFor(std::int32_t version);

}  // namespace pixmond

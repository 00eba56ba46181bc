#pragma once
// A reader of QR symbols written from the placement rules of ISO/IEC 18004 alone (function
// pattern positions, format and version information, the zig-zag walk, the masks, the block
// interleaving) and knowing nothing of the module's own layout code. Unlike a decoder it
// corrects nothing, so a single wrong module shows.

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

struct SymbolReading {
    int version = 0;
    // The 15 format bits of each copy: 0 around the top-left finder, 1 split between the other
    // two; most significant bit first, as the standard's table lists them.
    std::array<std::uint16_t, 2> format{};
    // The 18 version bits of each copy (0 bottom left, 1 top right); both 0 below version 7.
    std::array<std::uint32_t, 2> versionInfo{};
    // From copy 0 of the format: 0 to 3 for L, M, Q, H and the mask 0 to 7; -1 when that copy
    // is none of the standard's 32 words (then nothing further is read).
    int level = -1;
    int mask = -1;
    // Every code word in placement order, unmasked.
    std::vector<std::uint8_t> codewords;
    // The bits after the last code word (0 to 7 of them), unmasked, are all 0.
    bool remainderBitsZero = false;
    // Finder, separator, timing and alignment modules and the dark module whose colour is
    // wrong, as (x, y).
    std::vector<std::pair<int, int>> wrongFunctionModules;
};

// size: 21 to 177, 4 × version + 17. dark(x, y): whether the module in column x, row y (both
// from 0) is dark; called only for 0 <= x, y < size.
SymbolReading ReadSymbol(int size, const std::function<bool(int x, int y)>& dark);

struct Blocks {
    // The data code words, the blocks put back one after the other.
    std::vector<std::uint8_t> data;
    // Every block, data and error correction together, is a Reed–Solomon code word: its
    // syndromes at α^0 … α^(n−1) in GF(256) (x^8 + x^4 + x^3 + x^2 + 1) are 0.
    bool everyBlockACodeword = false;
};

// Undoes the interleaving of a reading by the standard's block table for its version and level.
// Precondition (not checked): the reading's level is 0 to 3 and its code words are complete.
Blocks Deinterleave(const SymbolReading& reading);

}  // namespace testsupport

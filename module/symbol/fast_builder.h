#pragma once
// The symbol build used by the encoder: function patterns laid once per version into a frame
// (frame.h), the code words placed once in zig-zag order (placement.h), then the eight masks
// applied as word-wide XORs and rated on packed bits (mask_search.h), and the best one written
// out (matrix_writer.h). Same mask and same matrix as MatrixApply::BuildSymbol with the mask
// that MaskHelper's rules choose.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/byte_matrix.h"
#include "base/ec_level.h"
#include "symbol/mask_search.h"

namespace pixmond {

struct MaskChoice {
    std::int32_t mask = -1;
    std::int32_t penalty = 0;
};

// The packed lines a build lays the code words and masks into (about 11 KB). A caller that
// builds symbols one after another keeps one and hands it to each build, which then allocates
// nothing of its own; one build at a time uses it.
struct PlacedLines;
struct PlacedLinesDeleter {
    void operator()(PlacedLines* lines) const noexcept;
};
using PlacedLinesPtr = std::unique_ptr<PlacedLines, PlacedLinesDeleter>;
PlacedLinesPtr MakePlacedLines();

// Builds the symbol of the final code words with the best mask into matrix (resized to the
// version's dimension) and returns the mask and its penalty. placed: the caller's scratch,
// any contents. The overload without it makes its own.
// Preconditions (not checked): version 1..40; level one of L, M, Q, H; codewords holds the
// version's total code words.
MaskChoice BuildBestSymbol(const std::vector<std::uint8_t>& codewords, const EcLevel& level, std::int32_t version,
                           ByteMatrix& matrix, PlacedLines& placed, MaskSearch search = MaskSearch::Fastest);
MaskChoice BuildBestSymbol(const std::vector<std::uint8_t>& codewords, const EcLevel& level, std::int32_t version,
                           ByteMatrix& matrix, MaskSearch search = MaskSearch::Fastest);

// The penalty of each mask, in mask order, for the same inputs (for tests and tools).
std::vector<std::int32_t> AllMaskPenalties(const std::vector<std::uint8_t>& codewords, const EcLevel& level,
                                           std::int32_t version, MaskSearch search = MaskSearch::Fastest);

}  // namespace pixmond

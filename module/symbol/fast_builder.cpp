#include "symbol/fast_builder.h"

#include <algorithm>
#include <array>
#include <memory>

#include "symbol/frame.h"
#include "symbol/mask_search.h"
#include "symbol/matrix_writer.h"
#include "symbol/placement.h"

namespace pixmond {
namespace {

std::array<std::int32_t, 8> Penalties(const Frame& f, const std::vector<std::uint8_t>& codewords, std::int32_t levelBits,
                                      bool onlyBest, MaskSearch search, Placed& placed) {
    PlaceCodewords(f, codewords, placed);
    std::array<std::int32_t, 8> out{};
    AllPenalties(f, placed, levelBits, onlyBest, ResolveMaskSearch(search), out);
    return out;
}

}  // namespace

std::vector<std::int32_t> AllMaskPenalties(const std::vector<std::uint8_t>& codewords, const EcLevel& level,
                                           std::int32_t version, MaskSearch search) {
    auto placed = std::make_unique<Placed>();
    const auto penalties = Penalties(FrameFor(version), codewords, level.GetBits(), false, search, *placed);
    return {penalties.begin(), penalties.end()};
}

// The lines a caller keeps between builds (see fast_builder.h).
struct PlacedLines {
    Placed lines;
};

void PlacedLinesDeleter::operator()(PlacedLines* p) const noexcept { delete p; }

PlacedLinesPtr MakePlacedLines() { return PlacedLinesPtr(new PlacedLines); }

MaskChoice BuildBestSymbol(const std::vector<std::uint8_t>& codewords, const EcLevel& level, std::int32_t version,
                           ByteMatrix& matrix, PlacedLines& placed, MaskSearch search) {
    const Frame& f = FrameFor(version);
    const auto penalties = Penalties(f, codewords, level.GetBits(), true, search, placed.lines);
    const auto best = std::min_element(penalties.begin(), penalties.end());  // ties keep the lower mask
    const auto mask = static_cast<std::int32_t>(best - penalties.begin());
    WriteMatrix(f, placed.lines, level.GetBits(), mask, matrix);
    return {mask, *best};
}

MaskChoice BuildBestSymbol(const std::vector<std::uint8_t>& codewords, const EcLevel& level, std::int32_t version,
                           ByteMatrix& matrix, MaskSearch search) {
    return BuildBestSymbol(codewords, level, version, matrix, *MakePlacedLines(), search);
}

}  // namespace pixmond

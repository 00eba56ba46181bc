#pragma once
// The builds of the mask search, and which one runs.

#include <array>
#include <cstdint>

namespace pixmond {

struct Frame;
struct Placed;

// Which build of the mask search rates the masks. Fastest: the quickest this processor runs
// (chosen once). Plain: portable code. BitCount: with the bit-count instruction (x86-64).
// Vector: 256-bit vectors (AVX2; x86-64 builds outside Windows) for symbols of up to 64 cells
// a side, BitCount for larger ones. Every build chooses the same mask and matrix.
enum class MaskSearch { Fastest, Plain, BitCount, Vector };

// Whether this build has `search` (Plain, BitCount and Vector), and whether this build and
// processor can run it; one that cannot falls back to Plain.
bool MaskSearchBuilt(MaskSearch search) noexcept;
bool MaskSearchRuns(MaskSearch search) noexcept;

// The build that runs for `search`: Fastest is this processor's quickest; one this build or
// processor cannot run is Plain.
MaskSearch ResolveMaskSearch(MaskSearch search) noexcept;

// Each mask's penalty by a resolved build (see mask_penalties.h).
void AllPenalties(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest, MaskSearch resolved,
                  std::array<std::int32_t, 8>& out) noexcept;

}  // namespace pixmond

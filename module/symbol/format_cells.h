#pragma once
// The format information of a level and mask laid into placed code words: its cells are neither
// function patterns nor data, so no frame line or mask bit covers them. Only the cells whose bit
// differs from the format laid before are touched: about half of them from one mask to the next.

#include <cstddef>
#include <cstdint>

#include "symbol/frame.h"
#include "symbol/placement.h"

namespace pixmond {

// Into one of a Paired symbol's side-by-side copies (which: 0 or 1).
void PlacePairFormat(const Frame& f, std::int32_t levelBits, std::int32_t mask, Placed& p, std::size_t which) noexcept;

// Into the lines a mask is rated and written from: a Paired symbol's first side-by-side copy,
// else the row and column planes.
void PlaceFormat(const Frame& f, std::int32_t levelBits, std::int32_t mask, Placed& p) noexcept;

}  // namespace pixmond

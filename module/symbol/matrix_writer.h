#pragma once
// The finished symbol: placed code words under a mask, with that mask's format information,
// written into a matrix of one byte a cell.

#include <cstdint>

#include "base/byte_matrix.h"
#include "symbol/frame.h"
#include "symbol/placement.h"

namespace pixmond {

// Writes the symbol under `mask` into matrix (resized to the version's dimension when it is
// not), laying the mask's format information into p first.
void WriteMatrix(const Frame& f, Placed& p, std::int32_t levelBits, std::int32_t mask, ByteMatrix& matrix);

}  // namespace pixmond

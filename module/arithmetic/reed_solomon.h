#pragma once
// Reed–Solomon error correction for QR code blocks (ISO/IEC 18004, 7.5.2): the data, shifted
// up by the number of EC code words, divided by the generator prod (x - 2^i), i = 0..n-1;
// the remainder is the error correction.

#include <cstdint>
#include <vector>

#include "arithmetic/gf256.h"

namespace pixmond {

// Generators for every EC count up to kMaxEcCodewords built at compile time,
// the division done as a shift register on byte arrays. The plain procedure on polynomials
// (RsEncoder, in module/reference/) gives the same code words; the tests hold the two together.
inline constexpr std::int32_t kMaxEcCodewords = 30;

// Writes ecCount EC code words for data[0 .. dataCount) to ec.
// Preconditions (not checked): 1 <= ecCount <= kMaxEcCodewords; ec has room for ecCount bytes.
void ComputeEcCodewords(const std::uint8_t* data, std::int32_t dataCount, std::int32_t ecCount, std::uint8_t* ec);

// Coefficients of the generator of a degree, highest first (1 first), as field elements.
// Precondition (not checked): 0 <= degree <= kMaxEcCodewords.
std::vector<std::int32_t> FastGenerator(std::int32_t degree);

}  // namespace pixmond

#pragma once
// Photo-like pictures for the reading benchmarks: light falling unevenly across a grainy,
// mottled surface, and optionally one code on it, turned and softened as a camera gives it.

#include <cstdint>
#include <string>
#include <vector>

namespace pixmond::bench {

inline const std::string kPhotoText = "https://example.com/pixmond?id=1234";

// Grey pixels, width × height, rows without gaps. With a code, it spans about a quarter of the
// shorter side, turned by 12 degrees about the middle; always the same picture for a size.
std::vector<std::uint8_t> PhotoLike(int width, int height, bool withCode);

}  // namespace pixmond::bench

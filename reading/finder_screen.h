#pragma once
// A quick look for the marks every QR code has in three of its corners, before zbar is asked to
// look at copies of a picture again: most of a screen or a photo holds no code, and a picture
// with no three such marks in place cannot hold one.

#include <cstdint>
#include <span>

namespace pixmond::reading::detail {

// Whether the picture shows three finder-like marks (rings of 1:1:3:1:1 across, down and, from
// two pixels a module, on the diagonals; dark on light or light on dark, under a threshold that
// follows the light along each row and rises with the grain) of like size at two sides of a
// corner, in the picture itself or in its halved copy: false only
// when no copy the reader makes could show zbar a code. pixels: width × height bytes, rows
// without gaps. Preconditions (not checked): width and height at least 1, pixels.size() ==
// width × height. Throws std::bad_alloc.
bool MayHoldCode(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height);

}  // namespace pixmond::reading::detail

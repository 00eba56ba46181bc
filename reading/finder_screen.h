#pragma once
// A quick look for the marks every QR code has in three of its corners, before zbar is asked to
// look at copies of a picture again: most of a screen or a photo holds no code, and a picture
// with no three such marks in place cannot hold one.

#include <cstdint>
#include <span>

namespace pixmond::reading::detail {

// The kinds of code whose three finder marks a picture shows in place.
struct CodeMarks {
    bool darkOnLight = false;  // for every look but the inverted one
    bool lightOnDark = false;  // for the inverted look
};

// Which kinds of code the picture shows three finder-like marks of (rings of 1:1:3:1:1 across,
// down and, from three pixels a module, on the diagonals, under a threshold that follows the
// light along each row and rises with the grain), of like size at two sides of a corner, with
// as much dark as light between them, in the picture itself or, when it is grainy, in its
// halved copy: a kind is false only when no copy the reader makes could show zbar a code of
// it. pixels: width × height bytes, rows without gaps. Preconditions (not checked): width and
// height at least 1, pixels.size() == width × height. Throws std::bad_alloc.
CodeMarks MarksOfCodes(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height);

}  // namespace pixmond::reading::detail

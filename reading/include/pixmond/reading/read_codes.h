#pragma once
// Every QR code in a grey picture, read by zbar: the raw bytes, what they say as text, and
// where the code lies. Where zbar alone misses a code, copies of the picture (inverted, scaled)
// are tried as well.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "pixmond/reading/code_text.h"
#include "pixmond/reading/picture_limits.h"

namespace pixmond::reading {

// A grey picture the caller keeps alive while it is read: 0 black, 255 white, row by row from
// the top, each row `stride` bytes apart.
struct GreyPicture {
    std::span<const std::uint8_t> pixels;
    std::int32_t width = 0;   // 1 .. kMaxReadPictureSide, width × height at most kMaxPicturePixels
    std::int32_t height = 0;  // 1 .. kMaxReadPictureSide
    std::size_t stride = 0;   // >= width; pixels must hold stride × (height − 1) + width bytes
};

// zbar refused to scan; what() says so.
class ReadingFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct FoundCode {
    std::string bytes;  // the symbol's data, byte for byte, every segment joined
    CodeText text;
    // In picture pixels, the code's own corners as it reads: top-left, top-right, bottom-right,
    // bottom-left (so a code turned upside down starts at the picture's bottom right).
    std::array<Point, 4> corners{};
};

// The ways a picture is looked at. Plain is zbar on the picture as it is; the others are copies
// zbar is given when the looks before them found nothing.
enum class Look {
    Plain,
    Inverted,  // light modules on a dark ground
    Halved,    // half the size, each pixel the mean of four: tames noise and large blurred pictures
    Doubled,   // twice the size: modules of two or three pixels
    Binarized, // black or white by the mean around each pixel: blurred or unevenly lit pictures
};

// Every code found, top to bottom, then left to right within a row of codes (codes whose
// middles lie within the vertical extent of the row's first code). The looks are tried in turn
// until one finds a code: plain, inverted, halved, binarized, doubled; from a million pixels on,
// halved first (doubled only up to 2048 × 2048 pixels); above 16 million, the halved copy is read
// in the picture's place, with the plan for its size. So codes of different kinds in one
// picture (one dark on light, one light on dark) are not all found. When the first look finds
// nothing, the later looks run only when the picture (or its halved copy) shows three of a
// code's finder marks in place, which costs a fraction of a look: most pictures without a code
// end there; marks only of light-on-dark codes run the inverted look alone, marks only of dark
// ones every look but it. When two later looks or more run in a picture of 256 × 256 pixels
// or more, they are shared with one thread of the call's own, ended before it returns; what is
// found is the same. Thread-safe.
// Throws BadPicture (PictureTooLarge above the size limit), ReadingFailure, std::bad_alloc.
std::vector<FoundCode> ReadCodes(const GreyPicture& picture);

// The same with the given looks, tried in order until one finds a code (every look when
// `everyLook`), with no check for finder marks between them. For measuring what each look adds;
// ReadCodes is the plan that pays.
std::vector<FoundCode> ReadCodesWith(const GreyPicture& picture, std::span<const Look> looks, bool everyLook = false);

}  // namespace pixmond::reading

#pragma once
// A device-independent bitmap, as the Windows clipboard holds a picture (CF_DIB), and a BMP file
// around one: read here, byte by byte, so that the reading is the same and testable on every
// system. And a PNG file, the other form in which programs put a picture there.

#include <cstdint>
#include <span>

#include "core/platform.h"

namespace pixmond::app {

// The picture of a DIB: a BITMAPINFOHEADER (or a larger V4 or V5 header), the colour masks
// where a 40-byte header with BI_BITFIELDS has them, then the rows, bottom up unless the height
// is negative. 24 and 32 bits a pixel are taken, uncompressed or with the usual masks (red
// 0x00FF0000, green 0x0000FF00, blue 0x000000FF). A 32-bit picture is opaque unless a V5
// header names an alpha mask.
// Any other DIB, or one shorter than its header says, comes back empty with the reason as its
// failure, as does one larger than the reader takes.
BgraPicture PictureFromDib(std::span<const std::uint8_t> dib);
// The picture of a BMP file: a 14-byte file header ("BM", and where the rows start), then a DIB
// as above.
BgraPicture PictureFromBmp(std::span<const std::uint8_t> file);
// The picture of a PNG file (the clipboard's registered format "PNG"), grey, laid on white as
// the reader sees it; empty with the reason, in the window's words, when it cannot be read.
BgraPicture PictureFromPng(std::span<const std::uint8_t> file);

}  // namespace pixmond::app

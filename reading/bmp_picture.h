#pragma once
// BMP files, read by our own reader: uncompressed 1-, 4-, 8-, 24- and 32-bit pictures, rows from
// the bottom or the top, every field checked against the file.

#include <cstdint>
#include <span>

#include "pixmond/reading/picture_file.h"

namespace pixmond::reading::detail {

// As DecodePicture, for bytes that begin as a BMP file does.
GreyImage DecodeBmp(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);

}  // namespace pixmond::reading::detail

#pragma once
// PNG files, read by libpng.

#include <cstdint>
#include <span>

#include "pixmond/reading/picture_file.h"

namespace pixmond::reading::detail {

// As DecodePicture, for bytes that begin as a PNG file does.
GreyImage DecodePng(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);
// As DecodeColourPicture.
ColourImage DecodePngColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);

}  // namespace pixmond::reading::detail

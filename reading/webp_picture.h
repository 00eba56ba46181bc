#pragma once
// WebP files, read by libwebp.

#include <cstdint>
#include <span>

#include "pixmond/reading/picture_file.h"

namespace pixmond::reading::detail {

// As DecodePicture, for bytes that begin as a WebP file does.
GreyImage DecodeWebP(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);
// As DecodeColourPicture.
ColourImage DecodeWebPColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);

}  // namespace pixmond::reading::detail

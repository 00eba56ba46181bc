#pragma once
// JPEG files, read by libjpeg-turbo.

#include <cstdint>
#include <span>

#include "pixmond/reading/picture_file.h"

namespace pixmond::reading::detail {

// As DecodePicture, for bytes that begin as a JPEG file does.
GreyImage DecodeJpeg(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);
// As DecodeColourPicture.
ColourImage DecodeJpegColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);

}  // namespace pixmond::reading::detail

#pragma once
// What the picture decoders share: grey from colour, transparency on white, the image they fill
// (allocated only once its size has passed the limit), and how they say a file is damaged.

#include <cstdint>
#include <string_view>

#include "pixmond/reading/picture_file.h"

namespace pixmond::reading::detail {

// Luma as JPEG's colour transform counts it (BT.601): 0.299 R + 0.587 G + 0.114 B, in 256ths.
constexpr std::uint8_t GreyOf(unsigned red, unsigned green, unsigned blue) noexcept {
    return static_cast<std::uint8_t>((77 * red + 150 * green + 29 * blue + 128) >> 8);
}

// A grey pixel of the given opacity (255 opaque) laid on white: a code on a transparent ground
// is dark on nothing, and paper is what is meant.
constexpr std::uint8_t OnWhite(unsigned grey, unsigned alpha) noexcept {
    return static_cast<std::uint8_t>((grey * alpha + 255 * (255 - alpha) + 127) / 255);
}

// A white image of the given size, after CheckPictureSize.
GreyImage WhiteImage(std::int64_t width, std::int64_t height, std::int64_t maxPixels);

// A transparent colour image of the given size, after CheckPictureSize.
ColourImage BlankColourImage(std::int64_t width, std::int64_t height, std::int64_t maxPixels);

// Throws UnreadablePicture: "<format>: <reason>".
[[noreturn]] void Damaged(std::string_view format, std::string_view reason);

}  // namespace pixmond::reading::detail

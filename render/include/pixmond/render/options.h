#pragma once
// What a picture of a symbol looks like: its size in pixels, its two colours and the light
// margin around the code.

#include <cstdint>
#include <functional>
#include <span>

#include "pixmond/colour.h"
#include "pixmond/picture.h"

namespace pixmond::render {

// The widest quiet zone a picture takes, in modules.
inline constexpr std::int32_t kMaxQuietZone = 64;

// A picture drawn in the middle of the code (the rule is in logo.h), viewed, not owned: it must
// live while a writer runs. Only the BMP, PNG and SVG writers draw one.
struct LogoOptions {
    // 4 bytes a pixel, red, green, blue and opacity (not premultiplied; 255 opaque), row by row
    // from the top: width × height × 4 bytes. Empty for no logo.
    std::span<const std::uint8_t> rgba;
    // Pixels, 1 or more each, when rgba is not empty.
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The side, in modules, of the square cleared for it in the middle of the symbol: odd, from
    // kSmallestLogoSide to LargestLogoSide(symbol) (logo.h); 0 for the largest.
    std::int32_t side = 0;

    bool present() const noexcept { return !rgba.empty(); }
};

struct PictureOptions {
    // Pixels, 1 to kMaxDrawnPictureSide (16384) each, and no fewer than the symbol with its quiet
    // zone needs (17 + 4 × version + 2 × quietZone): a smaller picture is refused
    // (PictureTooSmall in layout.h), not cut down.
    std::int32_t width = 200;
    std::int32_t height = 200;
    // 0x00BBGGRR, as the module's colours.
    Colour background = kWhite;
    Colour foreground = kBlack;
    // The light margin around the symbol in modules, 0 to kMaxQuietZone; what is left of the
    // picture beyond it, once the symbol is scaled, is margin too. 2 gives the module's own
    // pictures.
    std::int32_t quietZone = 2;
    // No logo unless set: a picture without one is the same whatever the rest of it says.
    LogoOptions logo = {};
};

// Where a streaming writer puts its bytes, in order. It may throw; the writer then stops and
// lets the exception through.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

}  // namespace pixmond::render

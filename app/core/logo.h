#pragma once
// The program's logo: grey corner brackets around a small QR pattern on white.

#include <cstdint>
#include <vector>

#include "core/bgra_picture.h"

namespace pixmond::app {

inline constexpr int kLogoSide = 512;

// A square picture, row by row from the top, each pixel 0xAARRGGBB (opaque).
struct LogoPicture {
    int side = 0;
    std::vector<std::uint32_t> pixels;
};

// Painted anew each time at kLogoSide; the pattern in the middle is a real symbol made by our
// module.
LogoPicture PaintLogo();
// The logo made smaller (side at most kLogoSide), each pixel the mean of the pixels it covers:
// for icons.
LogoPicture ShrunkLogo(int side);
// The logo as a picture box shows it, kLogoSide pixels a side.
BgraPicture LogoBgra();

}  // namespace pixmond::app

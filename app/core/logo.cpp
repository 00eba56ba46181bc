/*
 * Paints the program's logo into a white square of kLogoSide pixels, with four grey L-shaped
 * brackets at the corners and a real QR symbol of a fixed text centred in dark ink. PaintLogo
 * draws it afresh on every call. ShrunkLogo and LogoBgra each call PaintLogo and then reshape its
 * pixels: the first averages boxes of pixels down to a smaller side, and the second splits each
 * 0xAARRGGBB word into four bytes. Fill is the one drawing step and checks no bounds, so every
 * caller keeps both corners inside the picture.
 */
#include "core/logo.h"

#include <algorithm>
#include <array>

#include "pixmond/qr.h"

namespace pixmond::app {
namespace {

// Fills the rectangle between two corners, both inside it.
void Fill(LogoPicture& picture, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    // Taking min and max lets the corners come in either order, which the brackets need when dx or
    // dy is -1. Both ends are inclusive.
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            picture.pixels[static_cast<std::size_t>(y * picture.side + x)] = colour;
}

}  // namespace

LogoPicture PaintLogo() {
    LogoPicture picture{kLogoSide, std::vector<std::uint32_t>(kLogoSide * kLogoSide, 0xFFFFFFFFu)};

    // Four brackets, each an L of two bars, at the corners of the picture.
    constexpr std::uint32_t grey = 0xFF8C8C8Cu;
    constexpr int margin = 40, length = 130, bar = 28;
    // far is 40 pixels in from the right or bottom edge: 512 - 40 = 472. With dx = -1, a bar runs
    // left from 472 to 472 - 129 = 343, so it stays inside.
    constexpr int far = kLogoSide - margin;
    for (const auto& [x, y, dx, dy] : {std::array{margin, margin, 1, 1}, std::array{far, margin, -1, 1},
                                        std::array{margin, far, 1, -1}, std::array{far, far, -1, -1}}) {
        // The horizontal bar is length pixels along x and bar pixels along y, growing away from
        // the corner in the direction of dx and dy. The next line swaps the two to make the
        // vertical bar.
        Fill(picture, x, y, x + dx * (length - 1), y + dy * (bar - 1), grey);
        Fill(picture, x, y, x + dx * (bar - 1), y + dy * (length - 1), grey);
    }

    const Symbol symbol = Encode("Pixmond", Level::L);
    const int modules = symbol.size();
    // Each module gets a whole number of pixels, so all modules are the same size and the symbol
    // covers at most 280 pixels. A 21-module symbol would get 280 / 21 = 13 pixels a module, 273
    // in all, and origin (512 - 273) / 2 = 119 centres it.
    const int cell = 280 / modules;
    const int origin = (kLogoSide - cell * modules) / 2;
    constexpr std::uint32_t ink = 0xFF303030u;
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (symbol.dark(x, y))
                Fill(picture, origin + x * cell, origin + y * cell, origin + (x + 1) * cell - 1,
                     origin + (y + 1) * cell - 1, ink);
    return picture;
}

LogoPicture ShrunkLogo(int side) {
    const LogoPicture full = PaintLogo();
    LogoPicture small{side, std::vector<std::uint32_t>(static_cast<std::size_t>(side * side))};
    for (int y = 0; y < side; ++y) {
        // Output row y covers source rows [y0, y1), and integer division spreads the 512 rows so
        // spans differ by at most one. For side 100, row 1 covers 512/100 = 5 up to 1024/100 = 10,
        // which is rows 5 to 9. A side of at most kLogoSide keeps every span at least one row
        // wide, so n below is never zero.
        const int y0 = y * kLogoSide / side, y1 = (y + 1) * kLogoSide / side;
        for (int x = 0; x < side; ++x) {
            const int x0 = x * kLogoSide / side, x1 = (x + 1) * kLogoSide / side;
            std::array<std::uint32_t, 3> sum{};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p = full.pixels[static_cast<std::size_t>(sy * kLogoSide + sx)];
                    // Blue, green and red (shifts 0, 8 and 16) are summed separately. Alpha is
                    // skipped because every logo pixel is opaque.
                    for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += (p >> (8 * c)) & 0xFF;
                }
            const std::uint32_t n = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
            std::uint32_t pixel = 0xFF000000u;
            // Adding n / 2 rounds the mean to the nearest value instead of down. Sums of 3 × 255 +
            // 254 = 1019 over n = 4 give (1019 + 2) / 4 = 255. Alpha is set to 0xFF.
            for (int c = 0; c < 3; ++c) pixel |= ((sum[static_cast<std::size_t>(c)] + n / 2) / n) << (8 * c);
            small.pixels[static_cast<std::size_t>(y * side + x)] = pixel;
        }
    }
    return small;
}

BgraPicture LogoBgra() {
    const LogoPicture logo = PaintLogo();
    BgraPicture picture{logo.side, logo.side, {}, true, {}};
    picture.pixels.reserve(logo.pixels.size() * 4);
    for (const std::uint32_t pixel : logo.pixels)
        for (const int shift : {0, 8, 16, 24}) picture.pixels.push_back(static_cast<std::uint8_t>(pixel >> shift));
    return picture;
}

}  // namespace pixmond::app

#include "photo_like.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "pixmond/qr.h"

namespace pixmond::bench {
namespace {

constexpr double kTurn = 12.0 * 3.14159265358979 / 180.0;

// Light falling from the top left, brighter a little off the middle: 110 to about 225.
double Light(double u, double v) {
    const double dx = u - 0.45, dy = v - 0.4;
    return 225.0 - 115.0 * (dx * dx + dy * dy) * 1.6 - 20.0 * (u + v) / 2.0;
}

// Whether the symbol is dark under a picture point; the symbol is turned about (cx, cy),
// `module` pixels a module.
bool DarkAt(const Symbol& symbol, double x, double y, double cx, double cy, double module) {
    const double dx = x - cx, dy = y - cy;
    const double u = (std::cos(kTurn) * dx + std::sin(kTurn) * dy) / module + symbol.size() / 2.0;
    const double v = (-std::sin(kTurn) * dx + std::cos(kTurn) * dy) / module + symbol.size() / 2.0;
    if (u < 0 || v < 0 || u >= symbol.size() || v >= symbol.size()) return false;
    return symbol.dark(static_cast<int>(u), static_cast<int>(v));
}

}  // namespace

std::vector<std::uint8_t> PhotoLike(int width, int height, bool withCode) {
    const Symbol symbol = Encode(kPhotoText, Level::H);
    const double side = std::min(width, height) * 0.26;
    const double module = side / symbol.size();
    const double cx = width / 2.0, cy = height / 2.0;
    // A surface mottled at the scale of a few dozen pixels: random values on a coarse grid,
    // smoothly between.
    constexpr int kCell = 24;
    const int gridWidth = width / kCell + 2, gridHeight = height / kCell + 2;
    std::mt19937 rng(20261211);
    std::normal_distribution<double> mottle(0.0, 12.0);
    std::vector<double> grid(static_cast<std::size_t>(gridWidth) * gridHeight);
    for (double& g : grid) g = mottle(rng);
    std::normal_distribution<double> grain(0.0, 7.0);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int gy = y / kCell;
        const double fy = (y % kCell) / double{kCell};
        for (int x = 0; x < width; ++x) {
            const int gx = x / kCell;
            const double fx = (x % kCell) / double{kCell};
            const auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j) * gridWidth + i]; };
            const double surface = (at(gx, gy) * (1 - fx) + at(gx + 1, gy) * fx) * (1 - fy) +
                                   (at(gx, gy + 1) * (1 - fx) + at(gx + 1, gy + 1) * fx) * fy;
            // Four samples a pixel: the code's edges come out soft, as through a lens.
            int dark = 0;
            if (withCode && std::abs(x - cx) < side && std::abs(y - cy) < side)
                for (const double s : {0.25, 0.75})
                    for (const double t : {0.25, 0.75}) dark += DarkAt(symbol, x + s, y + t, cx, cy, module);
            const double light = Light(double(x) / width, double(y) / height) + surface;
            const double ink = 35.0 + 0.15 * light;
            const double value = light + (ink - light) * dark / 4.0 + grain(rng);
            pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
        }
    }
    return pixels;
}

}  // namespace pixmond::bench

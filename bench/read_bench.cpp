// Reading a code back from a photo-like picture of 2000 × 2000 pixels: uneven light, a grainy
// surface, the code turned and softened as a camera gives it. Beside it the same picture with
// no code, where every look of the reader runs before it gives up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pixmond/qr.h"
#include "pixmond/reading/read_codes.h"

namespace {

constexpr int kSide = 2000;
const std::string kText = "https://example.com/pixmond?id=1234";

// Light falling from the top left, brighter in the middle: 110 to about 225.
double Light(double x, double y) {
    const double dx = x / kSide - 0.45, dy = y / kSide - 0.4;
    return 225.0 - 115.0 * (dx * dx + dy * dy) * 1.6 - 20.0 * (x + y) / (2.0 * kSide);
}

// The code's own module (from 0) under a picture point, or -1 outside the symbol; the symbol
// is turned by 12 degrees about the picture's middle, `module` pixels a module.
bool DarkAt(const pixmond::Symbol& symbol, double x, double y, double module) {
    constexpr double kTurn = 12.0 * 3.14159265358979 / 180.0;
    const double cx = x - kSide / 2.0, cy = y - kSide / 2.0;
    const double u = (std::cos(kTurn) * cx + std::sin(kTurn) * cy) / module + symbol.size() / 2.0;
    const double v = (-std::sin(kTurn) * cx + std::cos(kTurn) * cy) / module + symbol.size() / 2.0;
    if (u < 0 || v < 0 || u >= symbol.size() || v >= symbol.size()) return false;
    return symbol.dark(static_cast<int>(u), static_cast<int>(v));
}

std::vector<std::uint8_t> PhotoLike(bool withCode) {
    const pixmond::Symbol symbol = pixmond::Encode(kText, pixmond::Level::H);
    const double module = 520.0 / symbol.size();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide) * kSide);
    std::mt19937 rng(20261211);
    std::normal_distribution<double> grain(0.0, 9.0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Four samples a pixel: the code's edges come out soft, as through a lens.
            int dark = 0;
            if (withCode)
                for (const double s : {0.25, 0.75})
                    for (const double t : {0.25, 0.75}) dark += DarkAt(symbol, x + s, y + t, module);
            const double light = Light(x, y);
            const double ink = 35.0 + 0.15 * light;
            const double value = light + (ink - light) * dark / 4.0 + grain(rng);
            pixels[static_cast<std::size_t>(y) * kSide + x] = static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
        }
    }
    return pixels;
}

void Read(benchmark::State& state, bool withCode) {
    const std::vector<std::uint8_t> pixels = PhotoLike(withCode);
    const pixmond::reading::GreyPicture picture{pixels, kSide, kSide, kSide};
    std::size_t found = 0;
    for (auto _ : state) {
        const auto codes = pixmond::reading::ReadCodes(picture);
        found = codes.size();
        if (withCode && (found != 1 || codes[0].bytes != kText)) {
            state.SkipWithError("the code was not read back");
            break;
        }
        benchmark::DoNotOptimize(codes.data());
    }
    state.counters["codes"] = static_cast<double>(found);
}

void ReadPhotoWithCode(benchmark::State& state) { Read(state, true); }
void ReadPhotoWithoutCode(benchmark::State& state) { Read(state, false); }

BENCHMARK(ReadPhotoWithCode)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPhotoWithoutCode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

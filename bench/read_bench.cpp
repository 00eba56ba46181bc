// Reading photo-like pictures (photo_like.h) of 1, 4 and 16 megapixels, with a code and
// without one, and a screen of 1920 × 1080 (scenes.h) with one code and without. The pixels are
// made once; only reading is timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "photo_like.h"
#include "scenes.h"
#include "pixmond/reading/read_codes.h"

namespace {

void Read(benchmark::State& state, bool withCode) {
    const int side = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> pixels = pixmond::bench::PhotoLike(side, side, withCode);
    const pixmond::reading::GreyPicture picture{pixels, side, side, static_cast<std::size_t>(side)};
    std::size_t found = 0;
    for (auto _ : state) {
        const auto codes = pixmond::reading::ReadCodes(picture);
        found = codes.size();
        if (withCode && (found != 1 || codes[0].bytes != pixmond::bench::kPhotoText)) {
            state.SkipWithError("the code was not read back");
            break;
        }
        if (!withCode && found != 0) {
            state.SkipWithError("a code was found where there is none");
            break;
        }
        benchmark::DoNotOptimize(codes.data());
    }
    state.counters["codes"] = static_cast<double>(found);
}

void ReadPhotoWithCode(benchmark::State& state) { Read(state, true); }
void ReadPhotoWithoutCode(benchmark::State& state) { Read(state, false); }

// A screen capture of 1920 × 1080 as the window reads it: grey, one code or none. CPU time is
// the figure (one thread unless the reader starts its second).
void ReadScreen(benchmark::State& state, bool withCode) {
    const auto colour = pixmond::bench::MakeScene(pixmond::bench::Scene::Screen, 1920, 1080, withCode);
    const std::vector<std::uint8_t> pixels = pixmond::bench::Grey(colour);
    const pixmond::reading::GreyPicture picture{pixels, 1920, 1080, 1920};
    std::size_t found = 0;
    for (auto _ : state) {
        const auto codes = pixmond::reading::ReadCodes(picture);
        found = codes.size();
        if (found != (withCode ? 1u : 0u) || (withCode && codes[0].bytes != pixmond::bench::kPhotoText)) {
            state.SkipWithError(withCode ? "the code was not read back" : "a code was found where there is none");
            break;
        }
        benchmark::DoNotOptimize(codes.data());
    }
    state.counters["codes"] = static_cast<double>(found);
}

void ReadScreenWithCode(benchmark::State& state) { ReadScreen(state, true); }
void ReadScreenWithoutCode(benchmark::State& state) { ReadScreen(state, false); }

BENCHMARK(ReadScreenWithCode)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadScreenWithoutCode)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPhotoWithCode)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadPhotoWithoutCode)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

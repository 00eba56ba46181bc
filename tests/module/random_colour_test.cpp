#include <gtest/gtest.h>

#include "pixmond/colour.h"

using namespace pixmond;

TEST(RandomColour, KnownAnswersWorkedByHand) {
    // state ← state × 214013 + 2531011 (mod 2^32); a draw is bits 16 to 30 of the new state.
    // Seed 1: states 2745024, 3357800067, 415139642 → draws 41, 18467, 6334 → red 41 (0x29),
    // green 18467 mod 256 = 35 (0x23), blue 6334 mod 256 = 190 (0xBE).
    // Seed 0: states 2531011, 505908858, 3539360597 → draws 38, 7719, 21238 → 0x26, 0x27, 0xF6.
    // Seed 2^32 − 1: states 2316998, 1948984945, 2368614256 → draws 35, 29739, 3374 (36142 less
    // bit 15) → 0x23, 0x2B, 0x2E.
    const struct {
        std::uint32_t seed;
        std::int32_t draws[3];
        Colour colour;  // 0x00BBGGRR
    } cases[] = {
        {1, {41, 18467, 6334}, 0xBE2329},
        {0, {38, 7719, 21238}, 0xF62726},
        {0xFFFFFFFF, {35, 29739, 3374}, 0x2E2B23},
    };
    for (const auto& c : cases) {
        RandomDraws d(c.seed);
        for (const std::int32_t draw : c.draws) EXPECT_EQ(d.Next(), draw) << "seed " << c.seed;
        EXPECT_EQ(ColourFromSeed(c.seed), c.colour) << "seed " << c.seed;
    }
}

TEST(RandomColour, TwoSeedingsInOneMillisecondDiffer) {
    const std::uint32_t a = NextColourSeed(5000);
    const std::uint32_t b = NextColourSeed(5000);
    EXPECT_NE(a, b);
    // The counter grows by (seed mod 256) + 100 after each seeding.
    EXPECT_EQ(b - a, a % 256 + 100);
    EXPECT_NE(ColourFromSeed(a), ColourFromSeed(b));
}

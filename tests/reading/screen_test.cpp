// The reader's quick look for a code's marks, which lets it stop after its first look: it must
// never turn away a picture in which any look reads a code, and the reader with it finds what
// the same plan finds without it. Pictures with no code it turns away, or it saves nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "finder_screen.h"
#include "bench/photo_like.h"
#include "pictures.h"
#include "pixmond/reading/read_codes.h"

using namespace readingtest;
using namespace pixmond::reading;

namespace {

// The plans as the reader's header gives them, typed here: below a million pixels, and from it.
constexpr std::array<Look, 5> kSmallPlan = {Look::Plain, Look::Inverted, Look::Halved, Look::Binarized, Look::Doubled};
constexpr std::array<Look, 5> kLargePlan = {Look::Halved, Look::Plain, Look::Inverted, Look::Binarized, Look::Doubled};

struct Grey {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    GreyPicture View() const { return {pixels, width, height, static_cast<std::size_t>(width)}; }
    detail::CodeMarks Marks() const { return detail::MarksOfCodes(pixels, width, height); }
};

Grey FromImage(const QImage& grey) {
    Grey g{std::vector<std::uint8_t>(static_cast<std::size_t>(grey.width()) * grey.height()), grey.width(), grey.height()};
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), g.pixels.begin() + static_cast<std::ptrdiff_t>(y) * grey.width());
    return g;
}

struct Named {
    std::string name;
    Grey picture;
};

// The hard pictures, the pictures each look is there for, and the benchmark's photos.
std::vector<Named> PicturesWithCodes() {
    std::vector<Named> all;
    for (HardPicture& h : HardPictures(2)) all.push_back({h.kind, FromImage(h.picture)});
    const pixmond::ByteMatrix symbol = SymbolOf("https://example.com/pixmond?id=1234", 'H');
    all.push_back({"inverted", FromImage(Inverted(Draw(symbol, 4)))});
    all.push_back({"noisy", FromImage(Noisy(Draw(symbol, 4), 120, 3))});
    all.push_back({"blurred", FromImage(Blurred(Draw(symbol, 6), 5))});
    all.push_back({"small turned", FromImage(Turned(Scaled(Draw(symbol, 8), 2.0 / 8), 35))});
    all.push_back({"modules of one pixel", FromImage(Draw(SymbolOf("one pixel", 'L'), 1))});
    for (const int side : {1000, 2000})
        all.push_back({"photo " + std::to_string(side), {pixmond::bench::PhotoLike(side, side, true), side, side}});
    return all;
}

TEST(FinderScreen, NeverTurnsAwayACodeAnyLookReads) {
    constexpr std::array<Look, 5> every = {Look::Plain, Look::Inverted, Look::Halved, Look::Binarized, Look::Doubled};
    constexpr std::array<Look, 1> plain = {Look::Plain};
    int pastPlain = 0;  // pictures whose code only a later look reads: where the screen decides
    for (const Named& n : PicturesWithCodes()) {
        SCOPED_TRACE(n.name);
        const GreyPicture view = n.picture.View();
        const detail::CodeMarks marks = n.picture.Marks();
        // Each look alone: a code it reads has its marks seen, of the kind that look reads.
        for (const Look& look : every) {
            if (ReadCodesWith(view, std::span<const Look>(&look, 1)).empty()) continue;
            EXPECT_TRUE(look == Look::Inverted ? marks.lightOnDark : marks.darkOnLight) << static_cast<int>(look);
        }
    const bool large = std::int64_t{n.picture.width} * n.picture.height >= 1000 * 1000;
        const std::vector<FoundCode> planned = ReadCodesWith(view, large ? std::span<const Look>(kLargePlan) : kSmallPlan);
        const std::vector<FoundCode> read = ReadCodes(view);
        ASSERT_EQ(read.size(), planned.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].bytes, planned[i].bytes);
            EXPECT_EQ(read[i].corners, planned[i].corners);
        }
        pastPlain += !planned.empty() && ReadCodesWith(view, plain).empty();
    }
    // Enough of them that the check above means something.
    EXPECT_GE(pastPlain, 30);
}

// A smooth ramp of light, as a sky or a slide's background.
Grey Gradient(int width, int height) {
    Grey g{std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height), width, height};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            g.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(40 + 180 * (x + y) / (width + height));
    return g;
}

TEST(FinderScreen, TurnsAwayPicturesWithoutCodes) {
    QImage blank(640, 480, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    const Named cases[] = {
        {"blank", FromImage(blank)},
        {"noise", FromImage(Noisy(blank, 120, 11))},
        {"blurred noise", FromImage(Blurred(Noisy(blank, 120, 11), 4))},
        {"gradient", Gradient(1920, 1080)},
        {"photo", {pixmond::bench::PhotoLike(1000, 1000, false), 1000, 1000}},
    };
    for (const Named& c : cases) {
        const detail::CodeMarks marks = c.picture.Marks();
        EXPECT_FALSE(marks.darkOnLight) << c.name;
        EXPECT_FALSE(marks.lightOnDark) << c.name;
        EXPECT_TRUE(ReadCodes(c.picture.View()).empty()) << c.name;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's JPEG writer is a plugin, found through the application.
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The reader's plan for a picture's size, seen from outside: the first look that finds a code
// ends the search, so a picture holding one code that only the plain look reads and another that
// only the halved copy reads shows which look came first. Sizes on both sides of each rule.
#include <gtest/gtest.h>

#include <QPainter>

#include <array>

#include "pictures.h"

using namespace readingtest;
using namespace pixmond::reading;

namespace {

// `pieces` drawn at their places on a white canvas of the given size.
QImage OnCanvas(int width, int height, const std::vector<std::pair<QPoint, QImage>>& pieces) {
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    for (const auto& [at, piece] : pieces) painter.drawImage(at, piece);
    painter.end();
    return canvas.convertToFormat(QImage::Format_Grayscale8);
}

std::vector<std::string> BytesFound(const QImage& picture) {
    std::vector<std::string> bytes;
    for (const FoundCode& code : ReadCodes(View(picture))) bytes.push_back(code.bytes);
    return bytes;
}

}  // namespace

TEST(ReadingPlan, FromAMillionPixelsOnTheHalvedCopyGoesFirst) {
    // Modules of four pixels under heavy noise: plain misses them, the halved copy averages it
    // out. Modules of two pixels at an odd place: plain reads them, halving blurs them away.
    const QImage sharp = Draw(SymbolOf("plain reads this", 'M'), 2);
    const QImage noisy = Noisy(Draw(SymbolOf("https://example.com/pixmond?id=1234", 'H'), 4), 120, 3);
    const std::vector<std::pair<QPoint, QImage>> pieces = {{{2, 2}, noisy}, {{601, 601}, sharp}};
    // Each look alone, on the smaller canvas, so that the two sizes below differ in the plan only.
    const QImage small = OnCanvas(999, 1001, pieces);
    const std::array<Look, 1> plain = {Look::Plain};
    const std::array<Look, 1> halved = {Look::Halved};
    ASSERT_EQ(ReadCodesWith(View(small), plain).size(), 1u);
    ASSERT_EQ(ReadCodesWith(View(small), plain)[0].bytes, "plain reads this");
    ASSERT_EQ(ReadCodesWith(View(small), halved).size(), 1u);
    ASSERT_EQ(ReadCodesWith(View(small), halved)[0].bytes, "https://example.com/pixmond?id=1234");

    const struct {
        int width, height;
        std::string found;
    } cases[] = {
        {999, 1001, "plain reads this"},  // 999,999 pixels: plain first
        {1000, 1000, "https://example.com/pixmond?id=1234"},
        {1001, 1000, "https://example.com/pixmond?id=1234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BytesFound(OnCanvas(c.width, c.height, pieces)), std::vector<std::string>{c.found})
            << c.width << " x " << c.height;
}

TEST(ReadingPlan, NoDoubledCopyBeyond2048By2048Pixels) {
    // Modules of two pixels, turned: only the doubled copy reads them.
    const QImage turned = Turned(Scaled(Draw(SymbolOf("https://example.com/pixmond?id=1234", 'H'), 8), 2.0 / 8), 35);
    const std::vector<std::pair<QPoint, QImage>> pieces = {{{100, 100}, turned}};
    const struct {
        int width, height;
        std::size_t found;
    } cases[] = {
        {2048, 2048, 1},
        {4096, 1024, 1},  // the same number of pixels
        {2049, 2048, 0},
        {2048, 2049, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadCodes(View(OnCanvas(c.width, c.height, pieces))).size(), c.found) << c.width << " x " << c.height;
}

TEST(ReadingPlan, TheHalvedCopyReadsANoisyCodeAnywhereOnALargeCanvas) {
    // Modules of four pixels under heavy noise, which only the halved copy reads: near the
    // top-left corner, the light around the code takes up little of any square zbar measures its
    // threshold in; further in, it takes up most of it and pulls the threshold above the noisy
    // light modules.
    const QImage noisy = Noisy(Draw(SymbolOf("https://example.com/pixmond?id=1234", 'H'), 4), 120, 3);
    const std::array<Look, 1> halved = {Look::Halved};
    for (const QPoint at : {QPoint(2, 2), QPoint(601, 601), QPoint(1203, 1490), QPoint(1800, 40)}) {
        const QImage canvas = OnCanvas(2000, 2000, {{at, noisy}});
        const std::vector<FoundCode> found = ReadCodesWith(View(canvas), halved);
        ASSERT_EQ(found.size(), 1u) << at.x() << ", " << at.y();
        EXPECT_EQ(found[0].bytes, "https://example.com/pixmond?id=1234");
        // The corners in the canvas's pixels, inside the code's picture.
        for (const Point& corner : found[0].corners) {
            EXPECT_GE(corner.x, at.x()) << at.x() << ", " << at.y();
            EXPECT_LE(corner.x, at.x() + noisy.width());
            EXPECT_GE(corner.y, at.y());
            EXPECT_LE(corner.y, at.y() + noisy.height());
        }
    }
}

TEST(ReadingPlan, TheFirstLookInThePlanThatFindsACodeWinsHoweverTheWorkIsShared) {
    // A light-on-dark code, which only the inverted copy reads, and one of modules of two
    // pixels, turned, which only the doubled copy reads; the doubled copy, the dearest, is
    // handed out first, and may end first or last.
    const QImage inverted = Inverted(Draw(SymbolOf("inverted reads this", 'M'), 4));
    const QImage small = Turned(Scaled(Draw(SymbolOf("https://example.com/pixmond?id=1234", 'H'), 8), 2.0 / 8), 35);
    const QImage canvas = OnCanvas(900, 600, {{{20, 20}, inverted}, {{500, 300}, small}});
    const struct {
        std::vector<Look> looks;
        bool everyLook;
        std::vector<std::string> found;
    } cases[] = {
        {{Look::Plain, Look::Inverted, Look::Doubled}, false, {"inverted reads this"}},
        {{Look::Plain, Look::Doubled, Look::Inverted}, false, {"https://example.com/pixmond?id=1234"}},
        {{Look::Plain, Look::Inverted, Look::Binarized, Look::Doubled}, true,
         {"inverted reads this", "https://example.com/pixmond?id=1234"}},
        {{Look::Plain, Look::Binarized}, false, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> bytes;
        for (const FoundCode& code : ReadCodesWith(View(canvas), c.looks, c.everyLook)) bytes.push_back(code.bytes);
        EXPECT_EQ(bytes, c.found) << c.looks.size() << " looks, every look: " << c.everyLook;
    }
}

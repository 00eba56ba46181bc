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

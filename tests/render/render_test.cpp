// The picture library: the module's own BMP bytes on many seeded requests, pictures made before
// the library existed byte for byte, the scaling rule's numbers, the quiet zone, refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "pixmond/gb18030.h"
#include "pixmond/render/render.h"
#include "support/bmp.h"
#include "support/zbar_reader.h"

using namespace pixmond;
using namespace pixmond::render;

namespace {

std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(PIXMOND_RENDER_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(RenderBmp, TheModulesOwnPictureOnSeededRequests) {
    std::mt19937 rng(4242);
    const std::string texts[] = {"1", "你好，Pixmond", "HELLO WORLD 123", std::string(300, 'x'), std::string(1200, '7')};
    const char* const levels = "LMQH";
    int compared = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string& text = texts[static_cast<std::size_t>(i) % std::size(texts)];
        const int level = static_cast<int>(rng() % 4);
        // Small and cropped, odd, wide and tall, up to a few hundred pixels.
        const auto side = [&] { return static_cast<std::int32_t>(rng() % 3 == 0 ? 1 + rng() % 60 : 1 + rng() % 420); };
        const PictureOptions o{side(), side(), static_cast<Colour>(rng() & 0xFFFFFF), static_cast<Colour>(rng() & 0xFFFFFF), 2};
        const Symbol symbol = Encode(text, static_cast<Level>(level));
        const auto expected =
            CreateQrCode(FromUtf8(text), std::string(1, levels[level]), o.width, o.height, o.background, o.foreground);
        const auto bmp = Bmp(symbol, o);
        ASSERT_EQ(bmp, expected) << text << " " << o.width << "x" << o.height;
        std::vector<std::uint8_t> streamed;
        WriteBmp(symbol, o, [&](std::span<const std::uint8_t> b) { streamed.insert(streamed.end(), b.begin(), b.end()); });
        ASSERT_EQ(streamed, expected);
        ++compared;
    }
    EXPECT_EQ(compared, 300);
}

// Pictures written by the command line before its writers became this library.
TEST(RenderFixtures, SameBytesAsBefore) {
    const std::string chinese = [] {
        std::string s;
        for (int i = 0; i < 30; ++i) s += "一二三四五六七八九十";
        return s;
    }();
    const struct {
        const char* file;
        std::string text;
        Level level;
        PictureOptions options;
    } cases[] = {
        {"hello-200.png", "你好，Pixmond", Level::H, {200, 200, kWhite, kBlack, 2}},
        {"hello-200.svg", "你好，Pixmond", Level::H, {200, 200, kWhite, kBlack, 2}},
        {"wide-q.png", "HELLO WORLD 123", Level::Q, {300, 200, 0xFFF8E7, 0x1E3A8A, 2}},
        {"wide-q.svg", "HELLO WORLD 123", Level::Q, {300, 200, 0xFFF8E7, 0x1E3A8A, 2}},
        {"tall-odd-l.png", "1234567890", Level::L, {101, 333, kWhite, 0xFF0000, 2}},
        {"cropped-20.png", "tiny", Level::H, {20, 20, kWhite, kBlack, 2}},
        {"cropped-20.svg", "tiny", Level::H, {20, 20, kWhite, kBlack, 2}},
        {"long-m.png", chinese, Level::M, {333, 333, kWhite, kBlack, 2}},
    };
    for (const auto& c : cases) {
        const Symbol symbol = Encode(c.text, c.level);
        const std::string file = c.file;
        const auto made = file.ends_with(".png") ? Png(symbol, c.options) : Bytes(Svg(symbol, c.options));
        EXPECT_EQ(made, Fixture(file)) << file;
    }
    const Symbol hello = Encode("你好，Pixmond");
    EXPECT_EQ(Bytes(TerminalText(hello, TextStyle::HalfBlocks, false)), Fixture("hello.utf8.txt"));
    EXPECT_EQ(Bytes(TerminalText(hello, TextStyle::Ascii, false)), Fixture("hello.ascii.txt"));
}

TEST(RenderLayout, ScaleAndPlaceForEachQuietZone) {
    const Symbol v1 = Encode("HELLO", Level::L);  // 21 modules
    ASSERT_EQ(v1.size(), 21);
    const struct {
        PictureOptions o;
        std::int32_t scale, left, top;
    } cases[] = {
        {{200, 200, kWhite, kBlack, 2}, 8, 16, 16},    // 25 modules in 200: 8 each, 32 spare
        {{200, 200, kWhite, kBlack, 4}, 6, 37, 37},    // 29 in 200: 6 each, 74 spare
        {{200, 200, kWhite, kBlack, 0}, 9, 5, 5},      // 21 in 200: 9 each, 11 spare, the odd one right
        {{300, 100, kWhite, kBlack, 2}, 4, 108, 8},    // the shorter side sets the scale
        {{10, 10, kWhite, kBlack, 2}, 1, 2, 2},        // below the symbol: scale 1, cut at 10
    };
    for (const auto& c : cases) {
        const Layout l(v1.size(), c.o);
        EXPECT_EQ(l.pixelsPerModule(), c.scale) << c.o.width << "x" << c.o.height << " q" << c.o.quietZone;
        EXPECT_EQ(l.left(), c.left);
        EXPECT_EQ(l.top(), c.top);
        EXPECT_EQ(l.SymbolRow(c.top - 1), -1);
        EXPECT_EQ(l.SymbolRow(c.top), 0);
        if (c.top + 21 * c.scale < c.o.height) {
            EXPECT_EQ(l.SymbolRow(c.top + 21 * c.scale), -1);
        }
        // The finder pattern's dark corner lands where the numbers say.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(c.o.width));
        l.FillRow(v1, c.top, row.data());
        EXPECT_EQ(row[static_cast<std::size_t>(c.left - 1)], 0);
        EXPECT_EQ(row[static_cast<std::size_t>(c.left)], 1);
    }
    // Wider margins still read.
    for (std::int32_t quiet : {0, 4, 10})
        EXPECT_EQ(testsupport::DecodeBmp(Bmp(v1, {300, 300, kWhite, kBlack, quiet})), "HELLO") << quiet;
}

TEST(RenderRefusals, OptionsOutOfRangeAndFailingSinks) {
    const Symbol s = Encode("x");
    for (const PictureOptions& o : {PictureOptions{0, 10}, PictureOptions{10, -1}, PictureOptions{16385, 10},
                                    PictureOptions{10, 10, kWhite, kBlack, -1}, PictureOptions{10, 10, kWhite, kBlack, 65}}) {
        EXPECT_THROW(Bmp(s, o), std::invalid_argument);
        EXPECT_THROW(Png(s, o), std::invalid_argument);
        EXPECT_THROW(Svg(s, o), std::invalid_argument);
    }
    // A sink that fails part way: its own exception comes out, from inside libpng too.
    const PictureOptions o{400, 400};
    for (int failAt : {1, 3}) {
        int calls = 0;
        const ByteSink sink = [&](std::span<const std::uint8_t>) {
            if (++calls == failAt) throw std::runtime_error("disk full");
        };
        EXPECT_THROW(WritePng(s, o, sink), std::runtime_error);
        calls = 0;
        EXPECT_THROW(WriteBmp(s, o, sink), std::runtime_error);
    }
}

TEST(RenderTerminal, ColourOnlyWhenTheEnvironmentAllows) {
    const struct {
        const char* noColor;
        const char* term;
        bool colour;
    } cases[] = {
        {nullptr, nullptr, true}, {nullptr, "xterm-256color", true}, {"", "xterm", true},
        {"1", "xterm", false},    {"0", nullptr, false},              {nullptr, "dumb", false},
        {"", "dumb", false},      {nullptr, "dumber", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalWantsColour(c.noColor, c.term), c.colour)
            << (c.noColor ? c.noColor : "(unset)") << " " << (c.term ? c.term : "(unset)");
}

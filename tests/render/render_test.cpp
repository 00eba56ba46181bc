// The picture library: the module's own BMP bytes on many seeded requests and the same pixels in
// PNG (read back by libpng), pictures made before the library existed (byte for byte, PNG by
// pixels), the scaling rule's numbers, the quiet zone, refusals, and a reused PNG writer's
// compressor after failures and when a sink draws a picture of its own.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "pixmond/gb18030.h"
#include "pixmond/render/png_file.h"
#include "pixmond/render/render.h"
#include "pixmond/render/scanline_deflate.h"
#include "support/bmp.h"
#include "support/png.h"
#include "support/zbar_reader.h"

using namespace pixmond;
using namespace pixmond::render;
using testsupport::ReadBmp;
using testsupport::ReadPng;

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
        // Small, odd, wide and tall, up to a few hundred pixels. Sides below the symbol and its
        // quiet zone, which the module's own entry crops, are refused here (RenderRefusals).
        const auto side = [&] { return static_cast<std::int32_t>(rng() % 3 == 0 ? 1 + rng() % 60 : 1 + rng() % 420); };
        const Symbol symbol = Encode(text, static_cast<Level>(level));
        const auto fitting = [&] { return std::max(side(), symbol.size() + 4); };
        const PictureOptions o{fitting(), fitting(), static_cast<Colour>(rng() & 0xFFFFFF), static_cast<Colour>(rng() & 0xFFFFFF), 2};
        const auto expected =
            CreateQrCode(FromUtf8(text), std::string(1, levels[level]), o.width, o.height, o.background, o.foreground);
        const auto bmp = Bmp(symbol, o);
        ASSERT_EQ(bmp, expected) << text << " " << o.width << "x" << o.height;
        std::vector<std::uint8_t> streamed;
        WriteBmp(symbol, o, [&](std::span<const std::uint8_t> b) { streamed.insert(streamed.end(), b.begin(), b.end()); });
        ASSERT_EQ(streamed, expected);
        // The PNG of the same request, read back by libpng: the BMP's pixels.
        const auto png = ReadPng(Png(symbol, o));
        ASSERT_TRUE(png) << text << " " << o.width << "x" << o.height;
        ASSERT_EQ(png->pixels, ReadBmp(bmp)->pixels) << text << " " << o.width << "x" << o.height;
        ++compared;
    }
    EXPECT_EQ(compared, 300);
}

// Pictures written by the command line before its writers became this library: SVG and text
// byte for byte; PNG pixel for pixel, its compression having changed since.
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
        {"long-m.png", chinese, Level::M, {333, 333, kWhite, kBlack, 2}},
    };
    for (const auto& c : cases) {
        const Symbol symbol = Encode(c.text, c.level);
        const std::string file = c.file;
        if (!file.ends_with(".png")) {
            EXPECT_EQ(Bytes(Svg(symbol, c.options)), Fixture(file)) << file;
            continue;
        }
        const auto made = ReadPng(Png(symbol, c.options));
        const auto before = ReadPng(Fixture(file));
        ASSERT_TRUE(made && before) << file;
        EXPECT_EQ(made->width, before->width) << file;
        EXPECT_EQ(made->height, before->height) << file;
        EXPECT_EQ(made->pixels, before->pixels) << file;
    }
    const Symbol hello = Encode("你好，Pixmond");
    EXPECT_EQ(Bytes(TerminalText(hello, TextStyle::HalfBlocks, false)), Fixture("hello.utf8.txt"));
    EXPECT_EQ(Bytes(TerminalText(hello, TextStyle::Ascii, false)), Fixture("hello.ascii.txt"));
}

// Each format's facts as the registries give them, and its writer: the fixtures above, by format.
TEST(RenderFormats, NamesExtensionsMediaTypesAndWriters) {
    const struct {
        PictureFormat format;
        const char* name;
        const char* extension;
        const char* mediaType;
        const char* fixture;  // of "你好，Pixmond" at 200 × 200, or null
    } cases[] = {
        {PictureFormat::Png, "png", "png", "image/png", nullptr},
        {PictureFormat::Svg, "svg", "svg", "image/svg+xml", "hello-200.svg"},
        {PictureFormat::Bmp, "bmp", "bmp", "image/bmp", nullptr},
        {PictureFormat::HalfBlocks, "utf8", "txt", "text/plain; charset=utf-8", "hello.utf8.txt"},
        {PictureFormat::Ascii, "ascii", "txt", "text/plain; charset=utf-8", "hello.ascii.txt"},
    };
    const Symbol hello = Encode("你好，Pixmond");
    const PictureOptions options{200, 200, kWhite, kBlack, 2};
    for (const auto& c : cases) {
        const PictureFormatInfo& info = FormatInfo(c.format);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.extension, c.extension);
        EXPECT_EQ(info.mediaType, c.mediaType);
        EXPECT_EQ(FormatNamed(c.name), c.format);
        if (c.fixture) {
            EXPECT_EQ(PictureFile(c.format, hello, options), Fixture(c.fixture)) << c.name;
        }
    }
    EXPECT_EQ(PictureFile(PictureFormat::Bmp, hello, options), CreateQrCode(FromUtf8("你好，Pixmond"), "H", 200, 200, kWhite, kBlack));
    EXPECT_EQ(FormatNamed("SvG"), PictureFormat::Svg);
    EXPECT_EQ(FormatNamed("jpeg"), std::nullopt);
    EXPECT_EQ(FormatNamed("png "), std::nullopt);
    EXPECT_EQ(FormatOfExtension("TXT"), PictureFormat::HalfBlocks);
    EXPECT_EQ(FormatOfExtension("Bmp"), PictureFormat::Bmp);
    EXPECT_EQ(FormatOfExtension(""), std::nullopt);
    EXPECT_EQ(FormatOfExtension("utf8"), std::nullopt);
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
        {{25, 26, kWhite, kBlack, 2}, 1, 2, 2},        // just the symbol and its margin: scale 1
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
        for (const auto& make : {+[](const Symbol& x, const PictureOptions& p) { Bmp(x, p); },
                                 +[](const Symbol& x, const PictureOptions& p) { Png(x, p); },
                                 +[](const Symbol& x, const PictureOptions& p) { Svg(x, p); }}) {
            try {
                make(s, o);
                ADD_FAILURE() << o.width << "x" << o.height << " quiet zone " << o.quietZone << " was drawn";
            } catch (const ModuleFailure& e) {
                // The module's failure type, as from the encoder, with the render library's kind.
                EXPECT_EQ(e.kind(), FailureKind::BadPicture);
                EXPECT_EQ(e.source(), "pixmond::render");
                EXPECT_EQ(e.method(), "CheckPicture");
                EXPECT_EQ(ExplainFailure(e.record()), "图片的尺寸或空白超出了允许的范围。");
            }
        }
    }
    // A picture smaller than the symbol with its quiet zone (17 + 4 × version + 2 × 2 a side)
    // would be cut and unreadable: refused, naming the smallest that holds it.
    const Symbol v1 = Encode("tiny");  // version 1 at H
    const Symbol v40 = Encode(std::string(2900, 'x'), Level::L);
    ASSERT_EQ(v1.version(), 1);
    ASSERT_EQ(v40.version(), 40);
    const struct {
        const Symbol& symbol;
        PictureOptions o;
        std::int32_t minimum;
    } small[] = {
        {v1, {20, 20}, 25}, {v1, {1, 1}, 25}, {v1, {24, 400}, 25}, {v1, {400, 24}, 25},
        {v1, {25, 25, kWhite, kBlack, 4}, 29}, {v1, {20, 20, kWhite, kBlack, 0}, 21}, {v40, {180, 180}, 181},
    };
    for (const auto& c : small) {
        for (const auto& make : {+[](const Symbol& x, const PictureOptions& o) { Bmp(x, o); },
                                 +[](const Symbol& x, const PictureOptions& o) { Png(x, o); },
                                 +[](const Symbol& x, const PictureOptions& o) { Svg(x, o); }}) {
            try {
                make(c.symbol, c.o);
                ADD_FAILURE() << c.o.width << "x" << c.o.height << " was drawn";
            } catch (const PictureTooSmall& e) {
                EXPECT_EQ(e.minimumSide(), c.minimum) << c.o.width << "x" << c.o.height;
            }
        }
    }
    try {
        Png(v1, {20, 20});
        ADD_FAILURE() << "20 x 20 was drawn";
    } catch (const ModuleFailure& e) {
        EXPECT_EQ(e.kind(), FailureKind::PictureTooSmall);
        EXPECT_EQ(e.message(), "a picture of 20 × 20 pixels is too small for this code: at least 25 × 25 pixels");
        EXPECT_EQ(e.record().detail.minimumSide, 25);
        EXPECT_EQ(ExplainFailure(e.record()), "图片太小，放不下这个二维码和它四周的空白：至少要 25 × 25 像素。");
    }
    // The smallest sizes themselves are drawn: one pixel a module, as the module's own picture.
    EXPECT_EQ(Bmp(v1, {25, 25}), CreateQrCode("tiny", "H", 25, 25, kWhite, kBlack));
    EXPECT_EQ(Bmp(v40, {181, 181}).size(), 54u + 181u * ((3u * 181u + 3u) / 4u * 4u));

    // A sink that fails part way: its own exception comes out. The PNG must reach the sink in
    // several pieces for the first failure to fall inside it: a version-40 symbol over 2000
    // pixels does.
    const Symbol large = Encode(std::string(7000, '7'), Level::L);
    const PictureOptions o{2000, 2000};
    int pieces = 0;
    WritePng(large, o, [&](std::span<const std::uint8_t>) { ++pieces; });
    ASSERT_GE(pieces, 2);
    for (int failAt : {1, 2}) {
        int calls = 0;
        const ByteSink sink = [&](std::span<const std::uint8_t>) {
            if (++calls == failAt) throw std::runtime_error("disk full");
        };
        EXPECT_THROW(WritePng(large, o, sink), std::runtime_error);
        calls = 0;
        EXPECT_THROW(WriteBmp(s, o, sink), std::runtime_error);
    }
}

// A writer keeps its compressor from one picture to the next. A picture cut short by its sink,
// or one drawn by a sink while another is being written, must leave no trace in the next.
TEST(RenderPng, EachPictureWholeWhateverCameBefore) {
    const Symbol large = Encode(std::string(7000, '7'), Level::L);
    const Symbol small = Encode("你好，Pixmond");
    const PictureOptions big{2000, 2000}, normal{200, 200};
    const auto largePixels = ReadBmp(Bmp(large, big))->pixels;
    const auto smallPixels = ReadBmp(Bmp(small, normal))->pixels;
    const auto pixels = [](const std::vector<std::uint8_t>& png) {
        const auto p = ReadPng(png);
        return p ? p->pixels : std::vector<testsupport::Rgb>{};
    };

    // Several IDAT chunks, each with its CRC (libpng checks them).
    const auto whole = Png(large, big);
    int idat = 0;
    for (std::size_t at = 8; at + 8 <= whole.size();) {
        const std::size_t length = std::size_t{whole[at]} << 24 | std::size_t{whole[at + 1]} << 16 |
                                   std::size_t{whole[at + 2]} << 8 | whole[at + 3];
        idat += std::string(whole.begin() + static_cast<std::ptrdiff_t>(at + 4), whole.begin() + static_cast<std::ptrdiff_t>(at + 8)) == "IDAT";
        at += 12 + length;
    }
    EXPECT_GE(idat, 2);
    EXPECT_EQ(pixels(whole), largePixels);

    // Through one writer: cut short, then the next pictures, large and small.
    PngWriter writer;
    const auto through = [&writer](const Symbol& symbol, const PictureOptions& options) {
        std::vector<std::uint8_t> out;
        writer.Write(symbol, options, [&](std::span<const std::uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); });
        return out;
    };
    int calls = 0;
    EXPECT_THROW(writer.Write(large, big, [&](std::span<const std::uint8_t>) {
                     if (++calls == 1) throw std::runtime_error("disk full");  // mid-stream
                 }),
                 std::runtime_error);
    EXPECT_EQ(pixels(through(small, normal)), smallPixels);
    EXPECT_EQ(through(large, big), whole);

    // A sink that draws another picture while its own is being written.
    std::vector<std::uint8_t> outer, inner;
    writer.Write(large, big, [&](std::span<const std::uint8_t> bytes) {
        if (inner.empty()) inner = Png(small, normal);
        outer.insert(outer.end(), bytes.begin(), bytes.end());
    });
    EXPECT_EQ(outer, whole);
    EXPECT_EQ(pixels(inner), smallPixels);
}

// The batch page's PNG, compressed without zlib, in the same file format: libpng reads it (the
// chunks' CRCs checked) to the pixels of the zlib writer's file of the same options, through one
// pair of buffers reused from picture to picture. Our CRC-32 is zlib's, whole and continued.
TEST(RenderPng, WithoutZlibTheSamePixelsInTheSameFormat) {
    const Symbol v40 = Encode(std::string(1200, '7'), Level::L);
    const Symbol hello = Encode("你好，Pixmond");
    const struct {
        const Symbol& symbol;
        PictureOptions options;
    } cases[] = {
        {hello, {200, 200}}, {v40, {1000, 1000, 0xFFF8E7, 0x1E3A8A, 2}}, {hello, {101, 333, kWhite, 0xFF0000, 4}},
        {hello, {33, 33, kWhite, kBlack, 0}}, {hello, {200, 200}},
    };
    std::vector<std::uint8_t> rows, file;
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.options.width) + "x" + std::to_string(c.options.height);
        PngWithoutZlib(c.symbol, c.options, rows, file);
        const auto made = ReadPng(file);
        const auto zlibs = ReadPng(Png(c.symbol, c.options));
        ASSERT_TRUE(made && zlibs) << name;
        EXPECT_EQ(made->width, zlibs->width) << name;
        EXPECT_EQ(made->height, zlibs->height) << name;
        EXPECT_EQ(made->pixels, zlibs->pixels) << name;
    }

    std::mt19937 rng(27);
    for (const std::size_t size : {0, 1, 3, 4096, 100000}) {
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        const std::span<const std::uint8_t> all(bytes), head = all.first(size / 3), tail = all.subspan(size / 3);
        const auto zlib = crc32(0, bytes.data(), static_cast<uInt>(size));
        EXPECT_EQ(Crc32(all), zlib) << size;
        EXPECT_EQ(Crc32(tail, Crc32(head)), zlib) << size;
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

// A line's width on a terminal, counted from the text itself: a character a column.
TEST(RenderTerminal, ColumnsAreTheWidthOfEachLine) {
    for (const std::size_t digits : {1, 300, 2000, 5000}) {
        const Symbol symbol = Encode(std::string(digits, '1'), Level::L);
        for (const TextStyle style : {TextStyle::HalfBlocks, TextStyle::Ascii}) {
            const std::string text = TerminalText(symbol, style, false);
            const std::string line = text.substr(0, text.find('\n'));
            const auto characters = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
            EXPECT_EQ(characters, TerminalColumns(symbol.size(), style)) << symbol.version();
        }
    }
    EXPECT_EQ(TerminalColumns(21, TextStyle::HalfBlocks), 29);
    EXPECT_EQ(TerminalColumns(21, TextStyle::Ascii), 58);
}

// Our own encoder's zlib streams, read back by zlib's inflate: pictures' scan lines of many
// sizes (repeated rows, runs, rows a byte wide, rows past the 32 KiB window), bytes of every
// value, and runs longer than the longest match.
TEST(ScanlineDeflate, ZlibInflatesItsStreamsToTheirRows) {
    std::mt19937 rng(777);
    const Symbol v40 = Encode(std::string(1200, '7'), Level::L);
    const Symbol small = Encode("你好，Pixmond");
    struct Case {
        std::string name;
        std::vector<std::uint8_t> rows;
        std::size_t rowBytes;
    };
    std::vector<Case> cases;
    const auto scanlines = [](const Symbol& s, PictureOptions o) {
        const Layout layout(s.size(), o);
        const std::size_t rowBytes = 1 + (static_cast<std::size_t>(o.width) + 7) / 8;
        std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(o.height));
        std::vector<std::uint8_t> cells(static_cast<std::size_t>(o.width));
        for (std::int32_t y = 0; y < o.height; ++y) {
            layout.FillRow(s, y, cells.data());
            for (std::size_t x = 0; x < cells.size(); ++x)
                rows[rowBytes * static_cast<std::size_t>(y) + 1 + x / 8] |= static_cast<std::uint8_t>(cells[x] << (7 - x % 8));
        }
        return Case{std::to_string(o.width) + "x" + std::to_string(o.height), rows, rowBytes};
    };
    for (const PictureOptions& o : {PictureOptions{200, 200}, PictureOptions{33, 33}, PictureOptions{33, 300},
                                    PictureOptions{181, 181}, PictureOptions{333, 101}, PictureOptions{1000, 1000}})
        cases.push_back(scanlines(o.width == 181 || o.width == 1000 ? v40 : small, o));
    cases.push_back(scanlines(small, {16384, 40}));  // rows of 2,049 bytes
    std::vector<std::uint8_t> noise(70000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    cases.push_back({"noise", noise, 7});
    cases.push_back({"zeros", std::vector<std::uint8_t>(100000, 0), 3});
    cases.push_back({"one byte", {0x9C}, 1});
    // Rows that repeat a row further back than the window: no match may reach it.
    std::vector<std::uint8_t> wide(40000 * 2);
    for (std::size_t i = 0; i < 40000; ++i) wide[i] = wide[i + 40000] = static_cast<std::uint8_t>(rng());
    cases.push_back({"rows of 40,000 bytes", wide, 40000});
    for (const Case& c : cases) {
        std::vector<std::uint8_t> stream;
        DeflateScanlines(c.rows, c.rowBytes, stream);
        std::vector<std::uint8_t> back(c.rows.size() + 1);
        uLongf length = back.size();
        ASSERT_EQ(uncompress(back.data(), &length, stream.data(), stream.size()), Z_OK) << c.name;
        back.resize(length);
        EXPECT_EQ(back, c.rows) << c.name;
        // A picture of several pixels a module compresses well.
        if (c.name == "200x200" || c.name == "1000x1000") {
            EXPECT_LT(stream.size() * 4, c.rows.size()) << c.name;
        }
    }
}

/*
 * Tests how a QR symbol is drawn in each output format by reading every rendering back and
 * checking it against another form. PNG output is compared pixel for pixel with the BMP from
 * CreateQrCodeInto, and SVG output is rasterised and compared with the BMP or checked at sampled
 * pixels. Both are also decoded back to the text. Terminal text is parsed module by module against
 * the Symbol, ANSI colouring is checked to add only its escape codes, and SymbolJson is checked
 * field by field. Make builds every picture, and ReadTerminal undoes the terminal drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cli/render.h"
#include "cli_test_support.h"
#include "pixmond/render/terminal.h"
#include "pixmond/gb18030.h"

using namespace pixmond;
using namespace pixmond::cli;
using clitest::TempDir;
using render::kTerminalMargin;
using render::TextStyle;
using testsupport::Rgb;

namespace {

// Takes the low byte of the Colour as the first component, then bits 8–15 and 16–23; for example,
// 0x0000C0 gives {0xC0, 0, 0}.
Rgb RgbOf(Colour c) {
    return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
            static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}

// Defaults to a default-constructed PictureSize, a white background, black modules and level "H",
// so most tests only name the text and the format.
Picture Make(const std::string& utf8, render::PictureFormat type, PictureSize size = {}, Colour bg = kWhite, Colour fg = kBlack,
             const char* level = "H") {
    return MakePicture({utf8, {level, size, bg, fg, type, {}}, false});
}

// Modules read back from terminal text: true for light. Half blocks give two rows a line.
std::vector<std::vector<bool>> ReadTerminal(const std::string& text, TextStyle style) {
    // Each row is a vector of modules, true where light. In ASCII style a line gives one row; in
    // half-block style it gives a top row and a bottom row.
    std::vector<std::vector<bool>> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        std::vector<bool> top, bottom;
        if (style == TextStyle::Ascii) {
            // The bound is just i < line.size(), so a line of odd length ends in a one-character
            // cell that fails the check below.
            for (std::size_t i = 0; i + 1 < line.size() + 1; i += 2) {
                const std::string cell = line.substr(i, 2);
                EXPECT_TRUE(cell == "  " || cell == "##") << "'" << cell << "'";
                top.push_back(cell == "  ");
            }
            rows.push_back(top);
            continue;
        }
        for (std::size_t i = 0; i < line.size();) {
            // A space stands for two dark modules. Each block glyph is three UTF-8 bytes: █ is
            // light above and below, ▀ is light only on top, ▄ is light only underneath.
            if (line[i] == ' ') {
                top.push_back(false), bottom.push_back(false), ++i;
                continue;
            }
            const std::string c = line.substr(i, 3);
            i += 3;
            EXPECT_TRUE(c == "█" || c == "▀" || c == "▄") << c;
            top.push_back(c == "█" || c == "▀");
            bottom.push_back(c == "█" || c == "▄");
        }
        rows.push_back(top);
        rows.push_back(bottom);
    }
    return rows;
}

}  // namespace

TEST(Png, SamePixelsAsTheBmpInAOneBitPaletteAndZbarReadsIt) {
    struct Case {
        std::string text;
        PictureSize size;
        Colour bg, fg;
    };
    const Case cases[] = {
        {"你好，Pixmond", {200, 200}, kWhite, kBlack},
        {"HELLO WORLD 123", {300, 200}, 0xE7F8FF, 0x8A3A1E},  // wide: centred with side margins
        {"1234567890", {101, 333}, kWhite, 0x0000FF},         // odd sizes: rows not a whole byte
        {std::string(600, 'a') + "😀", {400, 400}, kWhite, kBlack},
        {"tiny", {25, 25}, kWhite, kBlack},  // the smallest that holds it: one pixel a module
    };
    for (const Case& c : cases) {
        const Picture png = Make(c.text, render::PictureFormat::Png, c.size, c.bg, c.fg);
        // In a PNG, the IHDR data starts at byte 16 after the 8-byte signature and the chunk's
        // length and type. Width and height take bytes 16–23, so byte 24 is the bit depth and byte
        // 25 is the colour type.
        ASSERT_GE(png.bytes.size(), 26u);
        EXPECT_EQ(png.bytes[24], 1) << "bit depth";
        EXPECT_EQ(png.bytes[25], 3) << "palette colour type";
        const auto fromPng = clitest::ReadPng(png.bytes);
        ASSERT_TRUE(fromPng) << c.text;

        QrCode record;
        // Builds the same symbol straight through CreateQrCodeInto with the same size and colours,
        // so any pixel difference comes from the PNG encoding.
        const auto bmp = testsupport::ReadBmp(CreateQrCodeInto(record, FromUtf8(c.text), "H", c.size.width,
                                                               c.size.height, c.bg, c.fg));
        ASSERT_TRUE(bmp);
        ASSERT_EQ(fromPng->width, bmp->width);
        ASSERT_EQ(fromPng->height, bmp->height);
        EXPECT_TRUE(fromPng->pixels == bmp->pixels) << c.text;
        // Only pictures at least 100 pixels wide are decoded, so the 25×25 case, at one pixel per
        // module, is checked by pixels alone.
        if (c.size.width >= 100) {
            EXPECT_EQ(clitest::Decode(*fromPng), c.text);
        }
    }
}

TEST(Svg, RasterisedByRsvgItIsTheBmpWhereModulesFallOnWholePixels) {
    // 21 modules at 200 pixels: 8 pixels a module and a margin of exactly 2 modules, so the
    // vector and the bitmap agree pixel for pixel.
    const TempDir dir;
    const Picture svg = Make("你好", render::PictureFormat::Svg, {200, 200}, 0xE7F8FF, 0x8A3A1E);
    ASSERT_EQ(svg.symbol.size(), 21);
    const std::string text(svg.bytes.begin(), svg.bytes.end());
    // find and rfind agree only when "<path" occurs once or not at all, so a drawing split over
    // several paths fails.
    EXPECT_EQ(text.find("<path"), text.rfind("<path")) << "one path";
    clitest::WriteFile(dir / "a.svg", text);
    const auto raster = clitest::RasteriseSvg(dir / "a.svg");
    ASSERT_TRUE(raster);
    const auto bmp = testsupport::ReadBmp(Make("你好", render::PictureFormat::Bmp, {200, 200}, 0xE7F8FF, 0x8A3A1E).bytes);
    ASSERT_EQ(raster->width, 200);
    ASSERT_EQ(raster->height, 200);
    EXPECT_TRUE(raster->pixels == bmp->pixels);
    EXPECT_EQ(clitest::Decode(*raster), "你好");
}

TEST(Svg, AnySizeAndLengthDecodesWithTheQuietZoneAndColours) {
    const TempDir dir;
    struct Case {
        std::string text;
        PictureSize size;
    };
    const Case cases[] = {
        {"Pixmond\t二维码\n第二行", {333, 333}},
        {"WIDE 1", {500, 260}},
        {"tall", {260, 500}},
        {std::string(200, '9'), {480, 480}},
    };
    for (const Case& c : cases) {
        const Picture svg = Make(c.text, render::PictureFormat::Svg, c.size, kWhite, 0x0000C0);
        clitest::WriteFile(dir / "a.svg", std::string(svg.bytes.begin(), svg.bytes.end()));
        const auto raster = clitest::RasteriseSvg(dir / "a.svg");
        ASSERT_TRUE(raster) << c.text;
        ASSERT_EQ(raster->width, c.size.width);
        ASSERT_EQ(raster->height, c.size.height);
        EXPECT_EQ(clitest::Decode(*raster), c.text);
        // The code is centred: the corners are background; the top-left finder's corner sits 2
        // modules in from the square's edge.
        const auto side = static_cast<std::int32_t>(std::min<std::int64_t>(c.size.width, c.size.height));
        const double unit = static_cast<double>(side) / (svg.symbol.size() + 4);
        // Adding 2.5 units lands in the middle of the finder's first module column. For a
        // 21-module symbol at 500×260: unit = 260/25 = 10.4, left = 240/2 + 26 = 146, top = 0 + 26
        // = 26.
        const auto left = static_cast<std::int32_t>((c.size.width - side) / 2.0 + 2.5 * unit);
        const auto top = static_cast<std::int32_t>((c.size.height - side) / 2.0 + 2.5 * unit);
        EXPECT_EQ(raster->at(0, 0), RgbOf(kWhite));
        EXPECT_EQ(raster->at(c.size.width - 1, c.size.height - 1), RgbOf(kWhite));
        EXPECT_EQ(raster->at(left, top), RgbOf(0x0000C0)) << c.text;
        // One unit to the left of that point falls in the quiet zone, so it must be background.
        EXPECT_EQ(raster->at(left - static_cast<std::int32_t>(unit), top), RgbOf(kWhite)) << c.text;
    }
}

TEST(TerminalText, ReadsBackAsTheSymbolInsideALightMargin) {
    for (const TextStyle style : {TextStyle::HalfBlocks, TextStyle::Ascii}) {
        for (const std::string& text : std::vector<std::string>{"1", "你好，Pixmond", std::string(300, 'x')}) {
            const Picture made = Make(text, style == TextStyle::Ascii ? render::PictureFormat::Ascii : render::PictureFormat::HalfBlocks);
            const Symbol& m = made.symbol;
            const auto rows = ReadTerminal(std::string(made.bytes.begin(), made.bytes.end()), style);
            // The module side plus kTerminalMargin light modules on every edge.
            const std::int32_t side = m.size() + 2 * kTerminalMargin;
            // A line of half blocks holds two rows, so an odd side leaves one half row over, dark.
            const std::int32_t lines = style == TextStyle::Ascii ? side : (side + 1) / 2;
            ASSERT_EQ(std::count(made.bytes.begin(), made.bytes.end(), '\n'), lines);
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(style == TextStyle::Ascii ? side : 2 * lines));
            // Only an odd side in half blocks leaves rows past side: the extra bottom half of the
            // last line, which must be all dark.
            for (std::size_t y = side; y < rows.size(); ++y) {
                EXPECT_EQ(rows[y].size(), static_cast<std::size_t>(side));
                for (bool light : rows[y]) EXPECT_FALSE(light);
            }
            for (std::int32_t y = 0; y < side; ++y) {
                ASSERT_EQ(rows[y].size(), static_cast<std::size_t>(side));
                for (std::int32_t x = 0; x < side; ++x) {
                    // Shifts picture coordinates into symbol coordinates, so the margin falls
                    // outside 0..size-1 and reads as light.
                    const std::int32_t mx = x - kTerminalMargin, my = y - kTerminalMargin;
                    const bool inside = mx >= 0 && my >= 0 && mx < m.size() && my < m.size();
                    const bool light = !inside || !m.dark(mx, my);
                    ASSERT_EQ(rows[y][x], light) << text << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(TerminalText, AnsiColoursWrapEveryLineOnly) {
    const Picture made = Make("a", render::PictureFormat::HalfBlocks);
    const std::string plain = render::TerminalText(made.symbol, TextStyle::HalfBlocks, false);
    const std::string coloured = render::TerminalText(made.symbol, TextStyle::HalfBlocks, true);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    // Removing every copy of both codes must give the plain text exactly, so colouring adds those
    // two sequences and nothing else.
    std::string stripped = coloured;
    for (const std::string code : {"\x1b[97;40m", "\x1b[0m"})
        for (std::size_t at; (at = stripped.find(code)) != std::string::npos;) stripped.erase(at, code.size());
    EXPECT_EQ(stripped, plain);
}

TEST(SymbolJson, TheStandardsWorkedExampleAndAByteModeText) {
    // ISO/IEC 18004's example: 01234567 at 1-M, 16 data and 10 EC code words in one block.
    const Picture numeric = Make("01234567", render::PictureFormat::Bmp, {}, kWhite, kBlack, "M");
    // The mask is taken from the symbol itself, since the test does not fix which mask the encoder
    // picks.
    EXPECT_EQ(SymbolJson(numeric.symbol),
              "{\"mode\":\"数字\",\"level\":\"M\",\"version\":1,\"dimension\":21,\"mask\":" +
                  std::to_string(numeric.symbol.mask()) +
                  ",\"total_codewords\":26,\"data_codewords\":16,\"ec_codewords\":10,\"blocks\":1,\"data_bytes\":8}");

    // 2953 bytes is the most a 40-L symbol holds in byte mode: 25 blocks of 30 EC code words.
    const Picture big = Make(std::string(2953, 'a'), render::PictureFormat::Bmp, {}, kWhite, kBlack, "L");
    // Byte mode needs 4 mode bits, 16 count bits and 2953×8 data bits, which is 23,644 bits or
    // 2,955.5 bytes. That rounds up to the 2956 data code words expected, and 3706 − 2956 = 750 =
    // 25 × 30 error-correction code words.
    const std::string json = SymbolJson(big.symbol);
    for (const char* part : {"\"mode\":\"字节\"", "\"level\":\"L\"", "\"version\":40", "\"dimension\":177",
                             "\"total_codewords\":3706", "\"data_codewords\":2956", "\"ec_codewords\":750",
                             "\"blocks\":25", "\"data_bytes\":2953"})
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
}

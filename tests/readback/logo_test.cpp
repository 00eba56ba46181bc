// Logos in the middle of codes: every size of symbol from version 1 to 40 at levels Q and H,
// with three kinds of logo, each picture read back by zbar on its own (PNG and BMP as written,
// SVG rasterised by librsvg); the square kept off the function patterns, by the standard's
// positions; what is refused, and logo files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pixmond/failure.h"
#include "pixmond/readback/logo_picture.h"
#include "pixmond/render/render.h"
#include "support/bmp.h"
#include "support/picture_writers.h"
#include "support/png.h"
#include "support/scratch_dir.h"
#include "support/zbar_reader.h"

using namespace pixmond;
using pixmond::render::PictureFormat;

namespace {

// Logos made here, 4 bytes a pixel.
reading::ColourImage Solid() {  // a dark square
    reading::ColourImage logo{{}, 64, 64};
    for (int i = 0; i < 64 * 64; ++i) logo.rgba.insert(logo.rgba.end(), {20, 20, 20, 255});
    return logo;
}

reading::ColourImage Photo() {  // colours changing everywhere, wider than high
    reading::ColourImage logo{{}, 160, 120};
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            logo.rgba.insert(logo.rgba.end(), {static_cast<std::uint8_t>(128 + 100 * std::sin(x / 9.0)),
                                               static_cast<std::uint8_t>(128 + 100 * std::cos(y / 7.0)),
                                               static_cast<std::uint8_t>((x * y) % 256), 255});
    return logo;
}

reading::ColourImage Transparent() {  // a red disc, soft-edged, on nothing
    reading::ColourImage logo{{}, 100, 100};
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const double r = std::hypot(x - 49.5, y - 49.5);
            const auto alpha = static_cast<std::uint8_t>(std::clamp((45 - r) * 64, 0.0, 255.0));
            logo.rgba.insert(logo.rgba.end(), {200, 30, 30, alpha});
        }
    return logo;
}

// A text in byte mode whose symbol at `level` is exactly `version`.
std::string TextOfVersion(const std::string& stem, int version, Level level) {
    std::size_t low = 1, high = 3000;
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        const auto versionOf = [&](const std::string& text) {
            try {
                return Encode(text, level).version();
            } catch (const ModuleFailure&) {
                return 41;  // too long for any
            }
        };
        if (versionOf(stem + std::string(mid, 'x')) >= version) high = mid;
        else low = mid + 1;
    }
    return stem + std::string(low, 'x');
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes zbar reads in a picture, by itself.
std::optional<std::string> Zbar(const std::optional<testsupport::Picture>& picture) {
    if (!picture) return std::nullopt;
    return testsupport::DecodeGrey(testsupport::ToGrey(*picture), picture->width, picture->height);
}

std::optional<testsupport::Picture> Rasterised(const std::vector<std::uint8_t>& svg) {
    const testsupport::ScratchDir dir("pixmond-logo");
    std::ofstream(dir.path() / "c.svg", std::ios::binary).write(reinterpret_cast<const char*>(svg.data()),
                                                                 static_cast<std::streamsize>(svg.size()));
    const std::string command = std::string(RSVG_CONVERT) + " -o '" + (dir.path() / "c.png").string() + "' '" +
                                (dir.path() / "c.svg").string() + "'";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return testsupport::ReadPng(ReadAll(dir.path() / "c.png"));
}

render::PictureOptions WithLogo(const Symbol& symbol, const reading::ColourImage& logo, std::int32_t pixels = 4) {
    render::PictureOptions o;
    o.width = o.height = (symbol.size() + 4) * pixels;
    o.logo = readback::LogoOptionsOf(logo);
    return o;
}

}  // namespace

TEST(Logo, EverySizeAtQAndHReadsBackInEachFormat) {
    const struct {
        const char* name;
        reading::ColourImage logo;
    } logos[] = {{"s", Solid()}, {"p", Photo()}, {"t", Transparent()}};
    int read = 0;
    for (const int version : {1, 2, 5, 7, 10, 15, 20, 25, 30, 35, 40})
        for (const Level level : {Level::Q, Level::H})
            for (const auto& [name, logo] : logos) {
                const std::string text =
                    TextOfVersion(std::string(name) + std::to_string(version) + (level == Level::Q ? "q" : "h"),
                                  version, level);
                const Symbol symbol = Encode(text, level);
                ASSERT_EQ(symbol.version(), version);
                const render::PictureOptions o = WithLogo(symbol, logo);
                SCOPED_TRACE(text.substr(0, 20));
                for (const PictureFormat format : {PictureFormat::Png, PictureFormat::Bmp, PictureFormat::Svg}) {
                    const readback::CheckedPicture checked = readback::CheckedPictureFile(format, symbol, o, text);
                    // Made smaller where the reader wanted it, but not far.
                    EXPECT_LE(checked.logoSide, render::LargestLogoSide(symbol));
                    EXPECT_GE(3 * checked.logoSide, 2 * render::LargestLogoSide(symbol));
                    const auto picture = format == PictureFormat::Png   ? testsupport::ReadPng(checked.bytes)
                                         : format == PictureFormat::Bmp ? testsupport::ReadBmp(checked.bytes)
                                                                        : Rasterised(checked.bytes);
                    ASSERT_TRUE(picture);
                    EXPECT_EQ(Zbar(picture), text) << "format " << static_cast<int>(format);
                    // The logo is there: the middle pixel shows it, not a module.
                    const testsupport::Rgb middle = picture->at(picture->width / 2, picture->height / 2);
                    if (std::string(name) == "s") {
                        EXPECT_NEAR(middle.r, 20, 2);
                        EXPECT_NEAR(middle.b, 20, 2);
                    } else if (std::string(name) == "t") {
                        EXPECT_NEAR(middle.r, 200, 2);
                        EXPECT_NEAR(middle.g, 30, 2);
                    }
                    ++read;
                }
            }
    EXPECT_EQ(read, 11 * 2 * 3 * 3);
}

// The standard's function patterns: finder patterns with their separators and the format
// information (rows and columns 0 to 8 at three corners), the timing patterns (row and column
// 6), the version information (6 × 3 blocks beside the upper right and lower left finders from
// version 7). The cleared square touches none of them, at any version.
TEST(Logo, TheSquareStaysOffTheFunctionPatterns) {
    const auto reserved = [](int n, int version, int x, int y) {
        const bool nearCorner = (x <= 8 && y <= 8) || (x >= n - 8 && y <= 8) || (x <= 8 && y >= n - 8);
        const bool timing = x == 6 || y == 6;
        const bool versionInfo =
            version >= 7 && ((y <= 5 && x >= n - 11 && x <= n - 9) || (x <= 5 && y >= n - 11 && y <= n - 9));
        return nearCorner || timing || versionInfo;
    };
    const std::vector<std::uint8_t> pixel = {0, 0, 0, 255};
    for (const Level level : {Level::Q, Level::H})
        for (int version = 1; version <= 40; ++version) {
            const Symbol symbol = Encode(TextOfVersion("", version, level), level);
            render::PictureOptions o;
            o.width = o.height = symbol.size() + 4;
            o.logo = {pixel, 1, 1, 0};
            const render::LogoPainter painter(symbol, o);
            ASSERT_GE(painter.side(), render::kSmallestLogoSide) << version;
            EXPECT_EQ(painter.first() * 2 + painter.side(), symbol.size());  // centred
            for (int y = 0; y < symbol.size(); ++y)
                for (int x = 0; x < symbol.size(); ++x)
                    if (painter.Cleared(x, y)) {
                        ASSERT_FALSE(reserved(symbol.size(), version, x, y)) << version;
                    }
        }
}

// The share by the standard's code word counts: version 1 has 26 code words, version 10 346,
// version 40 3706; H may clear 10 % of their modules, Q 7 %, and version 1 holds 3 modules
// between its patterns.
TEST(Logo, TheLargestSquareByLevelAndVersion) {
    const struct {
        int version;
        Level level;
        std::int32_t side;
    } cases[] = {
        {1, Level::H, 3},   {1, Level::Q, 3},   {2, Level::H, 5},   {2, Level::Q, 3},  // 44: 35.2 and 24.6 modules
        {10, Level::H, 15}, {10, Level::Q, 13}, {40, Level::H, 53}, {40, Level::Q, 45},
        {1, Level::M, 0},   {40, Level::L, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render::LargestLogoSide(Encode(TextOfVersion("", c.version, c.level), c.level)), c.side)
            << c.version << static_cast<int>(c.level);
}

TEST(Logo, RefusedAtLAndMAndWhenTooLargeForTheSymbol) {
    const reading::ColourImage logo = Solid();
    const struct {
        Level level;
        std::int32_t side;
        const char* says;
    } cases[] = {
        {Level::L, 0, "a logo needs level Q or H"},
        {Level::M, 0, "a logo needs level Q or H"},
        {Level::H, 5, "from 3 to 3"},  // version 1 holds a square of 3
        {Level::H, 4, "odd sides"},
        {Level::H, 1, "odd sides"},
    };
    for (const auto& c : cases) {
        const Symbol symbol = Encode("short", c.level);
        ASSERT_EQ(symbol.version(), 1);
        render::PictureOptions o = WithLogo(symbol, logo);
        o.logo.side = c.side;
        for (const PictureFormat format : {PictureFormat::Png, PictureFormat::Bmp, PictureFormat::Svg}) {
            try {
                (void)readback::CheckedPictureFile(format, symbol, o, "short");
                ADD_FAILURE() << c.says;
            } catch (const ModuleFailure& e) {
                EXPECT_EQ(e.record().kind, FailureKind::BadPicture);
                EXPECT_EQ(e.record().method, "CheckLogo");
                EXPECT_NE(e.message().find(c.says), std::string::npos) << e.message();
            }
        }
    }
}

// A code no reader can read (both colours alike) is refused whatever the logo's size, and
// nothing is returned; the same code without a logo is the writers' business, not read back.
TEST(Logo, TerminalTextRefusesIt) {
    const reading::ColourImage solid = Solid();
    const Symbol symbol = Encode("short", Level::H);
    for (const PictureFormat format : {PictureFormat::HalfBlocks, PictureFormat::Ascii}) {
        try {
            (void)render::PictureFile(format, symbol, WithLogo(symbol, solid));
            ADD_FAILURE();
        } catch (const ModuleFailure& e) {
            EXPECT_EQ(e.record().method, "CheckLogo");
            EXPECT_EQ(e.message(), "terminal text cannot show a logo");
        }
    }
}

TEST(Logo, UnreadableEvenAtTheSmallestIsRefused) {
    const Symbol symbol = Encode(TextOfVersion("grey", 10, Level::H), Level::H);
    const reading::ColourImage solid = Solid();
    render::PictureOptions o = WithLogo(symbol, solid);
    o.foreground = o.background = 0x808080;
    EXPECT_THROW(readback::CheckedPictureFile(PictureFormat::Png, symbol, o, "x"), readback::UnreadableWithLogo);
    o.logo = {};
    const auto plain = readback::CheckedPictureFile(PictureFormat::Png, symbol, o, "x");
    EXPECT_EQ(plain.bytes, render::Png(symbol, o));
    EXPECT_EQ(plain.logoSide, 0);
}

// The modules outside the square are the picture without a logo, pixel for pixel.
TEST(Logo, OnlyTheSquareChanges) {
    const Symbol symbol = Encode(TextOfVersion("", 7, Level::H), Level::H);
    const reading::ColourImage photo = Photo();
    render::PictureOptions o = WithLogo(symbol, photo, 3);
    o.foreground = 0x8A3A1E;
    o.background = 0xE7F8FF;
    const auto with = testsupport::ReadPng(render::Png(symbol, o));
    const auto bmp = testsupport::ReadBmp(render::Bmp(symbol, o));
    const render::LogoPainter painter(symbol, o);
    o.logo = {};
    const auto without = testsupport::ReadBmp(render::Bmp(symbol, o));
    ASSERT_TRUE(with && bmp && without);
    for (std::size_t i = 0; i < with->pixels.size(); ++i)
        ASSERT_EQ(with->pixels[i], bmp->pixels[i]) << i % with->width << "," << i / with->width;
    const std::int32_t scale = 3, left = 2 * scale;
    int changed = 0;
    for (int y = 0; y < with->height; ++y)
        for (int x = 0; x < with->width; ++x) {
            const bool inSquare = x >= left && y >= left && painter.Cleared((x - left) / scale, (y - left) / scale);
            if (!inSquare) {
                ASSERT_EQ(with->at(x, y), without->at(x, y)) << x << "," << y;
            }
            changed += with->at(x, y) != without->at(x, y);
        }
    EXPECT_GT(changed, 0);
}

TEST(Logo, FilesAreReadInColourWithinTheLimits) {
    // A PNG with opacity, written by libpng: grey levels and alpha come back as written.
    testsupport::GreyPixels grey{2, 1, {10, 200}, {255, 0}};
    const std::string png = testsupport::PngFile(grey);
    const reading::ColourImage logo = readback::ReadLogo({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
    EXPECT_EQ(logo.width, 2);
    EXPECT_EQ(logo.rgba, (std::vector<std::uint8_t>{10, 10, 10, 255, 200, 200, 200, 0}));
    // A JPEG is opaque.
    testsupport::GreyPixels flat{8, 8, std::vector<std::uint8_t>(64, 90), {}};
    const std::string jpeg = testsupport::JpegFile(flat, 95);
    const auto fromJpeg = readback::ReadLogo({reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()});
    EXPECT_EQ(fromJpeg.rgba[3], 255);
    EXPECT_NEAR(fromJpeg.rgba[0], 90, 2);
    // GIF and BMP keep no colour as drawn: refused by name.
    const std::string gif = testsupport::GifFile(flat);
    try {
        readback::ReadLogo({reinterpret_cast<const std::uint8_t*>(gif.data()), gif.size()});
        ADD_FAILURE();
    } catch (const reading::UnreadablePicture& e) {
        EXPECT_EQ(e.kind(), reading::UnreadablePicture::Kind::OtherFormat);
        EXPECT_EQ(e.format(), "GIF");
    }
    // Larger than a logo may be, from its header: 4097 × 4097 pixels.
    testsupport::GreyPixels large{4097, 4097, std::vector<std::uint8_t>(4097 * 4097, 0), {}};
    const std::string big = testsupport::PngFile(large);
    EXPECT_THROW(readback::ReadLogo({reinterpret_cast<const std::uint8_t*>(big.data()), big.size()}), reading::PictureTooLarge);
}

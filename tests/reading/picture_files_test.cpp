// Picture files to grey pixels: every format the reader decodes, written by the format's own
// library (or, for BMP, byte by byte from the format's layout), read back pixel for pixel; the
// size limit checked from the header; damaged and cut-short files refused with a reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "looks.h"
#include "pixmond/gb18030.h"
#include "pixmond/reading/picture_file.h"
#include "support/picture_writers.h"

namespace {

using namespace pixmond::reading;
using testsupport::BmpForm;
using testsupport::GreyPixels;

// Views the string's bytes as unsigned without copying them, so the string has to outlive the
// span. A temporary passed in lives until the end of the full expression, which covers the
// DecodePicture call.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// 13 × 6 grey levels of every kind, none of them 1 (the test GIF's transparent index).
GreyPixels Levels() {
    GreyPixels p{13, 6, {}, {}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Mixes x, y and x*y so that neighbouring pixels differ and many levels occur. For
            // example, (1, 0) gives 23 and (12, 5) gives (276 + 355 + 4) % 256 = 123. A value of 1
            // is moved to 2.
            const int v = (x * 23 + y * 71 + (x * y) % 7) % 256;
            p.pixels.push_back(static_cast<std::uint8_t>(v == 1 ? 2 : v));
        }
    return p;
}

// A tolerance of 0 demands exact pixels. The ASSERTs return from this helper at the first
// mismatch, and the message turns the flat index back into x = i % width and y = i / width.
void ExpectPixels(const GreyImage& image, const GreyPixels& expected, int tolerance = 0) {
    ASSERT_EQ(image.width, expected.width);
    ASSERT_EQ(image.height, expected.height);
    ASSERT_EQ(image.pixels.size(), expected.pixels.size());
    for (std::size_t i = 0; i < expected.pixels.size(); ++i)
        ASSERT_NEAR(image.pixels[i], expected.pixels[i], tolerance) << "pixel " << i % expected.width << ", " << i / expected.width;
}

TEST(PictureFiles, LosslessFormatsGiveTheirPixelsBack) {
    const GreyPixels levels = Levels();
    GreyPixels clear = levels;  // every third pixel transparent: white once read
    GreyPixels onWhite = levels;
    for (std::size_t i = 0; i < levels.pixels.size(); ++i) {
        // Indices 0, 3, 6 and so on get alpha 0. The decoder is expected to lay them on white, so
        // onWhite holds 255 there.
        clear.alpha.push_back(i % 3 == 0 ? 0 : 255);
        if (i % 3 == 0) onWhite.pixels[i] = 255;
    }
    const struct {
        const char* name;
        std::string file;
        // A reference to levels or onWhite, both of which outlive the array.
        const GreyPixels& expected;
    } cases[] = {
        {"PNG", testsupport::PngFile(levels), levels},
        {"PNG with transparency", testsupport::PngFile(clear), onWhite},
        {"GIF", testsupport::GifFile(levels), levels},
        {"GIF interlaced", testsupport::GifFile(levels, true), levels},
        {"GIF with a transparent colour", testsupport::GifFile(clear), onWhite},
        {"WebP lossless", testsupport::WebPFile(levels), levels},
        {"WebP lossless with transparency", testsupport::WebPFile(clear), onWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPixels(DecodePicture(Bytes(c.file)), c.expected);
    }
}

TEST(PictureFiles, LossyFormatsComeClose) {
    // A smooth gradient survives compression within a few levels.
    GreyPixels ramp{64, 48, {}, {}};
    // The values x*3 + y stay below 256: the largest is 63*3 + 47 = 236, so the gradient never
    // wraps from white back to black.
    for (int y = 0; y < ramp.height; ++y)
        for (int x = 0; x < ramp.width; ++x) ramp.pixels.push_back(static_cast<std::uint8_t>(x * 3 + y));
    for (const auto& [name, file] : {std::pair{"JPEG", testsupport::JpegFile(ramp, 95)},
                                     {"progressive JPEG", testsupport::JpegFile(ramp, 95, true)},
                                     {"WebP", testsupport::WebPFile(ramp, 95)}}) {
        SCOPED_TRACE(name);
        // Quality 95 compression may move each level by up to 6.
        ExpectPixels(DecodePicture(Bytes(file)), ramp, 6);
    }
}

std::vector<std::uint32_t> GreyPalette(int count, int step) {
    std::vector<std::uint32_t> palette;
    // Each grey level is repeated into red, green and blue by the 0x010101 multiplier. For
    // example, i = 3 with step 17 gives 51, which is 0x333333.
    for (int i = 0; i < count; ++i) palette.push_back(static_cast<std::uint32_t>(i * step) * 0x010101u);
    return palette;
}

TEST(PictureFiles, BmpInEveryFormItReads) {
    // For example, (3, 2) gives (120 + 180) % 256 = 44.
    const auto level = [](int x, int y) { return static_cast<std::uint32_t>((x * 40 + y * 90) % 256); };
    const auto grey24 = [&](int x, int y) { return level(x, y) * 0x010101u; };
    const auto expect = [&](std::function<std::uint32_t(int, int)> grey, int width = 4) {
        GreyPixels p{width, 3, {}, {}};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) p.pixels.push_back(static_cast<std::uint8_t>(grey(x, y)));
        return p;
    };
    const GreyPixels levels = expect(level);
    const GreyPixels fiveWide = expect(level, 5);
    // The 4-bit case writes the index level / 17 into a palette of step 17, so 44 reads back as 44
    // / 17 * 17 = 34.
    const GreyPixels sixteen = expect([&](int x, int y) { return level(x, y) / 17 * 17; });
    const GreyPixels blackWhite = expect([&](int x, int y) { return (x + y) % 2 ? 255u : 0u; });
    // Opaque where x is odd, else fully transparent: white.
    const GreyPixels halfClear = expect([&](int x, int y) { return x % 2 ? level(x, y) : 255u; });
    const struct {
        const char* name;
        BmpForm form;
        const GreyPixels& expected;
    } cases[] = {
        {"24-bit, rows from the bottom", {.values = grey24}, levels},
        {"24-bit, rows from the top", {.topDown = true, .values = grey24}, levels},
        {"24-bit, 5 wide (rows padded)", {.width = 5, .values = grey24}, fiveWide},
        {"24-bit, 5 wide, rows from the top", {.width = 5, .topDown = true, .values = grey24}, fiveWide},
        {"32-bit", {.bits = 32, .values = grey24}, levels},
        {"32-bit, masks after the header",
         {.bits = 32, .compression = 3, .masks = {0xFF000000, 0x00FF0000, 0x0000FF00},
          .values = [&](int x, int y) { return grey24(x, y) << 8; }},
         levels},
        {"32-bit, Windows 98 header with opacity",
         {.bits = 32, .header = 124, .compression = 3, .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
          .values = [&](int x, int y) { return grey24(x, y) | (x % 2 ? 0xFF000000u : 0u); }},
         halfClear},
        {"8-bit palette", {.bits = 8, .palette = GreyPalette(256, 1), .values = level}, levels},
        {"8-bit, first header", {.bits = 8, .header = 12, .palette = GreyPalette(256, 1), .values = level}, levels},
        {"4-bit palette", {.bits = 4, .palette = GreyPalette(16, 17), .values = [&](int x, int y) { return level(x, y) / 17; }},
         sixteen},
        {"1-bit palette", {.bits = 1, .palette = {0x000000, 0xFFFFFF}, .values = [](int x, int y) { return (x + y) % 2u; }},
         blackWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPixels(DecodePicture(Bytes(Bmp(c.form))), c.expected);
    }
}

TEST(PictureFiles, ColoursBecomeLuma) {
    // BT.601 luma of pure red, green and blue: 0.299, 0.587 and 0.114 of 255.
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // The rounded luma values of the first three colours are 76.245, 149.685 and 29.07, which
    // become 76, 150 and 29. Tolerance 1 leaves room for the decoder's own rounding.
    const GreyPixels luma{4, 1, {76, 150, 29, 255}, {}};
    const BmpForm form{.width = 4, .height = 1, .values = [&](int x, int) { return colours[x]; }};
    ExpectPixels(DecodePicture(Bytes(Bmp(form))), luma, 1);
    // The same four colours as an 8-bit palette indexed by x must give the same luma as direct
    // 24-bit pixels.
    const BmpForm palette{.width = 4, .height = 1, .bits = 8, .palette = std::vector<std::uint32_t>(colours, colours + 4),
                          .values = [](int x, int) { return static_cast<std::uint32_t>(x); }};
    ExpectPixels(DecodePicture(Bytes(Bmp(palette))), luma, 1);
}

TEST(PictureFiles, TheWindowsOwnBmp) {
    // "生成" saves the module's 24-bit BMP: a 200 × 200 code, white where it is not dark.
    const std::vector<std::uint8_t> bmp =
        pixmond::CreateQrCode(pixmond::FromUtf8("窗口"), "H", 200, 200, pixmond::kWhite, pixmond::kBlack);
    const GreyImage image = DecodePicture(bmp);
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 200);
    // The first pixel is expected to be 255, so the module's light colour decodes as white.
    EXPECT_EQ(image.pixels.front(), 255);
    // Reading the decoded picture back and getting the original text checks that the module's BMP
    // survives the whole path from file to code.
    const auto found = ReadCodes(image.Picture());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text.text, "窗口");
}

// Each case sets one BMP field to something the decoder refuses. The exact sentence it gives as
// the reason is compared.
TEST(PictureFiles, BmpFieldsOutsideWhatIsReadAreRefused) {
    const auto grey24 = [](int x, int y) { return static_cast<std::uint32_t>(x * 9 + y) * 0x010101u; };
    const struct {
        const char* name;
        BmpForm form;
        std::string reason;
    } cases[] = {
        {"run-length compression", {.bits = 8, .compression = 1, .palette = GreyPalette(256, 1), .values = grey24},
         "BMP: compression 1; only uncompressed pictures are read"},
        {"16-bit", {.bits = 16, .values = grey24}, "BMP: 16 bits a pixel; 1, 4, 8, 24 and 32 are read"},
        {"two planes", {.values = grey24, .planes = 2}, "BMP: 2 planes, where there is only ever 1"},
        {"an unknown header", {.header = 64, .values = grey24}, "BMP: a header of 64 bytes, which no version read has"},
        {"more colours than bits", {.bits = 1, .palette = GreyPalette(3, 100), .values = grey24},
         "BMP: 3 palette colours for 1-bit pixels"},
        {"masks on 24 bits", {.compression = 3, .masks = {0xFF, 0xFF00, 0xFF0000}, .values = grey24},
         "BMP: colour masks on a picture of fewer than 32 bits a pixel"},
        {"a mask with a gap", {.bits = 32, .compression = 3, .masks = {0xF0F, 0xF000, 0xF0000}, .values = grey24},
         "BMP: a colour mask whose bits are not side by side"},
        {"no width", {.width = 0, .values = grey24}, "BMP: 0 x 3 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A throw of any other exception type escapes the try and fails the test. No throw at all
        // is caught by ADD_FAILURE.
        try {
            DecodePicture(Bytes(Bmp(c.form)));
            ADD_FAILURE() << "read";
        } catch (const UnreadablePicture& e) {
            EXPECT_EQ(std::string(e.what()), c.reason);
        }
    }
}

// Cut short or damaged anywhere: a reason, never a crash (the sanitizer builds watch for
// reads past the end), never a picture made up from nothing.
TEST(PictureFiles, DamagedFilesAreRefusedWithTheDecodersReason) {
    for (const testsupport::DamagedPicture& d : testsupport::DamagedPictures()) {
        SCOPED_TRACE(d.name + ", " + std::to_string(d.file.size()) + " bytes");
        try {
            DecodePicture(Bytes(d.file));
            ADD_FAILURE() << "a picture was made of a damaged file";
        } catch (const UnreadablePicture& e) {
            const std::string what = e.what();
            // An rfind starting at position 0 tests whether the string starts with the prefix, so
            // the reason must begin with the format's name and ": ".
            EXPECT_EQ(what.rfind(d.format + ": ", 0), 0u) << what;
            // A message longer than the format's name plus 4 leaves at least three characters of
            // reason after the two-character prefix.
            EXPECT_GT(what.size(), d.format.size() + 4) << what;
            EXPECT_EQ(e.kind(), UnreadablePicture::Kind::Damaged);
            EXPECT_EQ(e.format(), d.format);
        }
    }
    using namespace std::string_literals;
    // Empty input, plain text, and bare format signatures with nothing after them. The s literals
    // keep their embedded zero bytes, which a plain char pointer would cut at. Only the exception
    // type is checked here.
    for (const std::string& notAPicture : {""s, "hello"s, "BM"s, "\x89PNG\r\n\x1a\n"s, "RIFF\0\0\0\0WEBP"s, "GIF89a"s}) {
        SCOPED_TRACE(notAPicture);
        EXPECT_THROW(DecodePicture(Bytes(notAPicture)), UnreadablePicture);
    }
}

// What a file that is no picture read here is, for a program to say in its own words; what()
// stays the same sentence for all of them.
TEST(PictureFiles, FilesOfNoFormatReadSayWhatTheyAre) {
    using Kind = UnreadablePicture::Kind;
    using namespace std::string_literals;
    const struct {
        std::string bytes;
        Kind kind;
        std::string format;
    } cases[] = {
        {""s, Kind::Empty, ""},
        {"hello"s, Kind::UnknownFormat, ""},
        {"II*\0\x08\0\0\0"s, Kind::OtherFormat, "TIFF"},
        {"MM\0*\0\0\0\x08"s, Kind::OtherFormat, "TIFF"},
        {"\0\0\1\0\1\0\x10\x10"s, Kind::OtherFormat, "ICO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        try {
            DecodePicture(Bytes(c.bytes));
            ADD_FAILURE() << "a picture was made";
        } catch (const UnreadablePicture& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.format(), c.format);
            // The shared sentence is checked only for non-empty input. For empty input only the
            // kind and the empty format are checked.
            if (c.kind != Kind::Empty) {
                EXPECT_STREQ(e.what(), "it begins as no PNG, JPEG, GIF, WebP or BMP file does");
            }
        }
    }
}

// PIXMOND_READING_SEEDS names the folder of seed files. When a file cannot be opened, the failed
// expectation is recorded and an empty string comes back.
std::string SeedFile(const char* name) {
    std::ifstream in(std::string(PIXMOND_READING_SEEDS) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each seed's header claims a size over the limit. The exception is expected to carry those header
// dimensions and the default limit.
TEST(PictureFiles, HugeHeadersAreRefusedBeforeDecoding) {
    const struct {
        const char* name;
        std::string file;
        std::int64_t width, height;
    } cases[] = {
        {"JPEG", SeedFile("jpeg-30000.jpg"), 30000, 30000},
        {"PNG", SeedFile("png-20000.png"), 20000, 20000},
        {"GIF", SeedFile("gif-65535.gif"), 65535, 65535},
        {"GIF frame", SeedFile("gif-frame-60000.gif"), 60000, 60000},
        {"WebP", SeedFile("webp-16384.webp"), 16384, 16384},
        {"BMP", SeedFile("bmp-40000.bmp"), 40000, 40000},
        {"BMP, one long row", SeedFile("bmp-70000x1.bmp"), 70000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodePicture(Bytes(c.file));
            ADD_FAILURE() << "decoded";
        } catch (const PictureTooLarge& e) {
            EXPECT_EQ(e.width(), c.width);
            EXPECT_EQ(e.height(), c.height);
            EXPECT_EQ(e.maxPixels(), kMaxPicturePixels);
        }
    }
    // A caller's own lower limit is the one applied.
    EXPECT_THROW(DecodePicture(Bytes(testsupport::PngFile(Levels())), 13 * 6 - 1), PictureTooLarge);
    EXPECT_NO_THROW(DecodePicture(Bytes(testsupport::PngFile(Levels())), 13 * 6));
}

// According to the message below, the limit is 8192 × 8192 = 67108864 pixels with at most 32768 a
// side. So 32768 × 2048 sits exactly on the area limit and passes, 8192 × 8193 is over by area,
// and 32769 × 1 is over by side. A zero side raises BadPicture instead of PictureTooLarge.
TEST(PictureFiles, TheLimitAdmitsEveryCamerasPhoto) {
    EXPECT_NO_THROW(CheckPictureSize(8192, 6144));  // 50 megapixels
    EXPECT_NO_THROW(CheckPictureSize(8000, 6000));
    EXPECT_NO_THROW(CheckPictureSize(8192, 8192));
    EXPECT_NO_THROW(CheckPictureSize(32768, 2048));
    EXPECT_THROW(CheckPictureSize(8192, 8193), PictureTooLarge);
    EXPECT_THROW(CheckPictureSize(32769, 1), PictureTooLarge);
    EXPECT_THROW(CheckPictureSize(0, 10), BadPicture);
    try {
        CheckPictureSize(30000, 30000);
        ADD_FAILURE();
    } catch (const PictureTooLarge& e) {
        EXPECT_STREQ(e.what(),
                     "a picture of 30000 x 30000 pixels is above the limit of 67108864 pixels (8192 x 8192), at most "
                     "32768 a side");
    }
}

// The binarized copy keeps two rows of sums, not a table of the whole picture: checked against
// the plain procedure, the mean of each square pixel by pixel; the square's side from the
// picture's size (reach 0 here), or given.
TEST(Binarized, AgreesWithTheMeanOfEachSquare) {
    // A fixed seed, so every run checks the same pixels.
    std::mt19937 random(11);
    const struct {
        int width, height, reach;
    } cases[] = {{1, 1, 0}, {5, 40, 0}, {40, 5, 0}, {37, 23, 0}, {400, 31, 0}, {400, 400, 0}, {37, 23, 1}, {120, 90, 12}};
    for (const auto& [width, height, reach] : cases) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
        // About half the pixels are random and half fall in 128..135. The nearly flat half keeps
        // many pixels close to their square's mean, which tests the threshold's edge.
        for (auto& p : pixels) p = static_cast<std::uint8_t>(random() % 2 ? random() % 256 : 128 + random() % 8);
        const detail::PackedGrey fast =
            reach ? detail::Binarized(pixels, width, height, reach) : detail::Binarized(pixels, width, height);
        // Without a given reach, the half side is max(7, min(width, height) / 24). For example,
        // 400 × 400 gives 16 and 37 × 23 gives 7.
        const int half = reach ? reach : std::max(7, std::min(width, height) / 24);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                long sum = 0, area = 0;
                // The square is clipped at the picture's edges, and area counts only the pixels
                // inside, so edge pixels are compared with a smaller square's mean.
                for (int v = std::max(0, y - half); v < std::min(height, y + half + 1); ++v)
                    for (int u = std::max(0, x - half); u < std::min(width, x + half + 1); ++u, ++area)
                        sum += pixels[static_cast<std::size_t>(v) * width + u];
                const long pixel = pixels[static_cast<std::size_t>(y) * width + x];
                // A pixel is black when pixel*area + 2*area < sum, that is, when it lies more than
                // 2 below the mean; the comparison avoids division. For example, with area 9 and
                // sum 900, 97 gives 891 < 900 and turns black, while 98 gives 900 and stays white.
                // A 1 × 1 picture is always white.
                const int expected = pixel * area + 2 * area < sum ? 0 : 255;
                ASSERT_EQ(fast.pixels[static_cast<std::size_t>(y) * width + x], expected)
                    << width << " x " << height << " at " << x << ", " << y;
            }
    }
}

}  // namespace

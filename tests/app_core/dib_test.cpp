// The clipboard's pictures on Windows (CF_DIB), read from bytes laid out here field by field as
// the bitmap headers define them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/dib.h"
#include "core/generation.h"
#include "support/bmp.h"

namespace pixmond::app {
namespace {

constexpr std::string_view kUnknownForm = "它是不能识别的一种，只能识别每像素24位或32位、未压缩的图片。";

struct Dib {
    std::vector<std::uint8_t> bytes;
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U16(std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
};

// A header of headerSize bytes (40, 108 or 124) whose first 40 are a BITMAPINFOHEADER's, and,
// where the header is larger, the colour masks and the alpha mask after them.
Dib Header(std::uint32_t headerSize, std::int32_t width, std::int32_t height, std::uint16_t bits,
           std::uint32_t compression, std::uint32_t alphaMask = 0) {
    Dib dib;
    dib.U32(headerSize);
    dib.U32(static_cast<std::uint32_t>(width));
    dib.U32(static_cast<std::uint32_t>(height));
    dib.U16(1);  // planes
    dib.U16(bits);
    dib.U32(compression);
    for (int i = 0; i < 5; ++i) dib.U32(0);  // image size, resolution, colours
    if (headerSize > 40) {
        for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, alphaMask}) dib.U32(mask);
        dib.bytes.resize(headerSize, 0);
    }
    return dib;
}

// 2 × 2, 24 bits, bottom up: each row of 6 bytes padded to 8.
TEST(Dib, TwentyFourBitsBottomUpWithPaddedRows) {
    Dib dib = Header(40, 2, 2, 24, 0);
    // bottom row: blue, green; top row: red, white
    for (std::uint8_t b : {255, 0, 0, 0, 255, 0, 0xEE, 0xEE, 0, 0, 255, 255, 255, 255, 0xEE, 0xEE}) dib.bytes.push_back(b);
    const BgraPicture picture = PictureFromDib(dib.bytes);
    EXPECT_EQ(picture.failure, "");
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 2);
    EXPECT_TRUE(picture.opaque);
    EXPECT_EQ(picture.pixels, (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 255, 255, 255,  //
                                                          255, 0, 0, 255, 0, 255, 0, 255}));
}

// 32 bits with the usual masks: after a 40-byte header, or inside a V5 one, which alone may say
// that the fourth byte is alpha. A negative height puts the rows top down.
TEST(Dib, ThirtyTwoBitsWithMasks) {
    struct Case {
        std::uint32_t headerSize;
        std::uint32_t alphaMask;
        bool opaque;
    };
    for (const Case& c : {Case{40, 0, true}, Case{124, 0xFF000000, false}, Case{124, 0, true}, Case{108, 0xFF000000, true}}) {
        SCOPED_TRACE(c.headerSize);
        Dib dib = Header(c.headerSize, 1, -2, 32, 3, c.alphaMask);
        if (c.headerSize == 40)
            for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu}) dib.U32(mask);
        dib.U32(0x80102030);  // top row
        dib.U32(0x00405060);
        const BgraPicture picture = PictureFromDib(dib.bytes);
        EXPECT_EQ(picture.failure, "");
        EXPECT_EQ(picture.opaque, c.opaque);
        EXPECT_EQ(picture.pixels, (std::vector<std::uint8_t>{0x30, 0x20, 0x10, 0x80, 0x60, 0x50, 0x40, 0x00}));
    }
}

TEST(Dib, OtherFormsAndShortBytesAreRefused) {
    const auto withRows = [](Dib dib, std::size_t rowBytes) {
        dib.bytes.resize(dib.bytes.size() + rowBytes, 0);
        return dib.bytes;
    };
    Dib oddMasks = Header(40, 1, 1, 32, 3);
    for (std::uint32_t mask : {0x000000FFu, 0x0000FF00u, 0x00FF0000u}) oddMasks.U32(mask);
    const std::vector<std::vector<std::uint8_t>> refused = {
        {},
        std::vector<std::uint8_t>(39, 0),
        withRows(Header(40, 1, 1, 8, 0), 4),       // a palette
        withRows(Header(40, 1, 1, 16, 0), 4),
        withRows(Header(40, 1, 1, 24, 1), 4),      // run lengths
        withRows(Header(40, 1, 1, 24, 3), 4),      // masks with 24 bits
        withRows(oddMasks, 4),
        withRows(Header(40, 0, 1, 24, 0), 4),
        withRows(Header(40, 1, 0, 24, 0), 4),
        withRows(Header(40, 3, 2, 24, 0), 15),     // rows of 12 bytes, one byte short
        withRows(Header(124, 1, 1, 32, 0), 0),
    };
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        const BgraPicture picture = PictureFromDib(refused[i]);
        EXPECT_EQ(picture.failure, kUnknownForm);
        EXPECT_TRUE(picture.pixels.empty());
    }
    Dib wrongSize = Header(40, 1, 1, 24, 0);
    wrongSize.bytes[0] = 200;  // a header longer than the bytes
    EXPECT_EQ(PictureFromDib(withRows(wrongSize, 4)).failure, kUnknownForm);
}

// The reader's own limit is said before any row is looked at: there are none here.
TEST(Dib, TooLargeIsSaidWithItsSize) {
    const BgraPicture picture = PictureFromDib(Header(40, 100000, -100000, 32, 0).bytes);
    EXPECT_EQ(picture.failure.rfind("图片为100000 × 100000像素，超过了可识别的上限", 0), 0u) << picture.failure;
    EXPECT_TRUE(picture.pixels.empty());
}

// A BMP file's rows start where its file header says, after any gap; the window's own pictures
// (the module's BMP files) read as the tests' own BMP reader reads them.
TEST(Dib, BmpFiles) {
    Dib file;
    file.bytes = {'B', 'M'};
    file.U32(14 + 40 + 2 + 4);  // file size
    file.U32(0);
    file.U32(14 + 40 + 2);  // rows after a 2-byte gap
    Dib dib = Header(40, 1, 1, 24, 0);
    file.bytes.insert(file.bytes.end(), dib.bytes.begin(), dib.bytes.end());
    for (std::uint8_t b : {0xAA, 0xAA, 0x10, 0x20, 0x30, 0}) file.bytes.push_back(b);
    const BgraPicture picture = PictureFromBmp(file.bytes);
    EXPECT_EQ(picture.failure, "");
    EXPECT_EQ(picture.pixels, (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 255}));

    std::vector<std::uint8_t> notBmp = file.bytes;
    notBmp[0] = 'P';
    std::vector<std::uint8_t> rowsInHeader = file.bytes;
    rowsInHeader[10] = 14 + 39;
    for (const auto& refused : {notBmp, rowsInHeader, std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.begin() + 13)})
        EXPECT_EQ(PictureFromBmp(refused).failure, kUnknownForm);

    GenerationRequest request;
    request.moduleText = "BMP file";
    const GenerationResult made = Generate(request);
    const auto expected = testsupport::ReadBmp(made.picture);
    ASSERT_TRUE(expected);
    const BgraPicture read = PictureFromBmp(made.picture);
    ASSERT_EQ(read.width, expected->width);
    ASSERT_EQ(read.height, expected->height);
    for (std::size_t i = 0; i < expected->pixels.size(); ++i) {
        const testsupport::Rgb& p = expected->pixels[i];
        ASSERT_EQ((std::vector<std::uint8_t>(read.pixels.begin() + 4 * i, read.pixels.begin() + 4 * i + 4)),
                  (std::vector<std::uint8_t>{p.b, p.g, p.r, 255}))
            << i;
    }
}

}  // namespace
}  // namespace pixmond::app

// The icon file of pixmond.exe, read back by the layout of the icon format: a 6-byte header, a
// 16-byte entry an image, then each image as a BITMAPINFOHEADER of twice the height, the colour
// rows bottom up and a 1-bit mask.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/icon_file.h"
#include "core/logo.h"

namespace pixmond::app {
namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

TEST(IconFile, HoldsTheLogoAtEachSide) {
    const std::vector<std::uint8_t> icon = LogoIconFile();
    ASSERT_GE(icon.size(), 6u);
    EXPECT_EQ(U16(icon, 0), 0);
    EXPECT_EQ(U16(icon, 2), 1);  // an icon, not a cursor
    ASSERT_EQ(U16(icon, 4), 6);
    std::size_t next = 6 + 6 * 16;
    for (std::size_t i = 0; i < 6; ++i) {
        const int side = std::vector<int>{16, 24, 32, 48, 64, 256}[i];
        SCOPED_TRACE(side);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(icon[entry], side == 256 ? 0 : side);  // 0 stands for 256
        EXPECT_EQ(icon[entry + 1], side == 256 ? 0 : side);
        EXPECT_EQ(U16(icon, entry + 6), 32);
        const std::uint32_t size = U32(icon, entry + 8), offset = U32(icon, entry + 12);
        const std::size_t maskRow = (static_cast<std::size_t>(side) + 31) / 32 * 4;
        EXPECT_EQ(size, 40 + 4u * side * side + maskRow * side);
        ASSERT_EQ(offset, next);  // one after the other, no gaps
        next += size;
        EXPECT_EQ(U32(icon, offset), 40u);
        EXPECT_EQ(U32(icon, offset + 4), static_cast<std::uint32_t>(side));
        EXPECT_EQ(U32(icon, offset + 8), static_cast<std::uint32_t>(2 * side));
        EXPECT_EQ(U16(icon, offset + 14), 32);
        // The top-left pixel is the last row's first; the mask shows every pixel.
        const LogoPicture logo = ShrunkLogo(side);
        const std::size_t rows = offset + 40;
        EXPECT_EQ(U32(icon, rows + 4u * side * (side - 1)), logo.pixels[0]);
        EXPECT_EQ(U32(icon, rows), logo.pixels[static_cast<std::size_t>(side) * (side - 1)]);
        const std::size_t mask = rows + 4u * side * side;
        EXPECT_EQ(std::vector<std::uint8_t>(icon.begin() + mask, icon.begin() + mask + maskRow * side),
                  std::vector<std::uint8_t>(maskRow * side, 0));
    }
    EXPECT_EQ(next, icon.size());
}

}  // namespace
}  // namespace pixmond::app

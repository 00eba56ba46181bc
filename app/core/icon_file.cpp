/*
 * Builds an .ico file in memory from ShrunkLogo at six sides. IconImage makes each one a 32-bit
 * bitmap followed by an all-zero mask. LogoIconFile then writes the 6-byte header, a 16-byte
 * directory entry for each image, and the images back to back in the same order.
 */
#include "core/icon_file.h"

#include "core/logo.h"

namespace pixmond::app {
namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Little-endian: the low 16 bits first, each of them low byte first.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One image of an icon: a BITMAPINFOHEADER of twice the height (colour and mask), the pixels
// bottom-up, then the mask (all visible), each row padded to four bytes.
std::vector<std::uint8_t> IconImage(const LogoPicture& logo) {
    // Reads side * side pixels from logo.pixels, one row at a time.
    const int side = logo.side;
    std::vector<std::uint8_t> image;
    Put32(image, 40);
    Put32(image, static_cast<std::uint32_t>(side));
    Put32(image, static_cast<std::uint32_t>(side * 2));
    Put16(image, 1);
    Put16(image, 32);
    // The six zero fields bring the header to 40 bytes: compression, image size, both resolutions
    // and both colour counts.
    for (int i = 0; i < 6; ++i) Put32(image, 0);
    for (int y = side - 1; y >= 0; --y)
        for (int x = 0; x < side; ++x) Put32(image, logo.pixels[static_cast<std::size_t>(y * side + x)]);
    // Mask rows use 1 bit a pixel, padded to 4 bytes: side 48 gives (79 / 32) * 4 = 8 bytes.
    const std::size_t maskRow = static_cast<std::size_t>((side + 31) / 32) * 4;
    image.insert(image.end(), maskRow * static_cast<std::size_t>(side), 0);
    return image;
}

}  // namespace

std::vector<std::uint8_t> LogoIconFile() {
    constexpr int kSides[] = {16, 24, 32, 48, 64, 256};
    std::vector<std::vector<std::uint8_t>> images;
    for (const int side : kSides) images.push_back(IconImage(ShrunkLogo(side)));
    std::vector<std::uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);  // an icon
    Put16(file, static_cast<unsigned>(images.size()));
    // Images start after the header and directory: 6 + 16 * 6 = 102. The 16-pixel image is 40 +
    // 1024 + 64 = 1128 bytes, so the next one starts at 1230.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int side = kSides[i];
        // A width or height byte of 0 means 256.
        file.push_back(static_cast<std::uint8_t>(side == 256 ? 0 : side));
        file.push_back(static_cast<std::uint8_t>(side == 256 ? 0 : side));
        file.push_back(0);  // no palette
        file.push_back(0);
        Put16(file, 1);   // planes
        Put16(file, 32);  // bits a pixel
        Put32(file, static_cast<std::uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
    return file;
}

}  // namespace pixmond::app

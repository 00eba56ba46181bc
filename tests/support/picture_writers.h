#pragma once
// Picture files written by the formats' own libraries (libpng, libjpeg-turbo, giflib, libwebp),
// for the reader's tests: a file made independently of the code that reads it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Grey pixels, 0 black, row by row from the top; alpha, when not empty, one byte a pixel
// (255 opaque).
struct GreyPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> alpha;
};

std::string PngFile(const GreyPixels& picture);
std::string JpegFile(const GreyPixels& picture, int quality, bool progressive = false);
// The grey levels as palette indices (palette i is grey i); a pixel whose alpha is below 128
// takes the transparent index 1, whose colour is grey 1 (so no opaque pixel may be grey 1).
std::string GifFile(const GreyPixels& picture, bool interlaced = false);
// Lossless unless quality is given (0 to 100).
std::string WebPFile(const GreyPixels& picture, int quality = -1);

// A BMP built field by field from the format's layout: values(x, y) is a palette index for 8
// bits or fewer, else the pixel as stored (24 bits: 0xRRGGBB; 32 bits: the whole word).
struct BmpForm {
    int width = 4, height = 3;
    int bits = 24;
    std::uint32_t header = 40;
    bool topDown = false;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks = {};    // after a 40-byte header, or inside a later one
    std::vector<std::uint32_t> palette = {};  // 0xRRGGBB
    std::function<std::uint32_t(int, int)> values = {};
    std::uint32_t planes = 1;
};

std::string Bmp(const BmpForm& form);

// Files of each format cut short (inside the header, in the middle, a few bytes before the
// pixels end) or, where the format checks its data, overwritten from a third of the way on: a
// reader must refuse each with the decoder's reason, never make a picture up. format is the
// reader's name for it ("PNG", "JPEG", "GIF", "WebP", "BMP"); name says which file and damage,
// and is usable as a file name.
struct DamagedPicture {
    std::string format;
    std::string name;
    std::string file;
};
std::vector<DamagedPicture> DamagedPictures();

}  // namespace testsupport

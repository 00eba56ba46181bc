#pragma once
// Picture files written by the formats' own libraries (libpng, libjpeg-turbo, giflib, libwebp),
// for the reader's tests: a file made independently of the code that reads it.

#include <cstdint>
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

}  // namespace testsupport

#include "png_picture.h"

#include <png.h>

#include "decoding.h"

namespace pixmond::reading::detail {
namespace {

// libpng's simplified reader keeps its own error handling inside: every failure comes back as a
// return value with image.message set, and png_image_free releases whatever it holds.
struct ImageFree {
    png_image& image;
    ~ImageFree() { png_image_free(&image); }
};

}  // namespace

GreyImage DecodePng(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ImageFree release{image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) Damaged("PNG", image.message);
    GreyImage out = WhiteImage(image.width, image.height, maxPixels);
    // libpng turns every colour type and depth into 8-bit grey, laying transparency on the
    // background (white) as it goes.
    image.format = PNG_FORMAT_GRAY;
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, out.pixels.data(), out.width, nullptr)) Damaged("PNG", image.message);
    return out;
}

ColourImage DecodePngColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ImageFree release{image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) Damaged("PNG", image.message);
    ColourImage out = BlankColourImage(image.width, image.height, maxPixels);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 4 * out.width, nullptr)) Damaged("PNG", image.message);
    return out;
}

}  // namespace pixmond::reading::detail

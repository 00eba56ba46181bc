/*
 * Decodes a PNG held in memory into a Picture of RGB pixels with libpng's simplified API,
 * returning nullopt if the header or the image data cannot be read.
 */
#include "support/png.h"

#include <png.h>

#include <cstring>

namespace testsupport {

std::optional<Picture> ReadPng(const std::vector<std::uint8_t>& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    // Asking for PNG_FORMAT_RGB makes libpng convert grey or palette files, so the buffer holds
    // packed rows of three bytes a pixel.
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Picture p;
    p.width = static_cast<std::int32_t>(image.width);
    p.height = static_cast<std::int32_t>(image.height);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) p.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    return p;
}

}  // namespace testsupport

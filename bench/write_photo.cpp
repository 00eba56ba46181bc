// Writes a photo-like picture (photo_like.h) as a colour JPEG of quality 90, as a camera or a
// phone would: the grey made warm, a little more red than blue.
//   pixmond_write_photo WIDTH HEIGHT with|without FILE
// jpeglib.h needs FILE and size_t declared before it.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include <string>
#include <vector>

#include "photo_like.h"

int main(int argc, char** argv) {
    if (argc != 5 || (std::string(argv[3]) != "with" && std::string(argv[3]) != "without")) {
        std::fprintf(stderr, "usage: pixmond_write_photo WIDTH HEIGHT with|without FILE\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    if (width < 64 || height < 64) {
        std::fprintf(stderr, "pixmond_write_photo: at least 64 x 64 pixels\n");
        return 2;
    }
    const std::vector<std::uint8_t> grey = pixmond::bench::PhotoLike(width, height, std::string(argv[3]) == "with");
    std::FILE* file = std::fopen(argv[4], "wb");
    if (!file) {
        std::perror(argv[4]);
        return 1;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* in = grey.data() + std::size_t{info.next_scanline} * width;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<JSAMPLE>(std::min(255, in[x] + 8));
            row[3 * x + 1] = in[x];
            row[3 * x + 2] = static_cast<JSAMPLE>(std::max(0, in[x] - 10));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0 ? 0 : 1;
}

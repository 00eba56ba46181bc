#include "support/picture_writers.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>

namespace testsupport {
namespace {

std::vector<std::uint8_t> Rgba(const GreyPixels& p) {
    std::vector<std::uint8_t> out;
    out.reserve(p.pixels.size() * 4);
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        out.insert(out.end(), {p.pixels[i], p.pixels[i], p.pixels[i]});
        out.push_back(p.alpha.empty() ? 255 : p.alpha[i]);
    }
    return out;
}

int AppendGif(GifFileType* gif, const GifByteType* data, int size) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    return size;
}

[[noreturn]] void JpegFailed(j_common_ptr) { throw std::runtime_error("libjpeg could not write the test picture"); }

}  // namespace

std::string PngFile(const GreyPixels& p) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p.width);
    image.height = static_cast<png_uint_32>(p.height);
    std::vector<std::uint8_t> pixels = p.pixels;
    image.format = PNG_FORMAT_GRAY;
    if (!p.alpha.empty()) {
        image.format = PNG_FORMAT_GA;
        pixels.clear();
        for (std::size_t i = 0; i < p.pixels.size(); ++i) pixels.insert(pixels.end(), {p.pixels[i], p.alpha[i]});
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    out.resize(size);
    return out;
}

// The writer's failure throws through libjpeg's C frames, which hold nothing to release here:
// only for tests, where a failure ends the test anyway.
std::string JpegFile(const GreyPixels& p, int quality, bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = JpegFailed;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(p.width);
    info.image_height = static_cast<JDIMENSION>(p.height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(p.pixels.data()) + std::size_t{info.next_scanline} * p.width;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::string GifFile(const GreyPixels& p, bool interlaced) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &error);
    if (!gif) throw std::runtime_error(GifErrorString(error));
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i), static_cast<GifByteType>(i)};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, p.width, p.height, 8, 0, map) != GIF_ERROR;
    if (ok && !p.alpha.empty()) {
        GraphicsControlBlock control{};
        control.TransparentColor = 1;
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        GifByteType block[4];
        const std::size_t length = EGifGCBToExtension(&control, block);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block) != GIF_ERROR;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, p.width, p.height, interlaced, nullptr) != GIF_ERROR;
    std::vector<GifPixelType> row(static_cast<std::size_t>(p.width));
    const auto put = [&](int y) {
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * p.width + x;
            row[static_cast<std::size_t>(x)] = !p.alpha.empty() && p.alpha[i] < 128 ? 1 : p.pixels[i];
        }
        ok = ok && EGifPutLine(gif, row.data(), p.width) != GIF_ERROR;
    };
    if (interlaced) {
        for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = first; y < p.height; y += step) put(y);
    } else {
        for (int y = 0; y < p.height; ++y) put(y);
    }
    GifFreeMapObject(map);
    ok = EGifCloseFile(gif, &error) != GIF_ERROR && ok;
    if (!ok) throw std::runtime_error("giflib could not write the test picture");
    return out;
}

std::string WebPFile(const GreyPixels& p, int quality) {
    const std::vector<std::uint8_t> rgba = Rgba(p);
    std::uint8_t* data = nullptr;
    const std::size_t size = quality < 0
                                 ? WebPEncodeLosslessRGBA(rgba.data(), p.width, p.height, p.width * 4, &data)
                                 : WebPEncodeRGBA(rgba.data(), p.width, p.height, p.width * 4, static_cast<float>(quality), &data);
    if (size == 0) throw std::runtime_error("libwebp could not write the test picture");
    std::string out(reinterpret_cast<const char*>(data), size);
    WebPFree(data);
    return out;
}

}  // namespace testsupport

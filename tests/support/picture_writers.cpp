/*
 * Encodes grey test pixels as PNG, JPEG, GIF and WebP through each format's library, returning the
 * whole file as a string and throwing std::runtime_error when the library reports failure. BMP
 * files are instead assembled byte by byte from a BmpForm. DamagedPictures encodes one seeded
 * noise picture in every format, then keeps truncated and partly overwritten copies of each file.
 */
#include "support/picture_writers.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>

namespace testsupport {
namespace {

// Each grey byte fills R, G and B, and alpha is 255 when none is given; a non-empty alpha must
// have one entry per pixel.
std::vector<std::uint8_t> Rgba(const GreyPixels& p) {
    std::vector<std::uint8_t> out;
    out.reserve(p.pixels.size() * 4);
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        out.insert(out.end(), {p.pixels[i], p.pixels[i], p.pixels[i]});
        out.push_back(p.alpha.empty() ? 255 : p.alpha[i]);
    }
    return out;
}

// giflib's output callback: UserData is the string handed to EGifOpen, and returning size reports
// every byte as written.
int AppendGif(GifFileType* gif, const GifByteType* data, int size) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    return size;
}

// Replaces libjpeg's error_exit, which must not return, so any libjpeg error becomes an exception.
[[noreturn]] void JpegFailed(j_common_ptr) { throw std::runtime_error("libjpeg could not write the test picture"); }

}  // namespace

std::string PngFile(const GreyPixels& p) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p.width);
    image.height = static_cast<png_uint_32>(p.height);
    std::vector<std::uint8_t> pixels = p.pixels;
    image.format = PNG_FORMAT_GRAY;
    // With alpha, grey and alpha bytes are interleaved as PNG_FORMAT_GA expects, so grey 10 at
    // alpha 255 becomes 10, 255.
    if (!p.alpha.empty()) {
        image.format = PNG_FORMAT_GA;
        pixels.clear();
        for (std::size_t i = 0; i < p.pixels.size(); ++i) pixels.insert(pixels.end(), {p.pixels[i], p.alpha[i]});
    }
    png_alloc_size_t size = 0;
    // The first call, with no buffer, only reports the size needed; the second writes into a
    // string of that size, and resize keeps just the bytes written.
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
    // Set before jpeg_create_compress, so errors raised during creation throw as well.
    errors.error_exit = JpegFailed;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows buffer itself; it is released with std::free once copied.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(p.width);
    info.image_height = static_cast<JDIMENSION>(p.height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // jpeg_set_defaults reads in_color_space, so the grey settings must come first, and quality is
    // set after because the defaults overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Row y starts at y × width; the const_cast only satisfies libjpeg's row type, and the
        // rows are only read.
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
    // Selecting GIF89 allows the graphics control extension written below for transparency.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, p.width, p.height, 8, 0, map) != GIF_ERROR;
    if (ok && !p.alpha.empty()) {
        GraphicsControlBlock control{};
        // Index 1 is the transparent colour, matching the alpha test in put.
        control.TransparentColor = 1;
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        GifByteType block[4];
        const std::size_t length = EGifGCBToExtension(&control, block);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block) != GIF_ERROR;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, p.width, p.height, interlaced, nullptr) != GIF_ERROR;
    std::vector<GifPixelType> row(static_cast<std::size_t>(p.width));
    // put builds row y, sending pixels whose alpha is below 128 to index 1; giflib takes lines in
    // the order given, so callers must pass rows in file order.
    const auto put = [&](int y) {
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * p.width + x;
            row[static_cast<std::size_t>(x)] = !p.alpha.empty() && p.alpha[i] < 128 ? 1 : p.pixels[i];
        }
        ok = ok && EGifPutLine(gif, row.data(), p.width) != GIF_ERROR;
    };
    // Interlaced rows go in four passes; for height 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    if (interlaced) {
        for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = first; y < p.height; y += step) put(y);
    } else {
        for (int y = 0; y < p.height; ++y) put(y);
    }
    GifFreeMapObject(map);
    // The file is closed even after an earlier failure, so the handle is released before the error
    // is thrown.
    ok = EGifCloseFile(gif, &error) != GIF_ERROR && ok;
    if (!ok) throw std::runtime_error("giflib could not write the test picture");
    return out;
}

std::string WebPFile(const GreyPixels& p, int quality) {
    const std::vector<std::uint8_t> rgba = Rgba(p);
    std::uint8_t* data = nullptr;
    // A negative quality selects lossless; each RGBA row is width × 4 bytes.
    const std::size_t size = quality < 0
                                 ? WebPEncodeLosslessRGBA(rgba.data(), p.width, p.height, p.width * 4, &data)
                                 : WebPEncodeRGBA(rgba.data(), p.width, p.height, p.width * 4, static_cast<float>(quality), &data);
    if (size == 0) throw std::runtime_error("libwebp could not write the test picture");
    std::string out(reinterpret_cast<const char*>(data), size);
    WebPFree(data);
    return out;
}

std::string Bmp(const BmpForm& f) {
    std::string out;
    // Writes the low `bytes` bytes of v, least significant first, as BMP stores every number.
    const auto put = [&](std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    };
    // A 12-byte core header uses 16-bit width and height and 3-byte palette entries.
    const bool core = f.header == 12;
    // Masks add to the data offset only after a 40-byte header; longer headers hold them inside.
    const std::size_t masks = f.header == 40 ? f.masks.size() * 4 : 0;
    const std::size_t paletteBytes = f.palette.size() * (core ? 3 : 4);
    // With the defaults (40-byte header, no masks, no palette) the pixels start at 54.
    const std::size_t dataAt = 14 + f.header + masks + paletteBytes;
    // Rows pad to whole 32-bit words: width 5 at 24 bits is 120 bits, (120 + 31) / 32 = 4 words,
    // 16 bytes.
    const std::size_t stride = (static_cast<std::size_t>(f.width) * f.bits + 31) / 32 * 4;
    out += "BM";
    put(dataAt + stride * f.height, 4);
    put(0, 4);
    put(dataAt, 4);
    put(f.header, 4);
    if (core) {
        put(f.width, 2), put(f.height, 2), put(f.planes, 2), put(f.bits, 2);
    } else {
        // A negative height marks top-down rows; the uint32 cast keeps its two's-complement bits.
        put(f.width, 4), put(static_cast<std::uint32_t>(f.topDown ? -f.height : f.height), 4), put(f.planes, 2);
        // After the image size come the two resolution fields, both 2835 pixels per metre.
        put(f.bits, 2), put(f.compression, 4), put(stride * f.height, 4), put(2835, 4), put(2835, 4);
        put(f.palette.size(), 4), put(0, 4);
        // In a header over 40 bytes the masks follow the 40 standard bytes, and resize then pads
        // the rest of the header with zeros.
        for (std::size_t i = 0; i < f.masks.size() && f.header > 40; ++i) put(f.masks[i], 4);
        out.resize(14 + f.header, '\0');
        for (std::size_t i = 0; i < f.masks.size() && f.header == 40; ++i) put(f.masks[i], 4);
    }
    // Little-endian, 0xRRGGBB is stored blue, green, red, plus a zero byte in the 4-byte form.
    for (const std::uint32_t c : f.palette) put(c, core ? 3 : 4);
    for (int row = 0; row < f.height; ++row) {
        // Bottom-up files store the last picture row first.
        const int y = f.topDown ? row : f.height - 1 - row;
        std::string line(stride, '\0');
        for (int x = 0; x < f.width; ++x) {
            const std::uint32_t v = f.values(x, y);
            if (f.bits <= 8) {
                const int perByte = 8 / f.bits;
                // Narrow pixels fill each byte from its high bits: at 4 bits, x = 0 shifts by 4
                // and x = 1 by 0.
                line[static_cast<std::size_t>(x / perByte)] |=
                    static_cast<char>(v << (8 - f.bits * (x % perByte + 1)));
            } else {
                // Wider pixels are stored low byte first, so 24-bit 0xRRGGBB becomes blue, green,
                // red.
                for (int i = 0; i < f.bits / 8; ++i)
                    line[static_cast<std::size_t>(x * f.bits / 8 + i)] = static_cast<char>(v >> (8 * i) & 0xFF);
            }
        }
        out += line;
    }
    return out;
}


std::vector<DamagedPicture> DamagedPictures() {
    GreyPixels noise{40, 30, {}, {}};
    std::mt19937 random(7);
    // Seed 7 makes every run produce the same files; values run from 2 to 255, so no pixel is grey
    // 1, GIF's transparent index.
    for (int i = 0; i < 40 * 30; ++i) noise.pixels.push_back(static_cast<std::uint8_t>(random() % 254 + 2));
    const BmpForm bmpForm{.width = 40, .height = 30, .values = [&](int x, int y) {
                              // Multiplying by 0x010101 copies the grey into all three channels:
                              // 0x80 becomes 0x808080.
                              return noise.pixels[static_cast<std::size_t>(y) * 40 + x] * 0x010101u;
                          }};
    // Lossy WebP's data and a BMP's pixels carry no check: overwritten, they are still a
    // picture (of noise).
    const struct {
        const char* format;
        const char* kind;
        std::string file;
        bool checked;
    } formats[] = {
        {"PNG", "png", PngFile(noise), true},
        {"JPEG", "jpg", JpegFile(noise, 90), true},
        {"JPEG", "progressive.jpg", JpegFile(noise, 90, true), true},
        {"GIF", "gif", GifFile(noise), true},
        {"WebP", "webp", WebPFile(noise), true},
        {"WebP", "lossy.webp", WebPFile(noise, 80), false},
        {"BMP", "bmp", Bmp(bmpForm), false},
    };
    std::vector<DamagedPicture> damaged;
    for (const auto& f : formats) {
        // Cuts at 12 and 30 bytes, at half, and 40 bytes before the end; a name reads like
        // cut-12-of-N.png with N the full size.
        for (const std::size_t keep : {std::size_t{12}, std::size_t{30}, f.file.size() / 2, f.file.size() - 40})
            damaged.push_back({f.format, "cut-" + std::to_string(keep) + "-of-" + std::to_string(f.file.size()) + "." + f.kind,
                               f.file.substr(0, keep)});
        // Only formats marked checked also get an overwritten copy.
        if (!f.checked) continue;
        std::string scribbled = f.file;
        for (std::size_t i = scribbled.size() / 3; i < scribbled.size() * 2 / 3; ++i)
            scribbled[i] = static_cast<char>(0xFF - i % 3);
        damaged.push_back({f.format, std::string("overwritten.") + f.kind, std::move(scribbled)});
    }
    return damaged;
}

}  // namespace testsupport

#include "jpeg_picture.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

#include "decoding.h"

namespace pixmond::reading::detail {
namespace {

// A progressive picture is refined scan by scan, each a pass over the whole picture: a few
// hundred bytes of empty scans would cost minutes. Encoders write about ten.
constexpr int kMaxScans = 64;
// What libjpeg may hold besides our pixels: a progressive picture at the size limit keeps its
// coefficients, two bytes each, for up to three full-size components.
constexpr long kMaxDecoderMemory = 512L << 20;

// libjpeg reports a failure through error_exit, which must not return: it jumps back to the
// setjmp in ReadHeader or ReadPixels. Those two functions, and everything libjpeg calls between,
// hold nothing with a destructor, so the jump skips no clean-up; the caller destroys the
// decompressor afterwards whichever way they ended.
struct JpegReader {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf failed{};
    char reason[JMSG_LENGTH_MAX] = "";
};

JpegReader& ReaderOf(j_common_ptr info) { return *static_cast<JpegReader*>(info->client_data); }

[[noreturn]] void Fail(j_common_ptr info) {
    JpegReader& reader = ReaderOf(info);
    info->err->format_message(info, reader.reason);
    std::longjmp(reader.failed, 1);
}

// Warnings mean damaged data. Past the harmless ones, decoding on would make up the rest of a
// picture, as large as its header claims, from nothing: the file is refused instead.
void Warn(j_common_ptr info, int level) {
    if (level >= 0) return;  // traces, not warnings
    switch (info->err->msg_code) {
        case JWRN_ADOBE_XFORM:
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_JFIF_MAJOR:
        case JWRN_BOGUS_ICC:
            return;
        default:
            Fail(info);
    }
}

void CountScans(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number <= kMaxScans) return;
    JpegReader& reader = ReaderOf(info);
    std::snprintf(reader.reason, sizeof reader.reason, "more than %d scans", kMaxScans);
    std::longjmp(reader.failed, 1);
}

bool ReadHeader(JpegReader& reader, const std::uint8_t* bytes, std::size_t size) {
    if (setjmp(reader.failed)) return false;
    jpeg_create_decompress(&reader.info);
    reader.info.mem->max_memory_to_use = kMaxDecoderMemory;
    reader.info.progress = &reader.progress;
    jpeg_mem_src(&reader.info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&reader.info, TRUE);
    return true;
}

// Rows of `components` bytes a pixel (1 grey, 3 red, green, blue), each `stride` bytes apart.
bool ReadPixels(JpegReader& reader, std::uint8_t* pixels, J_COLOR_SPACE space, std::size_t stride) {
    if (setjmp(reader.failed)) return false;
    reader.info.out_color_space = space;
    jpeg_start_decompress(&reader.info);
    while (reader.info.output_scanline < reader.info.output_height) {
        JSAMPROW row = pixels + std::size_t{reader.info.output_scanline} * stride;
        jpeg_read_scanlines(&reader.info, &row, 1);
    }
    jpeg_finish_decompress(&reader.info);
    return true;
}

struct Destroy {
    JpegReader& reader;
    ~Destroy() { jpeg_destroy_decompress(&reader.info); }
};

// The reader set up, its header read and checked; then decode(reader) makes the image.
template <class Decode>
auto WithReader(std::span<const std::uint8_t> bytes, Decode&& decode) {
    // Large (the jump buffer and the message), and owned by no frame that a jump leaves.
    auto reader = std::make_unique<JpegReader>();
    reader->info.err = jpeg_std_error(&reader->errors);
    reader->errors.error_exit = Fail;
    reader->errors.emit_message = Warn;
    reader->progress.progress_monitor = CountScans;
    reader->info.client_data = reader.get();
    const Destroy destroy{*reader};
    if (!ReadHeader(*reader, bytes.data(), bytes.size())) Damaged("JPEG", reader->reason);
    if (reader->info.jpeg_color_space == JCS_CMYK || reader->info.jpeg_color_space == JCS_YCCK)
        Damaged("JPEG", "pictures in printing colours (CMYK) are not read");
    return decode(*reader);
}

}  // namespace

GreyImage DecodeJpeg(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    return WithReader(bytes, [&](JpegReader& reader) {
        GreyImage out = WhiteImage(reader.info.image_width, reader.info.image_height, maxPixels);
        if (!ReadPixels(reader, out.pixels.data(), JCS_GRAYSCALE, reader.info.image_width))
            Damaged("JPEG", reader.reason);
        return out;
    });
}

ColourImage DecodeJpegColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    return WithReader(bytes, [&](JpegReader& reader) {
        ColourImage out = BlankColourImage(reader.info.image_width, reader.info.image_height, maxPixels);
        // Three bytes a pixel into the first three quarters of each row, then spread out from
        // the right, opaque.
        const auto width = static_cast<std::size_t>(out.width);
        if (!ReadPixels(reader, out.rgba.data(), JCS_RGB, 4 * width)) Damaged("JPEG", reader.reason);
        for (std::size_t y = 0; y < static_cast<std::size_t>(out.height); ++y) {
            std::uint8_t* row = out.rgba.data() + 4 * width * y;
            for (std::size_t x = width; x-- > 0;) {
                row[4 * x + 3] = 255;
                row[4 * x + 2] = row[3 * x + 2];
                row[4 * x + 1] = row[3 * x + 1];
                row[4 * x] = row[3 * x];
            }
        }
        return out;
    });
}

}  // namespace pixmond::reading::detail

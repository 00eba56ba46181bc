/*
 * Reads WebP files with libwebp's advanced decoder into a buffer sized here. DecodeRgba checks the
 * header, refuses animated files, sizes the buffer through BlankColourImage and has libwebp write
 * RGBA straight into it. The colour entry returns that buffer, and the grey entry lays each pixel
 * over white. Every libwebp failure reaches Damaged with a worded reason.
 */
#include "webp_picture.h"

#include <webp/decode.h>

#include "decoding.h"

namespace pixmond::reading::detail {
namespace {

// Statuses not listed fall through to "an unknown fault".
const char* Reason(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OK:
            return "no fault";
        case VP8_STATUS_OUT_OF_MEMORY:
            return "out of memory";
        case VP8_STATUS_INVALID_PARAM:
            return "invalid parameter";
        case VP8_STATUS_BITSTREAM_ERROR:
            return "damaged data (bitstream error)";
        case VP8_STATUS_UNSUPPORTED_FEATURE:
            return "a feature libwebp does not support";
        case VP8_STATUS_SUSPENDED:
            return "decoding suspended";
        case VP8_STATUS_USER_ABORT:
            return "decoding stopped";
        case VP8_STATUS_NOT_ENOUGH_DATA:
            return "the file ends too soon (not enough data)";
    }
    return "an unknown fault";
}

// The picture, 4 bytes a pixel: libwebp gives colour with opacity into memory of ours.
ColourImage DecodeRgba(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    WebPDecoderConfig config;
    // This init fails when the header's decoder version does not match the library that is loaded.
    if (!WebPInitDecoderConfig(&config)) Damaged("WebP", "libwebp is not the version this program was built with");
    if (const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &config.input); status != VP8_STATUS_OK)
        Damaged("WebP", Reason(status));
    if (config.input.has_animation) Damaged("WebP", "animated WebP pictures are not read");
    // The size limit is applied before any decoding work or allocation.
    ColourImage out = BlankColourImage(config.input.width, config.input.height, maxPixels);
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    // The stride is four bytes a pixel, so a 100-pixel-wide picture has rows of 400 bytes. libwebp
    // writes into our buffer and allocates none of its own for the output.
    config.output.u.RGBA = {out.rgba.data(), static_cast<int>(4 * out.width), out.rgba.size()};
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    // This runs before the status check, so it runs on success and on failure alike. With external
    // memory set, it leaves our buffer alone.
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) Damaged("WebP", Reason(status));
    return out;
}

}  // namespace

ColourImage DecodeWebPColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    return DecodeRgba(bytes, maxPixels);
}

GreyImage DecodeWebP(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    // Turned into grey on white.
    const ColourImage colour = DecodeRgba(bytes, maxPixels);
    GreyImage out{std::vector<std::uint8_t>(colour.rgba.size() / 4), colour.width, colour.height};
    const std::uint8_t* in = colour.rgba.data();
    for (std::uint8_t& pixel : out.pixels) {
        // Each RGBA pixel becomes one grey byte, and its alpha lays it over white, so a
        // transparent area reads as white.
        pixel = OnWhite(GreyOf(in[0], in[1], in[2]), in[3]);
        in += 4;
    }
    return out;
}

}  // namespace pixmond::reading::detail

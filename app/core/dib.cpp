/*
 * Reads clipboard and file pictures into BGRA rows from the top. PictureFromDib and PictureFromBmp
 * share FromDib, which checks the header, the form and the size before touching any pixel, and
 * every refusal comes back as a picture with only `failure` set. PictureFromPng instead goes
 * through the reader's decoder and expands its grey result.
 */
#include "core/dib.h"

#include <cstddef>
#include <optional>
#include <string>

#include "core/code_reading.h"
#include "pixmond/reading/bmp_header.h"

namespace pixmond::app {
namespace {

using namespace reading;

constexpr std::string_view kUnknownForm = "它是不能识别的一种，只能识别每像素24位或32位、未压缩的图片。";

BgraPicture Refused(std::string reason) {
    BgraPicture picture;
    picture.failure = std::move(reason);
    return picture;
}

// The usual masks of 32-bit pixels, the only ones taken.
bool UsualMasks(std::span<const std::uint8_t> dib) {
    // Any other masks would need their channels moved, so only this layout is read as is.
    return ReadBmpMask(dib, BmpMask::Red) == 0x00FF0000u && ReadBmpMask(dib, BmpMask::Green) == 0x0000FF00u &&
           ReadBmpMask(dib, BmpMask::Blue) == 0x000000FFu;
}

// rowsAt: where the rows start, from the header's start; nullopt: right after the header (and
// its masks).
BgraPicture FromDib(std::span<const std::uint8_t> dib, std::optional<std::size_t> rowsAt) {
    if (dib.size() < kBmpInfoHeaderSize) return Refused(std::string(kUnknownForm));
    // The size check above makes the header readable.
    const BmpHeader header = *ReadBmpHeader(dib);  // the fields lie inside the first 40 bytes
    const std::int64_t width = header.width, height = header.height;
    const std::uint32_t bits = header.bits;
    if (header.size < kBmpInfoHeaderSize || header.size > dib.size() || width <= 0 || height == 0 ||
        header.planes != 1 || (bits != 24 && bits != 32))
        return Refused(std::string(kUnknownForm));
    if (header.compression == kBmpBitFields) {
        if (bits != 32 || !UsualMasks(dib)) return Refused(std::string(kUnknownForm));
    } else if (header.compression != kBmpUncompressed) {
        return Refused(std::string(kUnknownForm));
    }
    // BmpHeaderEnd gives the end of the header and its masks, the default start of the rows.
    std::size_t offset = BmpHeaderEnd(header);
    // A picture is opaque when it is 24-bit, has a header shorter than V5, or has a V5 header with
    // a zero alpha mask.
    const bool opaque = bits == 24 || header.size < kBmpV5HeaderSize || ReadBmpMask(dib, BmpMask::Alpha) == 0u;
    // A negative height means the rows run top down.
    const std::int64_t rows = height < 0 ? -height : height;
    if (std::string refusal = SizeRefusal(width, rows); !refusal.empty()) return Refused(std::move(refusal));
    if (rowsAt) {
        if (*rowsAt < offset) return Refused(std::string(kUnknownForm));
        offset = *rowsAt;
    }
    // Rows are padded to four bytes: 3 pixels at 24 bits give (72 + 31) / 32 · 4 = 12 bytes, 9 of
    // them pixels.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t pixelBytes = bits / 8;
    // Compared by division, so stride · rows is never computed.
    if (offset > dib.size() || (dib.size() - offset) / stride < static_cast<std::size_t>(rows))
        return Refused(std::string(kUnknownForm));
    BgraPicture picture{static_cast<std::int32_t>(width), static_cast<std::int32_t>(rows),
                        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 4),
                        opaque, {}};
    std::uint8_t* out = picture.pixels.data();
    for (std::int64_t y = 0; y < rows; ++y) {
        // Bottom-up rows are read from the last one, so the output always starts at the top.
        const std::int64_t row = height < 0 ? y : rows - 1 - y;
        const std::uint8_t* in = dib.data() + offset + static_cast<std::size_t>(row) * stride;
        for (std::int64_t x = 0; x < width; ++x, in += pixelBytes, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = bits == 32 ? in[3] : 255;
        }
    }
    return picture;
}

}  // namespace

BgraPicture PictureFromDib(std::span<const std::uint8_t> dib) { return FromDib(dib, std::nullopt); }

BgraPicture PictureFromBmp(std::span<const std::uint8_t> file) {
    const auto rowsAt = BmpRowsAt(file);
    if (!rowsAt || file[0] != 'B' || file[1] != 'M' || *rowsAt < kBmpFileHeaderSize)
        return Refused(std::string(kUnknownForm));
    // The file header gives the row offset from the file's start; FromDib needs it from the DIB's
    // start, 14 bytes later.
    return FromDib(file.subspan(kBmpFileHeaderSize), *rowsAt - kBmpFileHeaderSize);
}

BgraPicture PictureFromPng(std::span<const std::uint8_t> file) {
    if (file.size() < 8 || file[1] != 'P' || file[2] != 'N' || file[3] != 'G') return Refused("它不是PNG图片。");
    PictureFileLoad load = DecodePictureBytes(file);
    if (!load.image) return Refused(std::move(load.failure));
    const reading::GreyImage& grey = *load.image;
    // The grey level goes into blue, green and red alike, and every pixel is opaque.
    BgraPicture picture{grey.width, grey.height, std::vector<std::uint8_t>(grey.pixels.size() * 4), true, {}};
    for (std::size_t i = 0; i < grey.pixels.size(); ++i) {
        const std::uint8_t level = grey.pixels[i];
        picture.pixels[4 * i] = picture.pixels[4 * i + 1] = picture.pixels[4 * i + 2] = level;
        picture.pixels[4 * i + 3] = 255;
    }
    return picture;
}

}  // namespace pixmond::app

#include "core/dib.h"

#include <cstddef>
#include <optional>
#include <string>

#include "core/code_reading.h"

namespace pixmond::app {
namespace {

constexpr std::size_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::size_t kV5HeaderSize = 124;   // BITMAPV5HEADER
constexpr std::size_t kMasksSize = 12;       // red, green, blue
constexpr std::uint32_t kUncompressed = 0;   // BI_RGB
constexpr std::uint32_t kBitFields = 3;      // BI_BITFIELDS

constexpr std::string_view kUnknownForm = "它是不能识别的一种，只能识别每像素24位或32位、未压缩的图片。";

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

BgraPicture Refused(std::string reason) {
    BgraPicture picture;
    picture.failure = std::move(reason);
    return picture;
}

// rowsAt: where the rows start, from the header's start; nullopt: right after the header (and
// its masks).
BgraPicture FromDib(std::span<const std::uint8_t> dib, std::optional<std::size_t> rowsAt) {
    if (dib.size() < kInfoHeaderSize) return Refused(std::string(kUnknownForm));
    const std::uint32_t headerSize = U32(dib, 0);
    const auto width = static_cast<std::int32_t>(U32(dib, 4));
    const auto height = static_cast<std::int32_t>(U32(dib, 8));
    const std::uint16_t planes = U16(dib, 12), bits = U16(dib, 14);
    const std::uint32_t compression = U32(dib, 16);
    if (headerSize < kInfoHeaderSize || headerSize > dib.size() || width <= 0 || height == 0 || planes != 1 ||
        (bits != 24 && bits != 32))
        return Refused(std::string(kUnknownForm));
    std::size_t offset = headerSize;
    if (compression == kBitFields) {
        // The masks follow a 40-byte header, and lie at the same place inside a larger one.
        if (bits != 32 || dib.size() < kInfoHeaderSize + kMasksSize || U32(dib, 40) != 0x00FF0000 ||
            U32(dib, 44) != 0x0000FF00 || U32(dib, 48) != 0x000000FF)
            return Refused(std::string(kUnknownForm));
        if (headerSize == kInfoHeaderSize) offset += kMasksSize;
    } else if (compression != kUncompressed) {
        return Refused(std::string(kUnknownForm));
    }
    const bool opaque = bits == 24 || headerSize < kV5HeaderSize || U32(dib, 52) == 0;
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    if (std::string refusal = SizeRefusal(width, rows); !refusal.empty()) return Refused(std::move(refusal));
    if (rowsAt) {
        if (*rowsAt < offset) return Refused(std::string(kUnknownForm));
        offset = *rowsAt;
    }
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t pixelBytes = bits / 8;
    if (offset > dib.size() || (dib.size() - offset) / stride < static_cast<std::size_t>(rows))
        return Refused(std::string(kUnknownForm));
    BgraPicture picture{width, static_cast<std::int32_t>(rows),
                        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 4),
                        opaque, {}};
    std::uint8_t* out = picture.pixels.data();
    for (std::int64_t y = 0; y < rows; ++y) {
        const std::int64_t row = height < 0 ? y : rows - 1 - y;
        const std::uint8_t* in = dib.data() + offset + static_cast<std::size_t>(row) * stride;
        for (std::int32_t x = 0; x < width; ++x, in += pixelBytes, out += 4) {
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
    constexpr std::size_t kFileHeaderSize = 14;
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M' || U32(file, 10) < kFileHeaderSize)
        return Refused(std::string(kUnknownForm));
    return FromDib(file.subspan(kFileHeaderSize), U32(file, 10) - kFileHeaderSize);
}

BgraPicture PictureFromPng(std::span<const std::uint8_t> file) {
    if (file.size() < 8 || file[1] != 'P' || file[2] != 'N' || file[3] != 'G') return Refused("它不是PNG图片。");
    PictureFileLoad load = DecodePictureBytes(file);
    if (!load.image) return Refused(std::move(load.failure));
    const reading::GreyImage& grey = *load.image;
    BgraPicture picture{grey.width, grey.height, std::vector<std::uint8_t>(grey.pixels.size() * 4), true, {}};
    for (std::size_t i = 0; i < grey.pixels.size(); ++i) {
        const std::uint8_t level = grey.pixels[i];
        picture.pixels[4 * i] = picture.pixels[4 * i + 1] = picture.pixels[4 * i + 2] = level;
        picture.pixels[4 * i + 3] = 255;
    }
    return picture;
}

}  // namespace pixmond::app

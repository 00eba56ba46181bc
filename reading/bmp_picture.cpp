#include "bmp_picture.h"

#include <array>
#include <bit>
#include <string>

#include "decoding.h"
#include "pixmond/reading/bmp_header.h"

namespace pixmond::reading::detail {
namespace {

// The header sizes of the versions read: OS/2's and Windows' first (12), Windows 3 (40), the
// ones with colour masks (52, 56), and Windows 95's and 98's (108, 124).
constexpr std::array<std::uint32_t, 6> kHeaderSizes = {12, 40, 52, 56, 108, 124};

[[noreturn]] void Refuse(const std::string& reason) { Damaged("BMP", reason); }

// A field of the headers, which the file must hold.
template <class T>
T Held(std::optional<T> field) {
    if (!field) Refuse("the file ends inside its header");
    return *field;
}

// One colour channel of a 32-bit pixel: where its bits lie, brought to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t top = 1;  // the largest value the channel's bits hold

    static Channel Of(std::uint32_t mask) {
        Channel c{mask, 0, 1};
        if (mask != 0) {
            c.shift = std::countr_zero(mask);
            if (std::popcount(mask >> c.shift) != static_cast<int>(std::bit_width(mask >> c.shift)))
                Refuse("a colour mask whose bits are not side by side");
            c.top = (std::uint64_t{1} << std::popcount(mask)) - 1;
        }
        return c;
    }
    unsigned Value(std::uint32_t pixel) const {
        return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / top);
    }
};

}  // namespace

GreyImage DecodeBmp(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    const std::uint32_t dataAt = Held(BmpRowsAt(bytes));
    const std::span<const std::uint8_t> dib = bytes.subspan(kBmpFileHeaderSize);
    const std::uint32_t headerSize = Held(BmpHeaderSize(dib));
    bool known = false;
    for (const std::uint32_t size : kHeaderSizes) known = known || size == headerSize;
    if (!known) Refuse("a header of " + std::to_string(headerSize) + " bytes, which no version read has");
    const BmpHeader header = Held(ReadBmpHeader(dib));
    const bool core = headerSize == kBmpCoreHeaderSize;
    const std::int64_t width = header.width, height = header.height;
    const std::uint32_t planes = header.planes, bits = header.bits, compression = header.compression,
                        coloursUsed = header.coloursUsed;
    if (planes != 1) Refuse(std::to_string(planes) + " planes, where there is only ever 1");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        Refuse(std::to_string(bits) + " bits a pixel; 1, 4, 8, 24 and 32 are read");
    if (compression == kBmpBitFields && bits != 32) Refuse("colour masks on a picture of fewer than 32 bits a pixel");
    if (compression != kBmpUncompressed && compression != kBmpBitFields)
        Refuse("compression " + std::to_string(compression) + "; only uncompressed pictures are read");
    // Rows from the bottom up, unless the height is negative.
    const bool topDown = height < 0;
    const std::int64_t rows = topDown ? -height : height;
    if (width < 1 || rows < 1) Refuse(std::to_string(width) + " x " + std::to_string(height) + " pixels");
    CheckPictureSize(width, rows, maxPixels);

    // 32-bit pixels: blue, green, red, unused; or as masks say, which follow a Windows 3 header
    // and are part of the later ones.
    Channel red = Channel::Of(0x00FF0000), green = Channel::Of(0x0000FF00), blue = Channel::Of(0x000000FF), alpha;
    const std::size_t after = kBmpFileHeaderSize + BmpHeaderEnd(header);
    if (compression == kBmpBitFields) {
        red = Channel::Of(Held(ReadBmpMask(dib, BmpMask::Red)));
        green = Channel::Of(Held(ReadBmpMask(dib, BmpMask::Green)));
        blue = Channel::Of(Held(ReadBmpMask(dib, BmpMask::Blue)));
        if (headerSize >= kBmpAlphaHeaderSize) alpha = Channel::Of(Held(ReadBmpMask(dib, BmpMask::Alpha)));
        if (red.mask == 0 || green.mask == 0 || blue.mask == 0) Refuse("a colour mask with no bits");
    }

    // The palette of a picture of 8 bits or fewer, as grey: four bytes a colour (three after
    // the first header), blue first.
    std::array<std::uint8_t, 256> palette{};
    if (bits <= 8) {
        const std::uint32_t most = 1u << bits;
        const std::uint32_t count = coloursUsed == 0 ? most : coloursUsed;
        if (count > most) Refuse(std::to_string(count) + " palette colours for " + std::to_string(bits) + "-bit pixels");
        const std::size_t entry = core ? 3 : 4;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = after + i * entry;
            if (at + 3 > dataAt) Refuse("the palette runs into the pixels");
            // Read as a four-byte field, which the file must hold.
            if (at > bytes.size() || bytes.size() - at < 4) Refuse("the file ends inside its header");
            palette[i] = GreyOf(bytes[at + 2], bytes[at + 1], bytes[at]);
        }
    }

    // Each row padded to whole four-byte words.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    const std::uint64_t needed = std::uint64_t{dataAt} + stride * static_cast<std::uint64_t>(rows);
    if (dataAt < after) Refuse("the pixels start inside the header");
    if (needed > bytes.size())
        Refuse("the file ends before its pixels do: it has " + std::to_string(bytes.size()) + " bytes of " +
               std::to_string(needed));

    GreyImage out = WhiteImage(width, rows, maxPixels);
    const auto w = static_cast<std::size_t>(width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(rows); ++y) {
        const std::size_t fileRow = topDown ? y : static_cast<std::size_t>(rows) - 1 - y;
        const std::uint8_t* in = bytes.data() + dataAt + fileRow * stride;
        std::uint8_t* row = out.pixels.data() + y * w;
        switch (bits) {
            case 1:
            case 4:
            case 8: {
                const unsigned perByte = 8 / bits, mask = (1u << bits) - 1;
                for (std::size_t x = 0; x < w; ++x) {
                    const unsigned shift = 8 - bits * (static_cast<unsigned>(x % perByte) + 1);
                    row[x] = palette[in[x / perByte] >> shift & mask];
                }
                break;
            }
            case 24:
                for (std::size_t x = 0; x < w; ++x, in += 3) row[x] = GreyOf(in[2], in[1], in[0]);
                break;
            default:
                for (std::size_t x = 0; x < w; ++x, in += 4) {
                    const std::uint32_t pixel = std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 |
                                                std::uint32_t{in[2]} << 16 | std::uint32_t{in[3]} << 24;
                    const std::uint8_t grey = GreyOf(red.Value(pixel), green.Value(pixel), blue.Value(pixel));
                    row[x] = alpha.mask ? OnWhite(grey, alpha.Value(pixel)) : grey;
                }
        }
    }
    return out;
}

}  // namespace pixmond::reading::detail

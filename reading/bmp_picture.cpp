#include "bmp_picture.h"

#include <array>
#include <bit>
#include <optional>
#include <span>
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

// How the pixels are told: 32-bit pixels by their masks (blue, green, red, unused unless masks
// say otherwise), pictures of 8 bits or fewer by their palette, as grey.
struct Colours {
    Channel red = Channel::Of(0x00FF0000), green = Channel::Of(0x0000FF00), blue = Channel::Of(0x000000FF), alpha;
    std::array<std::uint8_t, 256> palette{};
};

// The file's headers, each field checked: the header of a version read, one plane, a depth
// read, no compression, a size inside the limit.
struct Layout {
    BmpHeader header;
    std::uint32_t dataAt = 0;  // where the rows start
    std::int64_t rows = 0;
    bool topDown = false;  // rows from the top, as a negative height says; else from the bottom
    std::size_t after = 0;  // where the headers (and the masks after a Windows 3 header) end
};

Layout ReadLayout(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    Layout layout;
    layout.dataAt = Held(BmpRowsAt(bytes));
    const std::span<const std::uint8_t> dib = bytes.subspan(kBmpFileHeaderSize);
    const std::uint32_t headerSize = Held(BmpHeaderSize(dib));
    bool known = false;
    for (const std::uint32_t size : kHeaderSizes) known = known || size == headerSize;
    if (!known) Refuse("a header of " + std::to_string(headerSize) + " bytes, which no version read has");
    const BmpHeader header = layout.header = Held(ReadBmpHeader(dib));
    if (header.planes != 1) Refuse(std::to_string(header.planes) + " planes, where there is only ever 1");
    const std::uint32_t bits = header.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        Refuse(std::to_string(bits) + " bits a pixel; 1, 4, 8, 24 and 32 are read");
    if (header.compression == kBmpBitFields && bits != 32)
        Refuse("colour masks on a picture of fewer than 32 bits a pixel");
    if (header.compression != kBmpUncompressed && header.compression != kBmpBitFields)
        Refuse("compression " + std::to_string(header.compression) + "; only uncompressed pictures are read");
    layout.topDown = header.height < 0;
    layout.rows = layout.topDown ? -header.height : header.height;
    if (header.width < 1 || layout.rows < 1)
        Refuse(std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels");
    CheckPictureSize(header.width, layout.rows, maxPixels);
    layout.after = kBmpFileHeaderSize + BmpHeaderEnd(header);
    return layout;
}

// The masks, which follow a Windows 3 header and are part of the later ones; then the palette of
// a picture of 8 bits or fewer: four bytes a colour (three after the first header), blue first.
Colours ReadColours(std::span<const std::uint8_t> bytes, const Layout& layout) {
    const BmpHeader& header = layout.header;
    Colours colours;
    if (header.compression == kBmpBitFields) {
        const std::span<const std::uint8_t> dib = bytes.subspan(kBmpFileHeaderSize);
        colours.red = Channel::Of(Held(ReadBmpMask(dib, BmpMask::Red)));
        colours.green = Channel::Of(Held(ReadBmpMask(dib, BmpMask::Green)));
        colours.blue = Channel::Of(Held(ReadBmpMask(dib, BmpMask::Blue)));
        if (header.size >= kBmpAlphaHeaderSize) colours.alpha = Channel::Of(Held(ReadBmpMask(dib, BmpMask::Alpha)));
        if (colours.red.mask == 0 || colours.green.mask == 0 || colours.blue.mask == 0)
            Refuse("a colour mask with no bits");
    }
    if (header.bits > 8) return colours;
    const std::uint32_t most = 1u << header.bits;
    const std::uint32_t count = header.coloursUsed == 0 ? most : header.coloursUsed;
    if (count > most)
        Refuse(std::to_string(count) + " palette colours for " + std::to_string(header.bits) + "-bit pixels");
    const std::size_t entry = header.size == kBmpCoreHeaderSize ? 3 : 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = layout.after + i * entry;
        if (at + 3 > layout.dataAt) Refuse("the palette runs into the pixels");
        // Read as a four-byte field, which the file must hold.
        if (at > bytes.size() || bytes.size() - at < 4) Refuse("the file ends inside its header");
        colours.palette[i] = GreyOf(bytes[at + 2], bytes[at + 1], bytes[at]);
    }
    return colours;
}

// The bytes from one row to the next, each padded to whole four-byte words, once the file is
// found to hold every row after its headers.
std::uint64_t CheckedStride(std::span<const std::uint8_t> bytes, const Layout& layout) {
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(layout.header.width) * layout.header.bits + 31) / 32 * 4;
    const std::uint64_t needed = std::uint64_t{layout.dataAt} + stride * static_cast<std::uint64_t>(layout.rows);
    if (layout.dataAt < layout.after) Refuse("the pixels start inside the header");
    if (needed > bytes.size())
        Refuse("the file ends before its pixels do: it has " + std::to_string(bytes.size()) + " bytes of " +
               std::to_string(needed));
    return stride;
}

// One row of the file's pixels as grey, w pixels of the given depth.
void GreyRow(const std::uint8_t* in, std::uint8_t* row, std::size_t w, std::uint32_t bits, const Colours& colours) {
    switch (bits) {
        case 1:
        case 4:
        case 8: {
            const unsigned perByte = 8 / bits, mask = (1u << bits) - 1;
            for (std::size_t x = 0; x < w; ++x) {
                const unsigned shift = 8 - bits * (static_cast<unsigned>(x % perByte) + 1);
                row[x] = colours.palette[in[x / perByte] >> shift & mask];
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
                const std::uint8_t grey =
                    GreyOf(colours.red.Value(pixel), colours.green.Value(pixel), colours.blue.Value(pixel));
                row[x] = colours.alpha.mask ? OnWhite(grey, colours.alpha.Value(pixel)) : grey;
            }
    }
}

}  // namespace

GreyImage DecodeBmp(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    const Layout layout = ReadLayout(bytes, maxPixels);
    const Colours colours = ReadColours(bytes, layout);
    const std::uint64_t stride = CheckedStride(bytes, layout);
    GreyImage out = WhiteImage(layout.header.width, layout.rows, maxPixels);
    const auto w = static_cast<std::size_t>(layout.header.width);
    const auto rows = static_cast<std::size_t>(layout.rows);
    for (std::size_t y = 0; y < rows; ++y) {
        const std::size_t fileRow = layout.topDown ? y : rows - 1 - y;
        GreyRow(bytes.data() + layout.dataAt + fileRow * stride, out.pixels.data() + y * w, w, layout.header.bits,
                colours);
    }
    return out;
}

}  // namespace pixmond::reading::detail

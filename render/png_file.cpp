/*
 * Holds the PNG pieces the picture writers share. Crc32 computes the chunk checksum and CloseChunk
 * fills in a chunk's length and CRC. WritePngHead lays down the signature, IHDR and PLTE of a
 * one-bit, two-colour palette picture. PngWithoutZlib draws and packs the rows, writes that head,
 * appends the DeflateScanlines stream as one IDAT chunk, closes it, then adds the end chunk.
 */
#include "pixmond/render/png_file.h"

#include <cstring>

#include "pixmond/render/layout.h"
#include "pixmond/render/scanline_deflate.h"

namespace pixmond::render {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The reflected table of the polynomial 0xEDB88320, built by the compiler.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

void PutBig32(std::uint8_t* at, std::uint32_t v) noexcept {
    at[0] = static_cast<std::uint8_t>(v >> 24);
    at[1] = static_cast<std::uint8_t>(v >> 16);
    at[2] = static_cast<std::uint8_t>(v >> 8);
    at[3] = static_cast<std::uint8_t>(v);
}

}  // namespace

// The value is inverted on entry and on exit, so passing an earlier result continues a CRC across
// several spans.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) noexcept {
    crc = ~crc;
    for (const std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The CRC covers type and data, not the length. The caller needs room for the head, length data
// bytes and the tail at chunk.
void CloseChunk(std::uint8_t* chunk, std::size_t length) noexcept {
    PutBig32(chunk, static_cast<std::uint32_t>(length));
    PutBig32(chunk + kPngChunkHead + length, Crc32({chunk + 4, 4 + length}));
}

// o needs kPngHeadBytes. Palette index 0 is the background and 1 the foreground, so a packed bit
// of 1 shows the foreground.
void WritePngHead(std::int32_t width, std::int32_t height, Colour background, Colour foreground,
                  std::uint8_t* o) noexcept {
    std::memcpy(o, kSignature, 8);
    std::uint8_t* ihdr = o + 8;
    std::memcpy(ihdr + 4, "IHDR", 4);
    PutBig32(ihdr + 8, static_cast<std::uint32_t>(width));
    PutBig32(ihdr + 12, static_cast<std::uint32_t>(height));
    // 1 bit a pixel, palette, deflate, no filter method beyond the standard, no interlacing.
    const std::uint8_t settings[5] = {1, 3, 0, 0, 0};
    std::memcpy(ihdr + 16, settings, 5);
    CloseChunk(ihdr, 13);
    // PLTE starts right after IHDR's head, 13 data bytes and CRC.
    std::uint8_t* plte = ihdr + kPngChunkHead + 13 + kPngChunkTail;
    std::memcpy(plte + 4, "PLTE", 4);
    std::uint8_t* colour = plte + kPngChunkHead;
    for (const Colour c : {background, foreground}) {
        *colour++ = static_cast<std::uint8_t>(c & 0xFF);
        *colour++ = static_cast<std::uint8_t>((c >> 8) & 0xFF);
        *colour++ = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    }
    CloseChunk(plte, 6);
}

// rows and out are caller-owned buffers, reused across calls. rows is zero-filled, so each row's
// filter byte stays 0 (no filter).
void PngWithoutZlib(const Symbol& symbol, const PictureOptions& options, std::vector<std::uint8_t>& rows,
                    std::vector<std::uint8_t>& out) {
    const Layout layout(symbol.size(), options);
    const std::size_t rowBytes = PngRowBytes(layout.width());
    rows.assign(rowBytes * static_cast<std::size_t>(layout.height()), 0);
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(layout.width()));
    // Rows of the same symbol row repeat: drawn once, copied after.
    std::int32_t shown = -2;
    for (std::int32_t y = 0; y < layout.height(); ++y) {
        std::uint8_t* row = rows.data() + rowBytes * static_cast<std::size_t>(y);
        const std::int32_t symbolRow = layout.SymbolRow(y);
        if (symbolRow == shown) {
            // The copy includes the filter byte of the row above.
            std::memcpy(row, row - rowBytes, rowBytes);
            continue;
        }
        shown = symbolRow;
        layout.FillRow(symbol, y, cells.data());
        PackRow(cells.data(), layout.width(), row + 1);
    }
    // One IDAT chunk: the head, then the stream appended in place, then the chunk closed.
    out.assign(kPngHeadBytes + kPngChunkHead, 0);
    WritePngHead(layout.width(), layout.height(), options.background, options.foreground, out.data());
    std::memcpy(out.data() + kPngHeadBytes + 4, "IDAT", 4);
    DeflateScanlines(rows, rowBytes, out);
    // The data length is whatever DeflateScanlines appended.
    const std::size_t length = out.size() - kPngHeadBytes - kPngChunkHead;
    // Room for the CRC that CloseChunk writes after the data.
    out.resize(out.size() + kPngChunkTail);
    CloseChunk(out.data() + kPngHeadBytes, length);
    out.insert(out.end(), kPngEnd.begin(), kPngEnd.end());
}

}  // namespace pixmond::render

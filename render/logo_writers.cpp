/*
 * Writes the full-colour files of a picture with a logo. WriteTruecolourPng wraps an already
 * compressed zlib stream into a signature, an IHDR, a single IDAT and the end chunk. WriteLogoBmp
 * takes rows from a LogoPainter, bottom row first, and reorders each pixel for BMP. RgbaPng lays
 * RGBA pixels out as unfiltered scan lines, compresses them with DeflateScanlines and hands them
 * to WriteTruecolourPng.
 */
#include "logo_writers.h"

#include <cstring>

#include "pixmond/picture.h"
#include "pixmond/render/png_file.h"
#include "pixmond/render/scanline_deflate.h"

namespace pixmond::render::detail {
namespace {

// PNG stores its integers big-endian.
void PutBig32(std::uint8_t* at, std::uint32_t v) noexcept {
    at[0] = static_cast<std::uint8_t>(v >> 24);
    at[1] = static_cast<std::uint8_t>(v >> 16);
    at[2] = static_cast<std::uint8_t>(v >> 8);
    at[3] = static_cast<std::uint8_t>(v);
}

// One chunk of the given type and data, whole.
void Chunk(const char* type, std::span<const std::uint8_t> data, const ByteSink& sink) {
    // Layout: the length and type head, the data, then the CRC tail; CloseChunk writes the length
    // and the CRC over type and data.
    std::vector<std::uint8_t> chunk(kPngChunkHead + data.size() + kPngChunkTail);
    std::memcpy(chunk.data() + 4, type, 4);
    if (!data.empty()) std::memcpy(chunk.data() + kPngChunkHead, data.data(), data.size());
    CloseChunk(chunk.data(), data.size());
    sink(chunk);
}

}  // namespace

// rows must already be the complete zlib stream; all of it goes into one IDAT chunk.
void WriteTruecolourPng(std::int32_t width, std::int32_t height, int channels, std::span<const std::uint8_t> rows,
                        const ByteSink& sink) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    sink(std::span<const std::uint8_t>(kSignature));
    std::uint8_t ihdr[13];
    PutBig32(ihdr, static_cast<std::uint32_t>(width));
    PutBig32(ihdr + 4, static_cast<std::uint32_t>(height));
    // 8 bits a channel, truecolour (with alpha for 4 channels), deflate, no interlacing.
    const std::uint8_t settings[5] = {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0};
    std::memcpy(ihdr + 8, settings, 5);
    Chunk("IHDR", ihdr, sink);
    Chunk("IDAT", rows, sink);
    sink(std::span<const std::uint8_t>(kPngEnd));
}

// BMP stores rows bottom to top, hence y counts down. Pixels are written blue, green, red, so red
// and blue are swapped. The row's padding past 3 × width stays zero from its initialisation.
void WriteLogoBmp(LogoPainter& painter, const ByteSink& sink) {
    const std::int32_t width = painter.layout().width(), height = painter.layout().height();
    std::uint8_t header[kBmpHeaderBytes];
    WriteBmpHeader(width, height, header);
    sink(std::span<const std::uint8_t>(header));
    std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(width)), row(BmpStride(width), 0);
    for (std::int32_t y = height - 1; y >= 0; --y) {
        painter.FillRow(y, rgb.data());
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            row[3 * x] = rgb[3 * x + 2];
            row[3 * x + 1] = rgb[3 * x + 1];
            row[3 * x + 2] = rgb[3 * x];
        }
        sink(std::span<const std::uint8_t>(row));
    }
}

// rgba must hold 4 × width × height bytes. DeflateScanlines is given the row length including the
// filter byte, so it can match each row against the one above.
std::vector<std::uint8_t> RgbaPng(const std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height) {
    const std::size_t pixelBytes = 4 * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> rows((1 + pixelBytes) * static_cast<std::size_t>(height)), stream, file;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        rows[y * (1 + pixelBytes)] = 0;  // no filter
        std::memcpy(rows.data() + y * (1 + pixelBytes) + 1, rgba.data() + y * pixelBytes, pixelBytes);
    }
    DeflateScanlines(rows, 1 + pixelBytes, stream);
    WriteTruecolourPng(width, height, 4, stream,
                       [&](std::span<const std::uint8_t> part) { file.insert(file.end(), part.begin(), part.end()); });
    return file;
}

}  // namespace pixmond::render::detail

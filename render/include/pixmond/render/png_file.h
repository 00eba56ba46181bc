#pragma once
// The PNG file around a picture's compressed scan lines, one format for every PNG writer (the
// zlib writer in png.h and the batch page's, compressed without zlib): a signature, IHDR (1 bit
// a pixel, a palette, no interlacing), PLTE (index 0 the background, 1 the foreground), the
// zlib stream in IDAT chunks, and IEND. Builds without zlib take it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pixmond/colour.h"
#include "pixmond/qr.h"
#include "pixmond/render/options.h"

namespace pixmond::render {

// The CRC-32 of PNG chunks (and zlib's crc32): crc is the value of the bytes before, 0 at first.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0) noexcept;

// A chunk's bytes around its data: the length and type before, the CRC after.
inline constexpr std::size_t kPngChunkHead = 8;
inline constexpr std::size_t kPngChunkTail = 4;

// The signature, IHDR and PLTE: the first kPngHeadBytes bytes of every file.
// Preconditions (not checked): 1 <= width, height <= kMaxDrawnPictureSide; out holds kPngHeadBytes.
inline constexpr std::size_t kPngHeadBytes = 51;
void WritePngHead(std::int32_t width, std::int32_t height, Colour background, Colour foreground,
                  std::uint8_t* out) noexcept;

// Makes a chunk of the `length` data bytes at chunk + kPngChunkHead, its type at chunk + 4
// already in place: writes the length before them and the CRC after (kPngChunkTail bytes).
void CloseChunk(std::uint8_t* chunk, std::size_t length) noexcept;

// The IEND chunk that ends every file.
inline constexpr std::array<std::uint8_t, 12> kPngEnd = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

// The length of a raw scan line as PNG compresses it: a filter byte of 0 (none), then the
// row's pixels packed by PackRow (layout.h).
inline constexpr std::size_t PngRowBytes(std::int32_t width) noexcept {
    return 1 + (static_cast<std::size_t>(width) + 7) / 8;
}

// The whole file of a symbol's picture with its scan lines compressed by DeflateScanlines
// (scanline_deflate.h) instead of zlib, for builds that have none: the pixels of Png's picture
// of the same options in a larger file, into out (replaced). rows: the raw scan lines, kept by
// the caller from picture to picture. Throws as Layout does.
void PngWithoutZlib(const Symbol& symbol, const PictureOptions& options, std::vector<std::uint8_t>& rows,
                    std::vector<std::uint8_t>& out);

}  // namespace pixmond::render

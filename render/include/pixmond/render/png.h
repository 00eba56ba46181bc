#pragma once
// PNG pictures: 1 bit a pixel with a two-colour palette (index 0 background, 1 foreground), no
// interlacing, no filter, zlib level 9; the pixels of the BMP picture of the same options.

#include <cstdint>
#include <vector>

#include "pixmond/qr.h"
#include "pixmond/render/options.h"

namespace pixmond::render {

// Draws and compresses one row at a time into the sink, so memory stays at a few rows and
// zlib's window however large the picture. Throws std::invalid_argument for options out of
// range, std::bad_alloc when libpng cannot go on, and whatever the sink throws.
void WritePng(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink);

// The whole file in memory (the compressed file only: a few hundred kilobytes at most).
std::vector<std::uint8_t> Png(const Symbol& symbol, const PictureOptions& options);

}  // namespace pixmond::render

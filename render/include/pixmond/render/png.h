#pragma once
// PNG pictures: 1 bit a pixel with a two-colour palette (index 0 background, 1 foreground), no
// interlacing, no filter, zlib level 6 (the filtered strategy where a module is several pixels
// wide) with a window no longer than the picture; the pixels of the BMP picture of the same
// options.

#include <cstdint>
#include <vector>

#include "pixmond/qr.h"
#include "pixmond/render/options.h"

namespace pixmond::render {

// Draws and compresses rows as they come, so memory stays at a few buffers and zlib's window
// however large the picture; a small picture reaches the sink in one piece. Each thread keeps
// its compressor for its next pictures (reset, not made anew), so a run of pictures allocates
// nothing after the first. Throws pixmond::ModuleFailure for options out of range (see layout.h),
// std::bad_alloc when zlib cannot go on, and whatever the sink throws.
void WritePng(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink);

// The whole file in memory (the compressed file only: a few hundred kilobytes at most).
std::vector<std::uint8_t> Png(const Symbol& symbol, const PictureOptions& options);

}  // namespace pixmond::render

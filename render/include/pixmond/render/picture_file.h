#pragma once
// A picture file of a symbol in one of the formats programs save: the bytes pixmond-cli writes,
// and the window's "另存为…" too.

#include <cstdint>
#include <vector>

#include "pixmond/qr.h"
#include "pixmond/render/options.h"
#include "pixmond/render/png.h"

namespace pixmond::render {

enum class PictureFormat { Png, Svg, Bmp };

// Draws the file into sink: BMP row by row, PNG through the caller's writer (kept for its next
// pictures), SVG in one piece. Throws as the format's writer does, and whatever the sink throws.
void WritePictureFile(PictureFormat format, const Symbol& symbol, const PictureOptions& options,
                      const ByteSink& sink, PngWriter& png);

// The whole file in memory.
std::vector<std::uint8_t> PictureFile(PictureFormat format, const Symbol& symbol, const PictureOptions& options);

}  // namespace pixmond::render

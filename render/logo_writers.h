#pragma once
// The picture files of a code with a logo, which takes colours beyond the two of the code: BMP
// and PNG in full colour (png.cpp compresses the PNG's rows), and the PNG that an SVG embeds.

#include <cstdint>
#include <vector>

#include "pixmond/render/logo.h"
#include "pixmond/render/options.h"

namespace pixmond::render::detail {

// A 24-bit BMP of the painter's picture, row by row into sink (the same header as every BMP).
void WriteLogoBmp(LogoPainter& painter, const ByteSink& sink);

// The PNG file of width × height pixels of 8-bit channels (3: red, green, blue; 4: with
// opacity) around `rows`, the zlib stream of its scan lines, into sink.
void WriteTruecolourPng(std::int32_t width, std::int32_t height, int channels, std::span<const std::uint8_t> rows,
                        const ByteSink& sink);

// A PNG of width × height pixels in red, green, blue and opacity (4 bytes a pixel, row by row),
// compressed without zlib (scanline_deflate.h): the logo an SVG embeds.
std::vector<std::uint8_t> RgbaPng(const std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height);

}  // namespace pixmond::render::detail

#pragma once
// 24-bit BMP pictures: a 54-byte header, no colour table, rows bottom-up, 3 bytes a pixel in
// the order blue, green, red, each row padded with zeros to a multiple of 4 bytes. The same
// bytes as the module's CreateQrCode for the same symbol, size and colours at quiet zone 2.

#include <cstdint>
#include <vector>

#include "pixmond/qr.h"
#include "pixmond/render/options.h"

namespace pixmond::render {

// The whole file. Throws pixmond::ModuleFailure for options out of range (see layout.h), std::bad_alloc.
std::vector<std::uint8_t> Bmp(const Symbol& symbol, const PictureOptions& options);

// The same bytes into a sink: the header, then one row at a time, so memory stays at a row
// however large the picture. Throws as Bmp, and whatever the sink throws.
void WriteBmp(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink);

}  // namespace pixmond::render

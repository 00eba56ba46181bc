#pragma once
// SVG pictures: the symbol as one path of dark modules on a background rectangle.

#include <string>

#include "pixmond/qr.h"
#include "pixmond/render/options.h"

namespace pixmond::render {

// An SVG of options.width × options.height pixels: a square of size + 2 × quiet zone module
// units centred on the background, as large as the shorter side allows (not rounded to whole
// pixels), the dark modules one path. Throws pixmond::ModuleFailure for options out of range (see layout.h).
std::string Svg(const Symbol& symbol, const PictureOptions& options);

// "#RRGGBB" for a module colour.
std::string HtmlColour(Colour colour);

}  // namespace pixmond::render

#include "pixmond/render/picture_file.h"

#include <string>

#include "pixmond/render/bmp.h"
#include "pixmond/render/svg.h"

namespace pixmond::render {

void WritePictureFile(PictureFormat format, const Symbol& symbol, const PictureOptions& options,
                      const ByteSink& sink, PngWriter& png) {
    switch (format) {
        case PictureFormat::Bmp: WriteBmp(symbol, options, sink); return;
        case PictureFormat::Png: png.Write(symbol, options, sink); return;
        case PictureFormat::Svg: {
            const std::string svg = Svg(symbol, options);
            sink({reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()});
            return;
        }
    }
}

std::vector<std::uint8_t> PictureFile(PictureFormat format, const Symbol& symbol, const PictureOptions& options) {
    std::vector<std::uint8_t> bytes;
    PngWriter png;
    WritePictureFile(
        format, symbol, options, [&](std::span<const std::uint8_t> part) { bytes.insert(bytes.end(), part.begin(), part.end()); },
        png);
    return bytes;
}

}  // namespace pixmond::render

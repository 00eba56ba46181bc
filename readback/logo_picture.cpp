#include "pixmond/readback/logo_picture.h"

#include <algorithm>
#include <array>

#include "pixmond/reading/read_codes.h"
#include "pixmond/render/bmp.h"

namespace pixmond::readback {

reading::ColourImage ReadLogo(std::span<const std::uint8_t> fileBytes) {
    return reading::DecodeColourPicture(fileBytes, kMaxLogoPixels);
}

render::LogoOptions LogoOptionsOf(const reading::ColourImage& logo, std::int32_t side) noexcept {
    return {logo.rgba, logo.width, logo.height, side};
}

UnreadableWithLogo::UnreadableWithLogo()
    : std::runtime_error(
          "the code cannot be read back even with the smallest logo: use a simpler logo, a larger picture, or level H") {}

namespace {

bool Finds(std::span<const std::uint8_t> file, std::string_view data) {
    const reading::GreyImage grey = reading::DecodePicture(file);
    // As it is, and at half the size with each pixel the mean of four: a camera sees the
    // picture less sharply than the file holds it.
    for (const reading::Look look : {reading::Look::Plain, reading::Look::Halved}) {
        const auto codes = reading::ReadCodesWith(grey.Picture(), std::span(&look, 1));
        if (std::none_of(codes.begin(), codes.end(), [&](const reading::FoundCode& c) { return c.bytes == data; }))
            return false;
    }
    return true;
}

}  // namespace

bool ReadsBack(render::PictureFormat format, const Symbol& symbol, const render::PictureOptions& options,
               std::span<const std::uint8_t> file, std::string_view data) {
    // The PNG as it is (libpng turns its colours grey by their light), then the same pixels as
    // a BMP (grey by luma, as most readers take a camera's frame), or a smaller copy of them.
    const bool fits = std::int64_t{options.width} * options.height <= kMaxCheckedPixels;
    if (fits && format == render::PictureFormat::Png && !Finds(file, data)) return false;
    if (fits && format == render::PictureFormat::Bmp) return Finds(file, data);
    render::PictureOptions smaller = options;
    if (!fits) {
        // A square picture at a whole number of pixels a module, at most kMaxCheckedPixels.
        const std::int32_t modules = symbol.size() + 2 * options.quietZone;
        const std::int32_t scale = render::Layout(symbol.size(), options).pixelsPerModule();
        smaller.width = smaller.height = modules * std::clamp<std::int32_t>(2048 / modules, 1, scale);
    }
    return Finds(render::Bmp(symbol, smaller), data);
}

CheckedPicture CheckedPictureFile(render::PictureFormat format, const Symbol& symbol,
                                  const render::PictureOptions& options, std::string_view data) {
    if (!options.logo.present()) return {render::PictureFile(format, symbol, options), 0};
    render::PictureOptions tried = options;
    for (std::int32_t side = render::CheckLogo(symbol, options.logo); side >= render::kSmallestLogoSide; side -= 2) {
        tried.logo.side = side;
        std::vector<std::uint8_t> bytes = render::PictureFile(format, symbol, tried);
        if (ReadsBack(format, symbol, tried, bytes, data)) return {std::move(bytes), side};
    }
    throw UnreadableWithLogo();
}

}  // namespace pixmond::readback

/*
 * Checks that a logo fits a symbol and paints a picture with the logo centred in a square of
 * cleared modules. CheckLogo needs level Q or H, a pixel buffer matching the logo's size, and an
 * odd side no larger than LargestLogoSide, which is taken from the symbol's codewords.
 * LogoPainter's constructor runs that check, places the logo inside the square in pixels, and
 * blends it once onto the background as RGB. FillRow then paints one pixel row at a time from the
 * layout's cells, clearing the square and copying the blended logo over it. Scaled box-filters the
 * logo to any size as RGBA instead.
 */
#include "pixmond/render/logo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "pixmond/failure.h"

namespace pixmond::render {
namespace {

// Every refusal in this file is raised as a BadPicture failure attributed to CheckLogo.
[[noreturn]] void Refuse(std::string message) {
    FailureRecord record = MakeFailureRecord("pixmond::render", "CheckLogo", std::move(message));
    record.kind = FailureKind::BadPicture;
    throw ModuleFailure(std::move(record));
}

// The logo scaled to width × height: each pixel the mean of the source pixels it covers (at
// least one, so a logo smaller than its place is enlarged pixel by pixel), weighted by their
// opacity. put(x, y, sums) receives the sums of red, green and blue times opacity, of the
// opacity, and the count of pixels.
struct Sums {
    // One source pixel adds at most 255 × 255 to a colour sum, so 64 bits hold any box of a logo
    // whose byte count fits in memory.
    std::uint64_t red = 0, green = 0, blue = 0, alpha = 0, count = 0;
};

// Source range [x0, x1) is found by integer division, widened to one pixel when empty. Shrinking 3
// pixels to 2 gives [0,1) and [1,3); enlarging 2 to 4 gives [0,1), [0,1), [1,2), [1,2).
template <class Put>
void ScaleLogo(const LogoOptions& logo, std::int32_t width, std::int32_t height, Put&& put) {
    const std::int64_t sw = logo.width, sh = logo.height;
    const std::uint8_t* pixels = logo.rgba.data();
    for (std::int32_t ty = 0; ty < height; ++ty) {
        // ty is widened to 64 bits before multiplying, so ty × sh cannot overflow.
        const std::int64_t y0 = ty * sh / height, y1 = std::max(y0 + 1, (ty + 1) * sh / height);
        for (std::int32_t tx = 0; tx < width; ++tx) {
            const std::int64_t x0 = tx * sw / width, x1 = std::max(x0 + 1, (tx + 1) * sw / width);
            Sums s;
            for (std::int64_t y = y0; y < y1; ++y) {
                // Rows are 4 bytes a pixel with no padding; CheckLogo's size check keeps every box
                // inside the buffer.
                const std::uint8_t* p = pixels + 4 * (y * sw + x0);
                for (std::int64_t x = x0; x < x1; ++x, p += 4) {
                    s.red += std::uint64_t{p[0]} * p[3];
                    s.green += std::uint64_t{p[1]} * p[3];
                    s.blue += std::uint64_t{p[2]} * p[3];
                    s.alpha += p[3];
                }
            }
            // The count includes fully transparent pixels, so opacity divided by count gives the
            // box's mean opacity.
            s.count = static_cast<std::uint64_t>((y1 - y0) * (x1 - x0));
            put(tx, ty, s);
        }
    }
}

// Rounds to nearest. Callers pass a nonzero divisor and a quotient of at most 255. Example:
// Divide(7, 2) = (7 + 1) / 2 = 4.
std::uint8_t Divide(std::uint64_t value, std::uint64_t by) noexcept {
    return static_cast<std::uint8_t>((value + by / 2) / by);
}

// lround sends halves away from zero.
std::int32_t Round(double v) noexcept { return static_cast<std::int32_t>(std::lround(v)); }

}  // namespace

// The budget is the symbol's data bits times the level's percent. Starting from size − 18, the
// side steps down by 2, keeping its parity, until its square fits that budget. A level other than
// Q or H gets percent 0 and budget 0, so the result is 0.
std::int32_t LargestLogoSide(const Symbol& symbol) noexcept {
    const std::int32_t percent =
        symbol.level() == Level::H ? kLogoPercentH : symbol.level() == Level::Q ? kLogoPercentQ : 0;
    const std::int64_t budget = std::int64_t{symbol.totalCodewords()} * 8 * percent / 100;
    std::int32_t side = symbol.size() - 18;  // rows and columns 9 to size − 10
    while (side >= kSmallestLogoSide && std::int64_t{side} * side > budget) side -= 2;
    return side >= kSmallestLogoSide ? side : 0;
}

// Checks run in order: level, pixel count, room in the symbol, then side. A side of 0 asks for the
// largest. The 64-bit product keeps a huge width × height from wrapping.
std::int32_t CheckLogo(const Symbol& symbol, const LogoOptions& logo) {
    if (symbol.level() != Level::Q && symbol.level() != Level::H) Refuse("a logo needs level Q or H");
    if (logo.width < 1 || logo.height < 1 ||
        logo.rgba.size() != 4 * static_cast<std::uint64_t>(logo.width) * static_cast<std::uint64_t>(logo.height))
        Refuse("the logo's pixels do not add up to its size");
    const std::int32_t largest = LargestLogoSide(symbol);
    if (largest == 0) Refuse("this code is too small for a logo");
    const std::int32_t side = logo.side == 0 ? largest : logo.side;
    if (side % 2 == 0 || side < kSmallestLogoSide || side > largest)
        Refuse("a logo square of " + std::to_string(side) + " modules: this code takes odd sides from " +
               std::to_string(kSmallestLogoSide) + " to " + std::to_string(largest));
    return side;
}

// The logo keeps its aspect ratio inside the square, less an inset of 1 module (½ below side 7).
// Example: side 9 with a 200 × 100 logo gives inner 7, a 7 × 3.5 logo, left first_ + 1 and top
// first_ + 2.75.
LogoPainter::LogoPainter(const Symbol& symbol, const PictureOptions& options)
    : symbol_(symbol), options_(options), layout_(symbol.size(), options) {
    side_ = CheckLogo(symbol, options.logo);
    first_ = (symbol.size() - side_) / 2;
    const double inset = side_ >= 7 ? 1.0 : 0.5;
    const double inner = side_ - 2 * inset;
    const double w = options.logo.width, h = options.logo.height;
    logoWidth_ = w >= h ? inner : inner * w / h;
    logoHeight_ = h >= w ? inner : inner * h / w;
    logoLeft_ = first_ + (side_ - logoWidth_) / 2;
    logoTop_ = first_ + (side_ - logoHeight_) / 2;

    // In pixels, kept inside the cleared square whatever the rounding.
    const std::int32_t scale = layout_.pixelsPerModule();
    const std::int32_t squareLeft = layout_.left() + first_ * scale, squareTop = layout_.top() + first_ * scale;
    const std::int32_t squareSide = side_ * scale;
    // The clamps keep size and position inside the cleared square whatever lround does, so
    // FillRow's copy stays within the square.
    drawnWidth_ = std::clamp(Round(logoWidth_ * scale), 1, squareSide);
    drawnHeight_ = std::clamp(Round(logoHeight_ * scale), 1, squareSide);
    drawnLeft_ = std::clamp(layout_.left() + Round(logoLeft_ * scale), squareLeft, squareLeft + squareSide - drawnWidth_);
    drawnTop_ = std::clamp(layout_.top() + Round(logoTop_ * scale), squareTop, squareTop + squareSide - drawnHeight_);

    // Laid on the background once; the rows copy it.
    const Colour bg = options.background;
    // The low byte becomes the first output byte, matching FillRow.
    const std::uint64_t background[3] = {bg & 0xFF, (bg >> 8) & 0xFF, (bg >> 16) & 0xFF};
    drawn_.resize(3 * static_cast<std::size_t>(drawnWidth_) * static_cast<std::size_t>(drawnHeight_));
    ScaleLogo(options.logo, drawnWidth_, drawnHeight_, [&](std::int32_t x, std::int32_t y, const Sums& s) {
        std::uint8_t* out = drawn_.data() + 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(drawnWidth_) + x);
        // Opaque sums are mixed with the background by the uncovered share. Example: one black
        // pixel at opacity 128 on white gives red (0 + 255 × 127) / 255 = 127.
        const std::uint64_t uncovered = 255 * s.count - s.alpha, whole = 255 * s.count;
        out[0] = Divide(s.red + background[0] * uncovered, whole);
        out[1] = Divide(s.green + background[1] * uncovered, whole);
        out[2] = Divide(s.blue + background[2] * uncovered, whole);
    });
    // One cell per pixel column, reused by every FillRow call.
    cells_.resize(static_cast<std::size_t>(layout_.width()));
}

// out must hold 3 bytes for each pixel of layout_.width(). Cells are zeroed across the square's
// pixel columns only on symbol rows inside it, so the cleared area matches the square used for the
// drawn logo.
void LogoPainter::FillRow(std::int32_t y, std::uint8_t* out) noexcept {
    layout_.FillRow(symbol_, y, cells_.data());
    const std::int32_t row = layout_.SymbolRow(y);
    const std::int32_t scale = layout_.pixelsPerModule();
    if (row >= first_ && row < first_ + side_)
        std::fill_n(cells_.data() + layout_.left() + first_ * scale, side_ * scale, std::uint8_t{0});
    const Colour colours[2] = {options_.background, options_.foreground};
    for (std::int32_t x = 0; x < layout_.width(); ++x) {
        // Cell value 1 selects the foreground; any other value selects the background.
        const Colour c = colours[cells_[static_cast<std::size_t>(x)] == 1];
        out[3 * x] = static_cast<std::uint8_t>(c & 0xFF);
        out[3 * x + 1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
        out[3 * x + 2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    }
    // drawnLeft_ was clamped inside the square, so the copied row always lies within out.
    if (y >= drawnTop_ && y < drawnTop_ + drawnHeight_)
        std::memcpy(out + 3 * drawnLeft_,
                    drawn_.data() + 3 * static_cast<std::size_t>(y - drawnTop_) * static_cast<std::size_t>(drawnWidth_),
                    3 * static_cast<std::size_t>(drawnWidth_));
}

// Colour is averaged by opacity, so transparent pixels do not darken it, while opacity is averaged
// over the whole box. Example: one opaque red pixel beside a transparent one gives red 255 and
// opacity (255 + 1) / 2 = 128. A wholly transparent box keeps the vector's zero colour.
std::vector<std::uint8_t> LogoPainter::Scaled(std::int32_t width, std::int32_t height) const {
    std::vector<std::uint8_t> rgba(4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    ScaleLogo(options_.logo, width, height, [&](std::int32_t x, std::int32_t y, const Sums& s) {
        std::uint8_t* out = rgba.data() + 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x);
        if (s.alpha != 0) {
            out[0] = Divide(s.red, s.alpha);
            out[1] = Divide(s.green, s.alpha);
            out[2] = Divide(s.blue, s.alpha);
        }
        out[3] = Divide(s.alpha, s.count);
    });
    return rgba;
}

}  // namespace pixmond::render

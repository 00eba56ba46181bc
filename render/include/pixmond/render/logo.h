#pragma once
// A logo in the middle of a code: where it goes, how large it may be, and how it is painted.
//
// The logo sits on a square of modules cleared to the background, centred on the symbol, with
// a margin of background around the logo inside it (one module; half a module on squares of 3
// and 5). The modules under the square are lost, and the reader has to restore them from the
// error correction, so:
//  - only levels Q and H carry a logo: L and M have too little correction to give away;
//  - the square covers at most kLogoPercentH (H) or kLogoPercentQ (Q) per cent of the symbol's
//    data modules (its code words × 8). H corrects 30 % of its code words, Q 25 %: the square
//    spends about a third of that, since it also cuts the code words along its edges (each
//    touched one is lost whole) and the alignment pattern in the middle of larger symbols, and
//    leaves the rest to the camera (blur, glare, a curved or creased surface). Measured with
//    zbar, squares half as large again as these already needed the fallback below on some
//    logos;
//  - the square stays off the finder patterns and their separators, the timing patterns and the
//    format and version information: it lies within rows and columns 9 to size − 10, which
//    holds size − 18 modules (3 at version 1). The alignment patterns in the middle of larger
//    symbols may be covered; readers find the symbol by its finder patterns.
// The side is odd, as every symbol's, so that the square is centred to the module. Whoever
// shows or saves a picture with a logo reads it back first and draws the logo smaller when it
// cannot be read (pixmond/readback/logo_picture.h).

#include <cstdint>
#include <vector>

#include "pixmond/qr.h"
#include "pixmond/render/layout.h"
#include "pixmond/render/options.h"

namespace pixmond::render {

inline constexpr std::int32_t kLogoPercentH = 10;
inline constexpr std::int32_t kLogoPercentQ = 7;
// The smallest square cleared for a logo, in modules.
inline constexpr std::int32_t kSmallestLogoSide = 3;

// The largest square the symbol's level and size afford, in modules (odd); 0 at levels L and
// M, and when not even kSmallestLogoSide fits.
std::int32_t LargestLogoSide(const Symbol& symbol) noexcept;

// Checks a logo against its symbol: throws pixmond::ModuleFailure of kind BadPicture, source
// "pixmond::render", method "CheckLogo", for a level below Q ("a logo needs level Q or H"),
// pixels that do not add up, or a side that is even or outside kSmallestLogoSide to
// LargestLogoSide(symbol). Returns the side to draw (the largest for 0).
std::int32_t CheckLogo(const Symbol& symbol, const LogoOptions& logo);

// A picture of a symbol with its logo, row by row in colour.
class LogoPainter {
public:
    // Throws as Layout and CheckLogo; std::bad_alloc.
    LogoPainter(const Symbol& symbol, const PictureOptions& options);

    const Layout& layout() const noexcept { return layout_; }
    // The side of the cleared square in modules, and its first row and column.
    std::int32_t side() const noexcept { return side_; }
    std::int32_t first() const noexcept { return first_; }
    // The logo's place in module units from the symbol's top-left corner, and its size there.
    double logoLeft() const noexcept { return logoLeft_; }
    double logoTop() const noexcept { return logoTop_; }
    double logoWidth() const noexcept { return logoWidth_; }
    double logoHeight() const noexcept { return logoHeight_; }
    // Whether module (x, y) is cleared to the background.
    bool Cleared(std::int32_t x, std::int32_t y) const noexcept {
        return x >= first_ && x < first_ + side_ && y >= first_ && y < first_ + side_;
    }

    // Picture row y, 3 bytes a pixel: red, green, blue. Preconditions (not checked):
    // 0 <= y < layout().height(); out holds 3 × layout().width() bytes.
    void FillRow(std::int32_t y, std::uint8_t* out) noexcept;

    // The logo alone, scaled to `width` × `height` pixels by the mean of the pixels each covers,
    // 4 bytes a pixel as LogoOptions takes them. Preconditions: both 1 or more.
    std::vector<std::uint8_t> Scaled(std::int32_t width, std::int32_t height) const;

private:
    const Symbol& symbol_;
    PictureOptions options_;
    Layout layout_;
    std::int32_t side_ = 0, first_ = 0;
    double logoLeft_ = 0, logoTop_ = 0, logoWidth_ = 0, logoHeight_ = 0;
    // The logo in picture pixels, laid on the background: 3 bytes a pixel.
    std::int32_t drawnLeft_ = 0, drawnTop_ = 0, drawnWidth_ = 0, drawnHeight_ = 0;
    std::vector<std::uint8_t> drawn_;
    std::vector<std::uint8_t> cells_;
};

}  // namespace pixmond::render

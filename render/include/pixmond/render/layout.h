#pragma once
// The scaling rule (PlaceSymbol of pixmond/picture.h, which the module's BMP follows too): which
// pixel of a picture is dark. The symbol with its quiet zone is
// enlarged by the largest whole factor that fits both sides and centred in the picture, an odd
// remainder leaving the extra column on the right and the extra row at the bottom. A picture
// smaller than the symbol with its quiet zone is refused: cut down, no reader could read it.
// (The GB18030 entry's own pictures, CreateQrCode, keep their documented cropping instead.)

#include <cstdint>

#include "pixmond/failure.h"
#include "pixmond/qr.h"
#include "pixmond/render/options.h"

namespace pixmond::render {

// The picture writers fail as the module does, with a pixmond::ModuleFailure whose source is
// "pixmond::render" and whose method is "CheckPicture": kind BadPicture for a value outside its
// range (see PictureOptions), kind PictureTooSmall for a picture too small for its symbol and
// quiet zone, thrown as this class, whose message() is, for example, "a picture of 20 × 20
// pixels is too small for this code: at least 25 × 25 pixels".
class PictureTooSmall : public ModuleFailure {
public:
    PictureTooSmall(std::int32_t width, std::int32_t height, std::int32_t minimumSide);
    // The smallest width and height that hold the symbol with its quiet zone.
    std::int32_t minimumSide() const noexcept { return static_cast<std::int32_t>(record().detail.minimumSide); }
};

// Checks a symbol of symbolSize modules a side against the options, as Layout does: throws
// PictureTooSmall when the picture cannot hold it with its quiet zone, a ModuleFailure of kind
// BadPicture when a value is outside its range.
void CheckPicture(std::int32_t symbolSize, const PictureOptions& options);

class Layout {
public:
    // symbolSize: modules per side, 21 to 177. Throws as CheckPicture.
    Layout(std::int32_t symbolSize, const PictureOptions& options);

    std::int32_t width() const noexcept { return width_; }
    std::int32_t height() const noexcept { return height_; }
    std::int32_t pixelsPerModule() const noexcept { return scale_; }
    // Where the symbol's top-left module starts, in picture pixels (its quiet zone lies outside).
    std::int32_t left() const noexcept { return left_; }
    std::int32_t top() const noexcept { return top_; }

    // The symbol row that picture row y shows, or -1 for a row of the margin only.
    // Precondition (not checked): 0 <= y < height().
    std::int32_t SymbolRow(std::int32_t y) const noexcept {
        const std::int32_t inside = y - top_;
        return inside >= 0 && inside < size_ * scale_ ? inside / scale_ : -1;
    }

    // Picture row y, width() bytes: 1 dark, 0 light.
    // Preconditions (not checked): symbol.size() is the layout's symbol size; 0 <= y < height();
    // out holds width() bytes.
    void FillRow(const Symbol& symbol, std::int32_t y, std::uint8_t* out) const noexcept;

private:
    std::int32_t size_, width_, height_, scale_, left_, top_;
};

// A row of cells (0 light, 1 dark) packed 1 bit a pixel, first cell in the high bit, as a 1-bit
// PNG row: (width + 7) / 8 bytes, the bits past the last pixel 0. The PNG writer and the batch
// page both pack their rows with it.
void PackRow(const std::uint8_t* cells, std::int32_t width, std::uint8_t* packed) noexcept;

}  // namespace pixmond::render

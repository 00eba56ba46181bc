/*
 * Holds the size rules that every decoder shares and the wording of a refusal. CheckPictureSize
 * throws BadPicture when a side is below one, and PictureTooLarge, which keeps the sizes and the
 * limit, when a side or the area is too great. PixelLimitText words that limit.
 */
#include "pixmond/reading/picture_limits.h"

#include <algorithm>
#include <cmath>

namespace pixmond::reading {

PictureTooLarge::PictureTooLarge(std::int64_t width, std::int64_t height, std::int64_t maxPixels)
    : BadPicture("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels is above the limit of " + PixelLimitText(maxPixels) + ", at most " +
                 std::to_string(kMaxReadPictureSide) + " a side"),
      width_(width),
      height_(height),
      maxPixels_(maxPixels) {}

void CheckPictureSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
    if (width < 1 || height < 1)
        throw BadPicture("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels has no pixels");
    // A caller's limit can only be lowered by kMaxPicturePixels.
    maxPixels = std::min(maxPixels, kMaxPicturePixels);
    // Each side is checked first, so the product cannot overflow.
    if (width > kMaxReadPictureSide || height > kMaxReadPictureSide || width * height > maxPixels)
        throw PictureTooLarge(width, height, maxPixels);
}

std::string PixelLimitText(std::int64_t maxPixels) {
    // The square root is truncated. For 1048576, side 1024 squares back exactly, so "(1024 x
    // 1024)" is added; for 2000000, side 1414 does not square back, so only the count is given.
    const auto side = static_cast<std::int64_t>(std::sqrt(static_cast<double>(maxPixels)));
    std::string text = std::to_string(maxPixels) + " pixels";
    if (side * side == maxPixels) text += " (" + std::to_string(side) + " x " + std::to_string(side) + ")";
    return text;
}

}  // namespace pixmond::reading

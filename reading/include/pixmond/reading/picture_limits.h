#pragma once
// How large a picture the reader takes on, checked from a file's header before anything is
// decoded, so that a small file claiming a huge picture costs nothing to refuse.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace pixmond::reading {

// The largest side of a picture read for codes, in pixels (a long, thin picture; the pixels'
// limit below binds first for most). Not pixmond::kMaxDrawnPictureSide, the largest picture drawn.
inline constexpr std::int32_t kMaxReadPictureSide = 1 << 15;
// The most pixels a picture may have: 8192 × 8192, above every camera's photo (a 48-megapixel
// photo is 8000 × 6000). Reading one this large with every look stays within 1 GiB.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 26;
// The largest picture file read, in bytes: far beyond any photo, and a bound on memory.
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{256} * 1024 * 1024;

// A picture that breaks the reader's rules; what() says which.
class BadPicture : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A picture with more pixels than the limit, or a side above kMaxReadPictureSide. what() names
// its size and the limit.
class PictureTooLarge : public BadPicture {
public:
    PictureTooLarge(std::int64_t width, std::int64_t height, std::int64_t maxPixels);
    std::int64_t width() const noexcept { return width_; }
    std::int64_t height() const noexcept { return height_; }
    std::int64_t maxPixels() const noexcept { return maxPixels_; }

private:
    std::int64_t width_, height_, maxPixels_;
};

// The rule every face applies to a picture's size as its header gives it, before any pixel is
// decoded. Throws PictureTooLarge above maxPixels (which is at most kMaxPicturePixels) or a side
// above kMaxReadPictureSide, BadPicture for a side below 1.
void CheckPictureSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels = kMaxPicturePixels);

// The limit in words, "67108864 pixels (8192 x 8192)": for messages.
std::string PixelLimitText(std::int64_t maxPixels = kMaxPicturePixels);

}  // namespace pixmond::reading

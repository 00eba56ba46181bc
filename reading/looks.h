#pragma once
// The copies of a picture that zbar is shown besides the picture itself, and the way back from
// a copy's pixels to the picture's.

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "pixmond/reading/read_codes.h"

namespace pixmond::reading::detail {

// Makes a vector's new bytes without zeroing them: a copy writes every one of its pixels
// before anything reads them, and zeroing a copy of millions of pixels first costs as much again
// as making a cheap one.
template <class T>
struct UnzeroedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnzeroedAllocator<U>;
    };
    UnzeroedAllocator() = default;
    template <class U>
    UnzeroedAllocator(const UnzeroedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};
using CopyPixels = std::vector<std::uint8_t, UnzeroedAllocator<std::uint8_t>>;

// A picture as zbar takes it: rows without gaps.
struct PackedGrey {
    CopyPixels pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The picture's rows, gaps removed. Precondition (not checked): the picture passed CheckPicture.
PackedGrey Packed(const GreyPicture& picture);
// Each pixel 255 − itself. Preconditions (not checked): the sizes agree with the pixels.
PackedGrey Inverted(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height);
// Half the size, rounded down, each pixel the rounded mean of the 2 × 2 it covers;
// a lone last row or column is dropped. Preconditions: as Inverted, width and height at least 2.
PackedGrey Halved(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height);
// Twice the size, each new pixel between its neighbours in the picture (bilinear), so edges
// stay edges. Preconditions: as Inverted, 2 × width and 2 × height within kMaxReadPictureSide.
PackedGrey Doubled(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height);

// Black where a pixel is darker than the mean of the square around it (side about a twelfth
// of the picture's shorter side, at least 15 pixels) by more than a little, white elsewhere:
// blurred and unevenly lit edges become sharp ones. Preconditions: as Inverted.
PackedGrey Binarized(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height);
// The same with a square of 2 × reach + 1 pixels a side. Preconditions: as Inverted, reach at
// least 1.
PackedGrey Binarized(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height, std::int32_t reach);

// Throws BadPicture naming the rule a picture breaks.
void CheckPicture(const GreyPicture& picture);

// How a point of a look's copy maps back: picture = copy × numerator / denominator.
struct LookScale {
    std::int32_t numerator = 1;
    std::int32_t denominator = 1;
};
LookScale ScaleOf(Look look) noexcept;

}  // namespace pixmond::reading::detail

/*
 * Makes the copies of a grey picture that zbar is shown, checks a caller's picture first, and
 * tells how a copy's points map back. CheckPicture runs before Packed, which strips the stride
 * gaps. The other copies read rows exactly width bytes apart and trust their sizes. Each copy is a
 * new CopyPixels buffer whose every byte is written before it is read.
 */
#include "looks.h"

#include <cstring>
#include <limits>
#include <string>

namespace pixmond::reading::detail {

// CheckPictureSize comes first, so width and height are at least 1 and the rows − 1 below cannot
// wrap round.
void CheckPicture(const GreyPicture& p) {
    CheckPictureSize(p.width, p.height);
    const auto width = static_cast<std::size_t>(p.width);
    const auto rows = static_cast<std::size_t>(p.height);
    if (p.stride < width) throw BadPicture("a picture's rows cannot be closer than its width");
    // stride × (rows − 1) + width, without wrapping round.
    if (rows > 1 && p.stride > (std::numeric_limits<std::size_t>::max() - width) / (rows - 1))
        throw BadPicture("a picture's rows are too far apart to address");
    // With overflow ruled out above, this sum is exact. For example, width 4, stride 6 and 3 rows
    // need 6 × 2 + 4 = 16 bytes.
    if (p.pixels.size() < p.stride * (rows - 1) + width) throw BadPicture("a picture holds fewer pixels than its sizes say");
}

PackedGrey Packed(const GreyPicture& picture) {
    PackedGrey out{CopyPixels(static_cast<std::size_t>(picture.width) * picture.height), picture.width,
                   picture.height};
    const auto width = static_cast<std::size_t>(picture.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y)
        std::memcpy(out.pixels.data() + y * width, picture.pixels.data() + y * picture.stride, width);
    return out;
}

PackedGrey Inverted(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height) {
    PackedGrey out{CopyPixels(pixels.size()), width, height};
    for (std::size_t i = 0; i < pixels.size(); ++i) out.pixels[i] = static_cast<std::uint8_t>(255 - pixels[i]);
    return out;
}

PackedGrey Halved(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height) {
    // Odd sizes drop the last row or column. A width of 5 gives 2 pixels, covering columns 0 to 3.
    const std::int32_t w = width / 2, h = height / 2;
    PackedGrey out{CopyPixels(static_cast<std::size_t>(w) * h), w, h};
    const auto in = static_cast<std::size_t>(width);
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* top = pixels.data() + static_cast<std::size_t>(2 * y) * in;
        const std::uint8_t* bottom = top + in;
        std::uint8_t* row = out.pixels.data() + static_cast<std::size_t>(y) * w;
        for (std::int32_t x = 0; x < w; ++x) {
            // The sum is at most 1020. Adding 2 rounds to nearest: 1 + 1 + 1 + 2 = 5 gives 7 / 4 =
            // 1.
            const unsigned sum = top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1];
            row[x] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    }
    return out;
}

PackedGrey Doubled(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height) {
    const std::int32_t w = width * 2, h = height * 2;
    PackedGrey out{CopyPixels(static_cast<std::size_t>(w) * h), w, h};
    const auto at = [&](std::int32_t x, std::int32_t y) -> unsigned {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    // New pixel 2x+dx samples the picture at x + (2dx − 1)/4: a quarter of the way to the
    // neighbour on that side, weights 3:1 (the edge repeats the last pixel).
    for (std::int32_t y = 0; y < h; ++y) {
        const std::int32_t y0 = y / 2;
        // Odd rows take the row below as the neighbour and even rows the row above, clamped at the
        // edges. For example, y = 4 gives y0 = 2 and y1 = 1.
        const std::int32_t y1 = (y & 1) ? std::min(y0 + 1, height - 1) : std::max(y0 - 1, 0);
        std::uint8_t* row = out.pixels.data() + static_cast<std::size_t>(y) * w;
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int32_t x0 = x / 2;
            const std::int32_t x1 = (x & 1) ? std::min(x0 + 1, width - 1) : std::max(x0 - 1, 0);
            // The weights 9, 3, 3 and 1 add to 16, and adding 8 rounds. A black pixel among white
            // neighbours gives (0 + 765 + 765 + 255 + 8) / 16 = 112.
            const unsigned sum = 9 * at(x0, y0) + 3 * at(x1, y0) + 3 * at(x0, y1) + at(x1, y1);
            row[x] = static_cast<std::uint8_t>((sum + 8) / 16);
        }
    }
    return out;
}

PackedGrey Binarized(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height) {
    // A 480 × 640 picture gives half = 20, a 41-pixel square. Any shorter side below 168 gets half
    // = 7, a 15-pixel square.
    return Binarized(pixels, width, height, std::max<std::int32_t>(7, std::min(width, height) / 24));
}

PackedGrey Binarized(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height, std::int32_t half) {
    const auto w = static_cast<std::size_t>(width);
    PackedGrey out{CopyPixels(pixels.size()), width, height};
    // Each column's sum over the rows of the current square, moved down a row at a time, and
    // the sums of those along the row: memory for two rows, whatever the picture's height.
    std::vector<std::uint32_t> columns(w, 0);
    std::vector<std::uint64_t> along(w + 1, 0);
    std::int32_t top = 0, bottom = 0;  // the rows summed: top ..< bottom
    for (std::int32_t y = 0; y < height; ++y) {
        const std::int32_t y0 = std::max(0, y - half), y1 = std::min(height, y + half + 1);
        // bottom and top only move forward, so each row is added to columns once and taken away
        // once.
        for (; bottom < y1; ++bottom) {
            const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(bottom) * w;
            for (std::size_t x = 0; x < w; ++x) columns[x] += row[x];
        }
        for (; top < y0; ++top) {
            const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(top) * w;
            for (std::size_t x = 0; x < w; ++x) columns[x] -= row[x];
        }
        // along holds prefix sums of columns, so any run of columns sums with one subtraction.
        for (std::size_t x = 0; x < w; ++x) along[x + 1] = along[x] + columns[x];
        const auto rows = static_cast<std::uint64_t>(y1 - y0);
        for (std::int32_t x = 0; x < width; ++x) {
            const auto x0 = static_cast<std::size_t>(std::max(0, x - half));
            const auto x1 = static_cast<std::size_t>(std::min(width, x + half + 1));
            const std::uint64_t sum = along[x1] - along[x0];
            const std::uint64_t area = rows * (x1 - x0);
            const std::size_t i = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
            // A flat patch stays white: only a pixel clearly below its surroundings is dark.
            out.pixels[i] = pixels[i] * area + 2 * area < sum ? 0 : 255;
        }
    }
    return out;
}

// A point 10 in the halved copy maps to 20 in the picture, and in the doubled copy to 5; the other
// looks map 1:1.
LookScale ScaleOf(Look look) noexcept {
    switch (look) {
        case Look::Halved:
            return {2, 1};
        case Look::Doubled:
            return {1, 2};
        case Look::Plain:
        case Look::Inverted:
        case Look::Binarized:
            break;
    }
    return {1, 1};
}

}  // namespace pixmond::reading::detail

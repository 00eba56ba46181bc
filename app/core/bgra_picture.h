#pragma once
// A picture in pixels, as the windows show it and as the system hands one over.

#include <cstdint>
#include <string>
#include <vector>

namespace pixmond::app {

// Blue, green, red, alpha, rows from the top, four bytes a pixel with no gaps: what a picture box
// paints (the logo, or the code the module drew), and a picture of the system's (the
// clipboard's, a dropped one).
struct BgraPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
    bool opaque = true;  // the alpha bytes mean nothing
    // A picture the system holds but could not hand over: why, in a sentence for the user (any
    // code of the system's in brackets after it). The picture is empty then.
    std::string failure;
};

}  // namespace pixmond::app

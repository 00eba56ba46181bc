#pragma once
// Colour pictures for the reading benchmarks, of the kinds a reader is mostly shown without a
// code: a screen (windows with frames and title bars, lines of Latin and Chinese-like text,
// flat buttons, photos inside them, a task bar), a smooth gradient, and blurred colour noise.
// Always the same picture for a kind and size.

#include <cstdint>
#include <string_view>
#include <vector>

namespace pixmond::bench {

// Red, green and blue bytes a pixel, width × height pixels, rows without gaps.
struct ColourPicture {
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
};

enum class Scene { Screen, Gradient, Noise };

// width, height: 64 .. 20000. A screen with a code shows kPhotoText (photo_like.h) in a chat
// window, black on white, 4 pixels a module.
ColourPicture MakeScene(Scene scene, int width, int height, bool withCode = false);

// The scene named "screen", "gradient" or "noise"; false for any other name.
bool SceneNamed(std::string_view name, Scene& scene);

// Grey as a JPEG reader makes it from colour (BT.601 luma): 0.299 R + 0.587 G + 0.114 B.
std::vector<std::uint8_t> Grey(const ColourPicture& picture);

}  // namespace pixmond::bench

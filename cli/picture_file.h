#pragma once
// Pictures read from files or standard input for --decode: PNG, JPEG, BMP, GIF and the other
// formats stb_image knows, as grey pixels on white.

#include <cstdint>
#include <string>
#include <vector>

namespace pixmond::cli {

// The largest picture file read, in bytes: far beyond any photo, and a bound on memory.
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{512} * 1024 * 1024;

struct GreyPixels {
    std::vector<std::uint8_t> pixels;  // width × height, row by row from the top, 0 black
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The picture in a file, or on standard input when path is "-". Transparent parts are laid on
// white; a GIF gives its first frame. Throws InputError, one line naming the file and why:
// it cannot be read, it is empty or too large, it is not a picture stb_image can decode, or it
// has sides above the reader's limit.
GreyPixels LoadGreyPicture(const std::string& path);

}  // namespace pixmond::cli

#include "cli/picture_file.h"

#include <stb_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/io.h"
#include "cli/platform.h"
#include "pixmond/reading/read_codes.h"

namespace pixmond::cli {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
struct StbFree {
    void operator()(stbi_uc* p) const noexcept { stbi_image_free(p); }
};

std::string Named(const std::string& path) { return path == "-" ? std::string("standard input") : "'" + path + "'"; }

std::string ReadBytes(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> opened;
    std::FILE* stream = stdin;
    if (path != "-") {
        opened.reset(OpenFile(path, "rb"));
        if (!opened) throw InputError("cannot read " + Named(path) + ": " + std::strerror(errno));
        stream = opened.get();
    }
    std::string bytes;
    std::vector<char> chunk(256 * 1024);
    while (true) {
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), stream);
        bytes.append(chunk.data(), n);
        if (bytes.size() > kMaxPictureFileBytes)
            throw InputError(Named(path) + " is larger than " + std::to_string(kMaxPictureFileBytes >> 20) +
                             " MiB; no picture of a code needs that much");
        if (n < chunk.size()) break;
    }
    if (std::ferror(stream)) throw InputError("cannot read " + Named(path) + ": " + std::strerror(errno));
    if (bytes.empty()) throw InputError(Named(path) + " is empty, not a picture");
    return bytes;
}

}  // namespace

GreyPixels LoadGreyPicture(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    // stb_image counts in int; the size bound above keeps within it.
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    const auto notPicture = [&] {
        return InputError(Named(path) + " is not a picture pixmond-cli can read (PNG, JPEG, BMP, GIF): " +
                          stbi_failure_reason());
    };
    // The sides first, so that a huge picture is refused before it is decoded.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) throw notPicture();
    if (width > reading::kMaxPictureSide || height > reading::kMaxPictureSide)
        throw InputError(Named(path) + " is " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels; pictures of at most " + std::to_string(reading::kMaxPictureSide) +
                         " pixels a side are read");
    // Grey and alpha: a code on a transparent ground is dark on nothing, so it goes onto white.
    const std::unique_ptr<stbi_uc, StbFree> decoded(stbi_load_from_memory(data, length, &width, &height, &channels, 2));
    if (!decoded) throw notPicture();
    GreyPixels out{std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)), width,
                   height};
    const stbi_uc* in = decoded.get();
    for (std::uint8_t& pixel : out.pixels) {
        const unsigned grey = in[0], alpha = in[1];
        pixel = static_cast<std::uint8_t>((grey * alpha + 255 * (255 - alpha) + 127) / 255);
        in += 2;
    }
    return out;
}

}  // namespace pixmond::cli

/*
 * Reads a picture or logo whole into memory, from a file or from standard input for "-", then
 * hands the bytes to a decoder. ReadBytes does the reading under reading::kMaxPictureFileBytes and
 * refuses read errors, empty input and input that is too large. Loaded runs a decoder on those
 * bytes and turns its PictureTooLarge and UnreadablePicture into InputError lines that name the
 * file. The what argument picks pictures or logos for the wording. LoadGreyPicture and LoadLogo
 * differ only in their decoder and that wording.
 */
#include "cli/picture_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "cli/io.h"
#include "cli/platform.h"
#include "pixmond/readback/logo_picture.h"

namespace pixmond::cli {
namespace {

// Closes a file ReadBytes opened, whether it leaves by return or by throw. Standard input is never
// owned, so it is never closed.
struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};

std::string Named(const std::string& path) { return path == "-" ? std::string("standard input") : "'" + path + "'"; }

// what: "pictures" or "logos", for the words of a file too large.
std::vector<std::uint8_t> ReadBytes(const std::string& path, std::string_view what) {
    std::unique_ptr<std::FILE, FileCloser> opened;
    std::FILE* stream = stdin;
    if (path != "-") {
        opened.reset(OpenFile(path, "rb"));
        if (!opened) throw InputError("cannot read " + Named(path) + ": " + std::strerror(errno));
        stream = opened.get();
    }
    // Read in chunks straight into a buffer that grows by half whenever it fills.
    constexpr std::size_t kChunk = 256 * 1024;
    constexpr std::size_t kLimit = reading::kMaxPictureFileBytes;
    std::vector<std::uint8_t> bytes;
    while (true) {
        const std::size_t have = bytes.size();
        // Grows by at least one chunk or by half: at 256 KiB full it reserves 512 KiB, and at 768
        // KiB full it reserves 1152 KiB.
        if (bytes.capacity() - have < kChunk) bytes.reserve(std::max(have + kChunk, have + have / 2));
        // The buffer grows by a full chunk for fread, then shrinks back to the bytes actually
        // read.
        bytes.resize(have + kChunk);
        const std::size_t n = std::fread(bytes.data() + have, 1, kChunk, stream);
        bytes.resize(have + n);
        // Checked after every chunk, so at most one chunk past the limit is read before the
        // refusal.
        if (bytes.size() > kLimit)
            throw InputError(Named(path) + " is larger than " + std::to_string(kLimit >> 20) +
                             " MiB; " + (what == "logos" ? "no logo" : "no picture of a code") + " needs that much");
        // A short read means end of input or an error, and ferror below tells which.
        if (n < kChunk) break;
    }
    if (std::ferror(stream)) throw InputError("cannot read " + Named(path) + ": " + std::strerror(errno));
    if (bytes.empty()) throw InputError(Named(path) + " is empty, not a picture");
    return bytes;
}

template <class Decode>
auto Loaded(const std::string& path, std::string_view what, Decode&& decode) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path, what);
    try {
        return decode(bytes);
    } catch (const reading::PictureTooLarge& e) {
        // Gives, for example, "'a.png' is 30000 x 20000 pixels; pictures of at most ..." with the
        // limit the exception carries.
        throw InputError(Named(path) + " is " + std::to_string(e.width()) + " x " + std::to_string(e.height()) +
                         " pixels; " + std::string(what) + " of at most " + reading::PixelLimitText(e.maxPixels()) +
                         ", " + std::to_string(reading::kMaxReadPictureSide) + " a side, are read");
    } catch (const reading::UnreadablePicture& e) {
        throw InputError(Named(path) + " is not a " + std::string(what == "pictures" ? "picture" : "logo") +
                         " pixmond-cli can read: " + e.what());
    }
}

}  // namespace

reading::GreyImage LoadGreyPicture(const std::string& path) {
    return Loaded(path, "pictures", [](const std::vector<std::uint8_t>& bytes) { return reading::DecodePicture(bytes); });
}

reading::ColourImage LoadLogo(const std::string& path) {
    return Loaded(path, "logos", [](const std::vector<std::uint8_t>& bytes) { return readback::ReadLogo(bytes); });
}

}  // namespace pixmond::cli

#pragma once
// Picture files as the reader takes them: PNG (libpng), JPEG (libjpeg-turbo), GIF (giflib, the
// first frame), WebP (libwebp) and BMP (our own reader), decoded to grey pixels on white. The
// size in a file's header is checked against the limit before any pixel is decoded, and a
// damaged or cut-short file is refused with the decoder's reason.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "pixmond/reading/picture_limits.h"
#include "pixmond/reading/read_codes.h"

namespace pixmond::reading {

struct GreyImage {
    std::vector<std::uint8_t> pixels;  // width × height, row by row from the top, 0 black
    std::int32_t width = 0;
    std::int32_t height = 0;

    // The pixels as ReadCodes takes them; valid while this image lives.
    GreyPicture Picture() const noexcept { return {pixels, width, height, static_cast<std::size_t>(width)}; }
};

// Bytes that are no picture this reader knows, or a picture that is damaged or cut short;
// what() says which format and why, in the decoder's words where it gave any. kind() and
// format() tell the same for a program that words it in its own language.
class UnreadablePicture : public std::runtime_error {
public:
    enum class Kind {
        Empty,          // no bytes at all
        UnknownFormat,  // first bytes of no picture format known here
        OtherFormat,    // a picture format this reader does not read (format() names it)
        Damaged,        // one of the formats read, damaged, cut short or of a kind not read
    };
    explicit UnreadablePicture(const std::string& what, Kind kind = Kind::Damaged, std::string format = {})
        : std::runtime_error(what), kind_(kind), format_(std::move(format)) {}
    Kind kind() const noexcept { return kind_; }
    // "PNG", "JPEG", "GIF", "WebP", "BMP", or for OtherFormat "TIFF", "ICO"; empty when unknown.
    const std::string& format() const noexcept { return format_; }

private:
    Kind kind_;
    std::string format_;
};

// A picture in colour: 4 bytes a pixel, red, green, blue and opacity (not premultiplied; 255
// opaque), row by row from the top.
struct ColourImage {
    std::vector<std::uint8_t> rgba;  // width × height × 4 bytes
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The picture in a PNG, JPEG or WebP file in colour with its opacity, for drawing rather than
// reading (a logo put into a code). Checked as DecodePicture: PictureTooLarge above maxPixels
// (at most kMaxPicturePixels) before decoding, UnreadablePicture for damage; GIF and BMP files
// are refused as UnreadablePicture of kind OtherFormat, since only the formats above keep
// colour and opacity as drawn. Thread-safe.
ColourImage DecodeColourPicture(std::span<const std::uint8_t> bytes, std::int64_t maxPixels = kMaxPicturePixels);

// The picture in a file's bytes, told by its first bytes (not by any name). Transparent parts
// are laid on white; a GIF gives its first frame. Throws PictureTooLarge when the header claims
// more than maxPixels (at most kMaxPicturePixels), before decoding; UnreadablePicture;
// std::bad_alloc. Thread-safe.
GreyImage DecodePicture(std::span<const std::uint8_t> bytes, std::int64_t maxPixels = kMaxPicturePixels);

}  // namespace pixmond::reading

/*
 * Picks a decoder by the file's first bytes and turns each decoder's failure into an
 * UnreadablePicture that tells the user what went wrong. DecodePicture and DecodeColourPicture cap
 * the caller's pixel limit, choose a decoder by signature in DecodeAny or DecodeAnyColour, and run
 * it inside Checked. Checked lets PictureTooLarge through unchanged and turns any other BadPicture
 * into a Damaged one. The detail helpers give each decoder an output buffer whose size has already
 * been checked, and a single way to report damage.
 */
#include "pixmond/reading/picture_file.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "bmp_picture.h"
#include "decoding.h"
#include "gif_picture.h"
#include "jpeg_picture.h"
#include "png_picture.h"
#include "webp_picture.h"

namespace pixmond::reading {
namespace detail {

// CheckPictureSize throws before anything is allocated, so the buffer is never made for a side
// below one or a size over the limit. Every pixel starts at 255.
GreyImage WhiteImage(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
    CheckPictureSize(width, height, maxPixels);
    return {std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 255), static_cast<std::int32_t>(width),
            static_cast<std::int32_t>(height)};
}

// Four zero bytes a pixel, so a 3 x 2 picture takes 24 bytes.
ColourImage BlankColourImage(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
    CheckPictureSize(width, height, maxPixels);
    return {std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 0), static_cast<std::int32_t>(width),
            static_cast<std::int32_t>(height)};
}

// Always throws, so a decoder can call it where it would otherwise return. The message is "format:
// reason", for example "PNG: " followed by libpng's message, and the format is also passed on by
// itself.
void Damaged(std::string_view format, std::string_view reason) {
    throw UnreadablePicture(std::string(format) + ": " + std::string(reason), UnreadablePicture::Kind::Damaged,
                            std::string(format));
}

}  // namespace detail

namespace {

// False whenever the file is shorter than at plus the signature, so a short file is never read
// past its end; matching "WEBP" at 8 needs at least 12 bytes.
bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view start, std::size_t at = 0) {
    return bytes.size() >= at + start.size() &&
           std::equal(start.begin(), start.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Signatures are tried before the empty check, and an empty span matches none of them, so the
// empty case is reached only after every decoder has been ruled out.
GreyImage DecodeAny(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return detail::DecodePng(bytes, maxPixels);
    if (StartsWith(bytes, "\xff\xd8\xff")) return detail::DecodeJpeg(bytes, maxPixels);
    if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return detail::DecodeGif(bytes, maxPixels);
    if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WEBP", 8)) return detail::DecodeWebP(bytes, maxPixels);
    if (StartsWith(bytes, "BM")) return detail::DecodeBmp(bytes, maxPixels);
    if (bytes.empty()) throw UnreadablePicture("the file is empty", UnreadablePicture::Kind::Empty);
    constexpr std::string_view kNoneOfThem = "it begins as no PNG, JPEG, GIF, WebP or BMP file does";
    // Formats that other programs read, named so that the user learns what the file is.
    if (StartsWith(bytes, "II*\0") || StartsWith(bytes, "MM\0*"))
        throw UnreadablePicture(std::string(kNoneOfThem), UnreadablePicture::Kind::OtherFormat, "TIFF");
    // The explicit length of 4 keeps the bytes after the first NUL; without it the view would end
    // at that NUL.
    if (StartsWith(bytes, std::string_view("\0\0\1\0", 4)))
        throw UnreadablePicture(std::string(kNoneOfThem), UnreadablePicture::Kind::OtherFormat, "ICO");
    throw UnreadablePicture(std::string(kNoneOfThem), UnreadablePicture::Kind::UnknownFormat);
}

// Only PNG, JPEG and WebP have colour decoders. GIF and BMP files are still recognised, so the
// refusal can name their format.
ColourImage DecodeAnyColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return detail::DecodePngColour(bytes, maxPixels);
    if (StartsWith(bytes, "\xff\xd8\xff")) return detail::DecodeJpegColour(bytes, maxPixels);
    if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WEBP", 8)) return detail::DecodeWebPColour(bytes, maxPixels);
    constexpr std::string_view kColourFormats = "pictures in colour are read from PNG, JPEG and WebP files";
    if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a"))
        throw UnreadablePicture(std::string(kColourFormats), UnreadablePicture::Kind::OtherFormat, "GIF");
    if (StartsWith(bytes, "BM"))
        throw UnreadablePicture(std::string(kColourFormats), UnreadablePicture::Kind::OtherFormat, "BMP");
    // Anything else is refused as the grey reader refuses it.
    DecodeAny(bytes, maxPixels);
    throw UnreadablePicture(std::string(kColourFormats), UnreadablePicture::Kind::UnknownFormat);
}

// A header claiming no pixels at all is damage, not a size to refuse.
template <class Decode>
auto Checked(Decode&& decode) {
    // PictureTooLarge is a BadPicture, so its handler must come first; otherwise the handler below
    // would report a picture that is too large as damaged.
    try {
        return decode();
    } catch (const PictureTooLarge&) {
        throw;
    } catch (const BadPicture& e) {
        throw UnreadablePicture(e.what(), UnreadablePicture::Kind::Damaged);
    }
}

}  // namespace

// The caller's limit can only lower kMaxPicturePixels, never raise it. The lambda captures by
// reference, which is safe because Checked runs it at once.
ColourImage DecodeColourPicture(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    return Checked([&] { return DecodeAnyColour(bytes, std::min(maxPixels, kMaxPicturePixels)); });
}

GreyImage DecodePicture(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    return Checked([&] { return DecodeAny(bytes, std::min(maxPixels, kMaxPicturePixels)); });
}

}  // namespace pixmond::reading

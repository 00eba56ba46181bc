#pragma once
// No unreadable code leaves the program: every picture with a logo is read back by the reader
// before it is returned, and drawn with a smaller logo while it cannot be read. The logo file is
// read through the reader's decoders, with their limits.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "pixmond/qr.h"
#include "pixmond/reading/picture_file.h"
#include "pixmond/render/logo.h"
#include "pixmond/render/picture_file.h"

namespace pixmond::readback {

// The most pixels a logo file may have (4096 × 4096): a logo is drawn a few hundred pixels wide,
// and a larger one costs memory for nothing.
inline constexpr std::int64_t kMaxLogoPixels = std::int64_t{1} << 24;

// A logo from a file's bytes: PNG, JPEG or WebP, in colour with its transparency. Throws
// reading::PictureTooLarge above kMaxLogoPixels (from the header, before decoding),
// reading::UnreadablePicture (damaged, or of another format), std::bad_alloc.
reading::ColourImage ReadLogo(std::span<const std::uint8_t> fileBytes);

// The writers' options viewing a logo (which must outlive them). side: as LogoOptions::side,
// 0 for the largest the symbol affords.
render::LogoOptions LogoOptionsOf(const reading::ColourImage& logo, std::int32_t side = 0) noexcept;

// A code that the reader could not read even with the smallest logo. what() says so and what
// to change.
class UnreadableWithLogo : public std::runtime_error {
public:
    UnreadableWithLogo();
};

struct CheckedPicture {
    std::vector<std::uint8_t> bytes;
    std::int32_t logoSide = 0;  // the side of the logo's square as drawn, in modules; 0 without one
};

// The picture file of a symbol (see render::PictureFile). With a logo in options, the picture is
// read back and must give `data`, the bytes the symbol carries (the text as encoded); when it
// does not, the logo is drawn two modules smaller, down to render::kSmallestLogoSide, and past
// that UnreadableWithLogo is thrown. An SVG is read back through the BMP of the same options;
// a picture above kMaxCheckedPixels through the same picture drawn smaller (the code and the
// logo alike, at a whole number of pixels a module). Without a logo the writer's bytes, unread.
// Throws as the writers do, UnreadableWithLogo, reading::ReadingFailure, std::bad_alloc.
CheckedPicture CheckedPictureFile(render::PictureFormat format, const Symbol& symbol,
                                  const render::PictureOptions& options, std::string_view data);

// The largest picture read back as it is: 2048 × 2048 pixels.
inline constexpr std::int64_t kMaxCheckedPixels = std::int64_t{1} << 22;

// Whether the reader finds a code carrying `data` in the picture of symbol and options, whose
// file in `format` is `file`, both as it is and at half its size (reading's looks Plain and
// Halved, each alone): a camera sees less sharply than the file holds the picture. A PNG is
// read as it is and as the BMP of the same pixels, whose grey is taken otherwise.
bool ReadsBack(render::PictureFormat format, const Symbol& symbol, const render::PictureOptions& options,
               std::span<const std::uint8_t> file, std::string_view data);

}  // namespace pixmond::readback

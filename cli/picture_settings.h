#pragma once
// What a picture of a text looks like, as the command line asks for it: one record that the
// options, a batch and each picture's request carry whole.

#include <cstdint>
#include <string>

#include "pixmond/colour.h"
#include "pixmond/qr.h"
#include "pixmond/render/picture_file.h"

namespace pixmond::cli {

struct PictureSize {
    std::int64_t width = 200;
    std::int32_t height = 200;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

struct PictureSettings {
    std::string level = "H";  // checked by the module (L, M, Q or H)
    PictureSize size;
    Colour background = kWhite;
    Colour foreground = kBlack;
    render::PictureFormat format = render::PictureFormat::Png;
    EncodeOptions encoding;  // utf8Eci: an ECI header for UTF-8 in byte mode
};

}  // namespace pixmond::cli

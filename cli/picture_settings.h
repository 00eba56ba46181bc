#pragma once
// What a picture of a text looks like, as the command line asks for it: one record that the
// options, a batch and each picture's request carry whole.

#include <cstdint>
#include <memory>
#include <string>

#include "pixmond/colour.h"
#include "pixmond/qr.h"
#include "pixmond/reading/picture_file.h"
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
    // --logo: its file, and its picture once loaded (LoadLogo), shared by a batch's threads.
    std::string logoFile = {};
    std::shared_ptr<const reading::ColourImage> logo = {};
    // --logo-size: the side of the logo's square as a percentage of the code's side, 1 to 100;
    // 0 for the largest the code affords.
    std::int32_t logoPercent = 0;
};

}  // namespace pixmond::cli

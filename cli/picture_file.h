#pragma once
// Pictures read from files or standard input for --decode, as grey pixels on white: the bytes
// read here, decoded by the reader's picture files.

#include <string>

#include "pixmond/reading/picture_file.h"

namespace pixmond::cli {

// The picture in a file, or on standard input when path is "-". Throws InputError, one line
// naming the file and why: it cannot be read, it is empty or larger than
// reading::kMaxPictureFileBytes, it is no picture the reader decodes or a damaged one (the
// decoder's reason), or its header claims more pixels than the reader's limit.
reading::GreyImage LoadGreyPicture(const std::string& path);

// The logo of --logo: a PNG, JPEG or WebP file in colour (readback::ReadLogo). Throws
// InputError as LoadGreyPicture does, with the logo's own limit of pixels.
reading::ColourImage LoadLogo(const std::string& path);

}  // namespace pixmond::cli

#pragma once
// Reading PNG files back through libpng, which knows nothing of our writer.

#include <cstdint>
#include <optional>
#include <vector>

#include "support/bmp.h"

namespace testsupport {

// Any PNG as 8-bit RGB pixels; nullopt when libpng refuses it (a bad CRC, a cut stream).
std::optional<Picture> ReadPng(const std::vector<std::uint8_t>& bytes);

}  // namespace testsupport

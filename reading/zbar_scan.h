#pragma once
// One pass of zbar's QR reader over a grey picture, in binary mode: the symbols' bytes exactly
// as they are stored, with no guess at a character set.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pixmond::reading::detail {

struct ScannedCode {
    std::string bytes;
    std::array<std::array<std::int32_t, 2>, 4> points{};  // as zbar gives them
    bool located = false;                                 // false when zbar gave no four points
};

// The most memory zbar may take to scan a picture of width × height pixels, beyond the pixels.
std::uint64_t ZbarScanBytes(std::int32_t width, std::int32_t height) noexcept;

// pixels: width × height bytes, rows without gaps, 0 black. Preconditions (not checked): width
// and height at least 1, pixels.size() == width × height. Throws ReadingFailure when zbar
// refuses to scan; std::bad_alloc when the process may not take ZbarScanBytes more (see
// memory_headroom.h), before zbar is called.
std::vector<ScannedCode> ScanWithZbar(std::span<const std::uint8_t> pixels, std::int32_t width,
                                      std::int32_t height);

}  // namespace pixmond::reading::detail

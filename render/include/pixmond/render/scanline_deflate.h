#pragma once
// A zlib stream of PNG scan lines made without zlib, for builds that have none (the batch
// page's WebAssembly): one deflate block with the fixed codes of RFC 1951, each byte either a
// literal or part of a match with the same column of the row above (a repeated row is one
// match) or with the byte before it (a run). Several times faster than a general compressor
// on a code's picture, for files about twice the size of zlib's level 6.

#include <cstdint>
#include <span>
#include <vector>

namespace pixmond::render {

// The zlib stream (RFC 1950: header, deflate data, Adler-32) of `rows`, scan lines of rowBytes
// bytes each, appended to out. Precondition (not checked): rowBytes >= 1.
void DeflateScanlines(std::span<const std::uint8_t> rows, std::size_t rowBytes, std::vector<std::uint8_t>& out);

}  // namespace pixmond::render

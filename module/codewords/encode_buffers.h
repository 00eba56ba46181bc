#pragma once
// The scratch of one encode: every buffer the encoder grows on its way from a text to a symbol.
// Kept by the caller from one encode to the next (inside a pixmond::Workspace), so that once the
// buffers have grown to the largest symbol seen an encode allocates nothing of its own.
//
// Not thread-local storage: MinGW's runtime frees a thread's thread_local blocks before their
// destructors run, so a buffer freed in such a destructor is freed twice, or freed while another
// thread already holds its memory. A caller owns its scratch and ends it like any object.

#include <cstdint>
#include <string>
#include <vector>

#include "base/bit_vector.h"
#include "codewords/qr_code.h"
#include "pixmond/workspace.h"
#include "symbol/fast_builder.h"

namespace pixmond {

// One Reed–Solomon block of the interleaving: where its data starts and its byte counts.
struct BlockSpan {
    std::int32_t offset = 0, dataCount = 0, ecCount = 0;
};

struct EncodeBuffers {
    BitVector dataBits;                    // the text's data bits
    BitVector bits;                        // the data code words
    std::string converted;                 // a GB18030 text's UTF-8 bytes
    std::vector<BlockSpan> blocks;         // the interleaving's blocks
    std::vector<std::uint8_t> ec;          // their EC code words, one row a block
    std::vector<std::uint8_t> codewords;   // the final code words
    PlacedLinesPtr placed = MakePlacedLines();
    QrCode record;                         // the UTF-8 entry's record
};

// The buffers of a workspace (made anew when it was moved from).
struct WorkspaceAccess {
    static EncodeBuffers& Buffers(Workspace& workspace);
};

}  // namespace pixmond

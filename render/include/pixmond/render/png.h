#pragma once
// PNG pictures: 1 bit a pixel with a two-colour palette (index 0 background, 1 foreground), no
// interlacing, no filter, zlib level 6 (the filtered strategy where a module is several pixels
// wide) with a window no longer than the picture; the pixels of the BMP picture of the same
// options.

#include <cstdint>
#include <memory>
#include <vector>

#include "pixmond/qr.h"
#include "pixmond/render/options.h"

namespace pixmond::render {

class PngEncoder;

// Draws and compresses rows as they come, so memory stays at a few buffers and zlib's window
// however large the picture; a small picture reaches the sink in one piece. A writer keeps its
// compressor and buffers for its next pictures (reset, not made anew), so a run of pictures
// through one writer allocates nothing after the first. One picture at a time: threads that
// write at once each need their own, and a sink may not write through the writer calling it.
// Write throws pixmond::ModuleFailure for options out of range (see layout.h), std::bad_alloc
// when zlib cannot go on, and whatever the sink throws; the writer stays usable.
class PngWriter {
public:
    PngWriter();
    ~PngWriter();
    PngWriter(PngWriter&&) noexcept;
    PngWriter& operator=(PngWriter&&) noexcept;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    void Write(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink);

private:
    std::unique_ptr<PngEncoder> encoder_;
};

// One picture through a writer of its own.
void WritePng(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink);

// The whole file in memory (the compressed file only: a few hundred kilobytes at most).
std::vector<std::uint8_t> Png(const Symbol& symbol, const PictureOptions& options);

}  // namespace pixmond::render

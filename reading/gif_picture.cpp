/*
 * Decodes only the first frame of a GIF through giflib into a grey image the size of the logical
 * screen, white to begin with. DecodeGif opens giflib on the bytes through Take, and Close frees
 * the handle on every exit, throws included. Records are walked until the first image: graphic
 * control extensions set the transparent index and other extensions are skipped. ReadFrame then
 * maps palette indices to grey and writes the frame's rows at its offset. giflib's errors become
 * Damaged through Fail.
 */
#include "gif_picture.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "decoding.h"

namespace pixmond::reading::detail {
namespace {

struct Source {
    std::span<const std::uint8_t> rest;
};

// Hands out the span front first, fewer bytes than wanted once it runs short and none at its end;
// a negative request gets nothing.
int Take(GifFileType* gif, GifByteType* out, int wanted) {
    auto& source = *static_cast<Source*>(gif->UserData);
    const std::size_t n = std::min(source.rest.size(), static_cast<std::size_t>(std::max(wanted, 0)));
    if (n > 0) std::memcpy(out, source.rest.data(), n);
    source.rest = source.rest.subspan(n);
    return static_cast<int>(n);
}

struct Close {
    GifFileType* gif;
    ~Close() {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

[[noreturn]] void Fail(int error) {
    const char* reason = GifErrorString(error);
    Damaged("GIF", reason ? reason : "an unknown fault");
}

// The first frame, laid on white where it is transparent or does not reach.
void ReadFrame(GifFileType* gif, int transparent, std::int64_t maxPixels, GreyImage& out) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) Fail(gif->Error);
    const GifImageDesc& frame = gif->Image;
    // The frame's own size is a claim too: its rows are decoded even where they fall outside
    // the picture.
    if (frame.Width < 1 || frame.Height < 1) Damaged("GIF", "a frame without pixels");
    CheckPictureSize(frame.Width, frame.Height, maxPixels);
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours || !colours->Colors) Damaged("GIF", "a frame without colours");
    // An index keeps -1 when it is the transparent one or lies beyond the palette, so its pixels
    // keep the white beneath.
    std::array<int, 256> grey;  // -1 where the index shows nothing
    grey.fill(-1);
    for (int i = 0; i < std::min(colours->ColorCount, 256); ++i) {
        const GifColorType& c = colours->Colors[i];
        if (i != transparent) grey[static_cast<std::size_t>(i)] = GreyOf(c.Red, c.Green, c.Blue);
    }
    std::vector<GifPixelType> row(static_cast<std::size_t>(frame.Width));
    // Interlaced rows come in four passes: every eighth from 0, every eighth from 4, every
    // fourth from 2, every second from 1.
    constexpr std::array<std::array<int, 2>, 4> kPasses = {{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    const std::size_t passes = frame.Interlace ? kPasses.size() : 1;
    for (std::size_t pass = 0; pass < passes; ++pass) {
        // For example, an interlaced frame 10 rows high comes as rows 0 and 8, then 4, then 2 and
        // 6, then 1, 3, 5, 7 and 9, and DGifGetLine must be called in that order.
        const int first = frame.Interlace ? kPasses[pass][0] : 0, step = frame.Interlace ? kPasses[pass][1] : 1;
        for (int y = first; y < frame.Height; y += step) {
            if (DGifGetLine(gif, row.data(), frame.Width) == GIF_ERROR) Fail(gif->Error);
            const std::int64_t top = std::int64_t{frame.Top} + y;
            // Rows below the screen are still read, as giflib gives lines only in sequence, but
            // they are not written.
            if (top >= out.height) continue;
            std::uint8_t* target = out.pixels.data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(out.width);
            // Columns past the screen's right edge are cut: a frame 100 wide at Left 30 on a
            // screen 80 wide writes 50.
            const int columns = static_cast<int>(std::min<std::int64_t>(frame.Width, std::int64_t{out.width} - frame.Left));
            for (int x = 0; x < columns; ++x)
                if (const int g = grey[row[static_cast<std::size_t>(x)]]; g >= 0)
                    target[frame.Left + x] = static_cast<std::uint8_t>(g);
        }
    }
}

}  // namespace

GreyImage DecodeGif(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    Source source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, Take, &error);
    if (!gif) Fail(error);
    const Close close{gif};
    GreyImage out = WhiteImage(gif->SWidth, gif->SHeight, maxPixels);
    int transparent = -1;  // set by a graphic control block before the frame
    while (true) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) Fail(gif->Error);
        if (type == IMAGE_DESC_RECORD_TYPE) {
            ReadFrame(gif, transparent, maxPixels, out);
            return out;
        }
        if (type == TERMINATE_RECORD_TYPE) Damaged("GIF", "the file ends before its first frame");
        if (type != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) Fail(gif->Error);
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_ERROR) Damaged("GIF", "a damaged control block");
            // A later control block replaces an earlier one, so the one nearest the frame decides.
            transparent = control.TransparentColor;
        }
        // Every extension's remaining sub-blocks must be read through before the next record type
        // can be asked for.
        while (block)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) Fail(gif->Error);
    }
}

}  // namespace pixmond::reading::detail

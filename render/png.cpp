#include "pixmond/render/png.h"

#include <png.h>

#include <algorithm>
#include <exception>
#include <new>

#include "pixmond/render/layout.h"

namespace pixmond::render {
namespace {

struct PngSink {
    const ByteSink* sink;
    std::exception_ptr failure;  // what the sink threw, taken across libpng's longjmp
};

// libpng is C: nothing may unwind through it, so failures leave by its own longjmp.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<PngSink*>(png_get_io_ptr(png));
    try {
        (*s->sink)(std::span<const std::uint8_t>(data, length));
        return;
    } catch (...) {
        s->failure = std::current_exception();
    }
    png_error(png, "sink failed");
}

void PngFlush(png_structp) {}

png_color PngColour(Colour c) {
    return png_color{static_cast<png_byte>(c & 0xFF), static_cast<png_byte>((c >> 8) & 0xFF),
                     static_cast<png_byte>((c >> 16) & 0xFF)};
}

// Only trivially destructible values live here, so the longjmp of a libpng failure skips no
// destructor; the buffers belong to the caller.
bool WritePngStream(png_structp png, png_infop info, PngSink* sink, const Symbol& symbol, const Layout& layout,
                    const png_color* palette, std::uint8_t* cells, png_bytep packed) {
    if (setjmp(png_jmpbuf(png))) return false;
    const std::int32_t width = layout.width();
    png_set_write_fn(png, sink, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(layout.height()), 1,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 2);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    std::int32_t shown = -2;
    for (std::int32_t y = 0; y < layout.height(); ++y) {
        // Rows of the same symbol row repeat: packed once, written again.
        const std::int32_t symbolRow = layout.SymbolRow(y);
        if (symbolRow != shown) {
            layout.PackRow(symbol, y, cells, packed);
            shown = symbolRow;
        }
        png_write_row(png, packed);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

void WritePng(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink) {
    const Layout layout(symbol.size(), options);
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(layout.width()));
    std::vector<png_byte> packed((static_cast<std::size_t>(layout.width()) + 7) / 8);
    const png_color palette[2] = {PngColour(options.background), PngColour(options.foreground)};
    PngSink state{&sink, nullptr};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) throw std::bad_alloc();
    png_infop info = png_create_info_struct(png);
    const bool written =
        info && WritePngStream(png, info, &state, symbol, layout, palette, cells.data(), packed.data());
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (state.failure) std::rethrow_exception(state.failure);
    if (!written) throw std::bad_alloc();
}

std::vector<std::uint8_t> Png(const Symbol& symbol, const PictureOptions& options) {
    std::vector<std::uint8_t> out;
    WritePng(symbol, options, [&](std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); });
    return out;
}

}  // namespace pixmond::render

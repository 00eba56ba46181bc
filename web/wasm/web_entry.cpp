// The page's way into the module: plain C functions over the WebAssembly memory, one picture
// per call. A worker owns one instance, so the buffers below are never shared.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "pixmond/pixmond.h"
#include "pixmond/qr.h"

namespace {

std::vector<std::uint8_t> g_text;
std::vector<std::uint8_t> g_result;
pixmond::CheckedSize g_size;

enum Format : int { kPngRows = 0, kSvg = 1, kBmp = 2 };
enum Status : int { kMade = 0, kRefused = 1, kNoMemory = 2 };

constexpr const char* kLevels[] = {"L", "M", "Q", "H"};

void SetResult(std::string_view text) { g_result.assign(text.begin(), text.end()); }

// The scaled grid as PNG scan lines before compression: each row a filter byte of 0 (none)
// and then the pixels, 1 bit each, most significant first, 1 the foreground.
std::vector<std::uint8_t> PngRows(const pixmond::ByteMatrix& grid, std::int32_t width, std::int32_t height) {
    const std::size_t rowBytes = 1 + (static_cast<std::size_t>(width) + 7) / 8;
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height), 0);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* cells = grid.Row(y);
        std::uint8_t* row = rows.data() + rowBytes * static_cast<std::size_t>(y) + 1;
        for (std::int32_t x = 0; x < width; ++x)
            if (cells[x] == pixmond::ByteMatrix::kDark) row[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
    }
    return rows;
}

// The module's picture code draws from a record holding the symbol's modules.
pixmond::QrCode Record(const pixmond::Symbol& symbol) {
    pixmond::ByteMatrix matrix(symbol.size(), symbol.size());
    for (int y = 0; y < symbol.size(); ++y) {
        const auto row = symbol.row(y);
        for (int x = 0; x < symbol.size(); ++x) matrix.Set(x, y, row[static_cast<std::size_t>(x)]);
    }
    pixmond::QrCode record;
    record.SetDimension(symbol.size());
    record.SetMatrix(std::move(matrix));
    return record;
}

}  // namespace

extern "C" {

// Room for a text of length bytes (UTF-8), to be filled before pixmond_make. Null when there is
// no memory for it.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pixmond_text_buffer(std::size_t length) {
    try {
        g_text.resize(length + 1);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return g_text.data();
}

// Makes the picture of the first length bytes of the text buffer.
//  level: 0 L, 1 M, 2 Q, 3 H. side: the picture's width and height in pixels (the module
//  checks the range). Colours are 0x00BBGGRR. format: a Format.
// Returns a Status. Made: the result holds the picture (PNG rows, SVG or BMP); refused: the
// module's report as UTF-8 text.
// Preconditions (not checked): length <= the last pixmond_text_buffer length; 0 <= level <= 3;
// format is a Format.
EMSCRIPTEN_KEEPALIVE int pixmond_make(std::size_t length, int level, std::int32_t side, std::uint32_t background,
                                      std::uint32_t foreground, int format) {
    try {
        const std::string_view text(reinterpret_cast<const char*>(g_text.data()), length);
        const pixmond::SizedSymbol sized = pixmond::EncodeForPicture(text, kLevels[level], side, side);
        g_size = {sized.width, sized.height};
        const pixmond::QrCode record = Record(sized.symbol);
        if (format == kBmp)
            g_result = pixmond::DrawPicture(record, g_size.width, g_size.height, background, foreground);
        else
            g_result = PngRows(pixmond::ScaleMatrix(record, g_size.width, g_size.height), g_size.width, g_size.height);
        return kMade;
    } catch (const std::bad_alloc&) {
        SetResult("out of memory");
        return kNoMemory;
    } catch (const pixmond::ModuleFailure& failure) {
        SetResult(failure.what());
        return kRefused;
    }
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* pixmond_result() { return g_result.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t pixmond_result_size() { return g_result.size(); }
// The size of the last picture made, in pixels.
EMSCRIPTEN_KEEPALIVE std::int32_t pixmond_picture_width() { return g_size.width; }
EMSCRIPTEN_KEEPALIVE std::int32_t pixmond_picture_height() { return g_size.height; }

}  // extern "C"

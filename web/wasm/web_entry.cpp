// The page's way into the module: plain C functions over the WebAssembly memory, one picture
// per call. A worker owns one instance, so the buffers below are never shared.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pixmond/qr.h"
#include "pixmond/render/bmp.h"
#include "pixmond/render/layout.h"
#include "pixmond/render/svg.h"

namespace {

std::vector<std::uint8_t> g_text;
std::vector<std::uint8_t> g_result;
std::int32_t g_width = 0;
std::int32_t g_height = 0;

enum Format : int { kPngRows = 0, kSvg = 1, kBmp = 2 };
enum Status : int { kMade = 0, kRefused = 1, kNoMemory = 2 };

constexpr const char* kLevels[] = {"L", "M", "Q", "H"};
// The module's own pictures: two light modules around the symbol.
constexpr std::int32_t kQuietZone = 2;

void SetResult(std::string_view text) { g_result.assign(text.begin(), text.end()); }

// The picture as PNG scan lines before compression: each row a filter byte of 0 (none) and
// then the pixels, 1 bit each, most significant first, 1 the foreground. The page adds the
// PNG file around them; the pixels are the scaling rule's, as in every other format.
std::vector<std::uint8_t> PngRows(const pixmond::Symbol& symbol, const pixmond::render::PictureOptions& options) {
    const pixmond::render::Layout layout(symbol.size(), options);
    const std::size_t width = static_cast<std::size_t>(layout.width());
    const std::size_t rowBytes = 1 + (width + 7) / 8;
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(layout.height()), 0);
    std::vector<std::uint8_t> pixels(width);
    for (std::int32_t y = 0; y < layout.height(); ++y) {
        layout.PackRow(symbol, y, pixels.data(), rows.data() + rowBytes * static_cast<std::size_t>(y) + 1);
    }
    return rows;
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

// Makes the picture of the first length bytes of the text buffer, as pixmond-cli makes it.
//  level: 0 L, 1 M, 2 Q, 3 H. side: the picture's width and height in pixels (the module
//  checks the range as the command line's entry does). Colours are 0x00BBGGRR. format: a Format.
// Returns a Status. Made: the result holds the picture (PNG scan lines, SVG or BMP) and
// pixmond_picture_width/height its size; refused: the module's report as UTF-8 text.
// Preconditions (not checked): length <= the last pixmond_text_buffer length; 0 <= level <= 3;
// format is a Format.
EMSCRIPTEN_KEEPALIVE int pixmond_make(std::size_t length, int level, std::int32_t side, std::uint32_t background,
                                      std::uint32_t foreground, int format) {
    try {
        const std::string_view text(reinterpret_cast<const char*>(g_text.data()), length);
        const pixmond::SizedSymbol sized = pixmond::EncodeForPicture(text, kLevels[level], side, side);
        const pixmond::render::PictureOptions options{sized.width, sized.height, background, foreground, kQuietZone};
        g_width = sized.width;
        g_height = sized.height;
        switch (format) {
            case kBmp:
                g_result = pixmond::render::Bmp(sized.symbol, options);
                break;
            case kSvg:
                SetResult(pixmond::render::Svg(sized.symbol, options));
                break;
            default:
                g_result = PngRows(sized.symbol, options);
        }
        return kMade;
    } catch (const std::bad_alloc&) {
        SetResult("out of memory");
        return kNoMemory;
    } catch (const pixmond::ModuleFailure& failure) {
        // As the command line shows a refusal: the plain sentence, then on the next line the report.
        SetResult(pixmond::ExplainFailure(failure.record()) + "\n" + failure.what());
        return kRefused;
    } catch (const std::invalid_argument& error) {
        SetResult(error.what());
        return kRefused;
    }
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* pixmond_result() { return g_result.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t pixmond_result_size() { return g_result.size(); }
// The size of the last picture made, in pixels.
EMSCRIPTEN_KEEPALIVE std::int32_t pixmond_picture_width() { return g_width; }
EMSCRIPTEN_KEEPALIVE std::int32_t pixmond_picture_height() { return g_height; }

}  // extern "C"

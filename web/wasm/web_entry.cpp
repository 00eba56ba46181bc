// The page's way into the module: plain C functions over the WebAssembly memory, one picture
// per call. A worker owns one instance, so the buffers below are never shared.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pixmond/list_encoding.h"
#include "pixmond/qr.h"
#include "pixmond/render/bmp.h"
#include "pixmond/render/layout.h"
#include "pixmond/render/png_file.h"
#include "pixmond/render/svg.h"

namespace {

std::vector<std::uint8_t> g_text;
std::vector<std::uint8_t> g_result;
std::vector<std::uint8_t> g_rows;  // PNG scan lines before compression, kept from call to call
pixmond::Workspace g_workspace;  // the encoder's buffers, kept from call to call

enum Format : int { kPng = 0, kSvg = 1, kBmp = 2 };
enum Status : int { kMade = 0, kRefused = 1, kNoMemory = 2 };

constexpr const char* kLevels[] = {"L", "M", "Q", "H"};
// The module's own pictures: two light modules around the symbol.
constexpr std::int32_t kQuietZone = 2;

void SetResult(std::string_view text) { g_result.assign(text.begin(), text.end()); }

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
//  checks the range as the command line's entry does; a side too small for the code is refused
//  as pixmond::render refuses it). Colours are 0x00BBGGRR. format: a Format. eci: nonzero for
//  an ECI header for UTF-8, as pixmond-cli --eci.
// Returns a Status. Made: the result holds the whole picture file (PNG, SVG or BMP; the PNG
// compressed by our own scan-line encoder, with pixmond-cli's pixels); refused: for the
// module's refusals its plain sentence, a line feed and its report, otherwise one line, as
// UTF-8 text.
// Preconditions (not checked): length <= the last pixmond_text_buffer length; 0 <= level <= 3;
// format is a Format.
EMSCRIPTEN_KEEPALIVE int pixmond_make(std::size_t length, int level, std::int32_t side, std::uint32_t background,
                                      std::uint32_t foreground, int format, int eci) {
    try {
        const std::string_view text(reinterpret_cast<const char*>(g_text.data()), length);
        const pixmond::SizedSymbol sized =
            pixmond::EncodeForPicture(text, kLevels[level], side, side, {.utf8Eci = eci != 0}, g_workspace);
        const pixmond::render::PictureOptions options{sized.width, sized.height, background, foreground, kQuietZone};
        pixmond::render::CheckPicture(sized.symbol.size(), options);
        switch (format) {
            case kBmp:
                g_result = pixmond::render::Bmp(sized.symbol, options);
                break;
            case kSvg:
                SetResult(pixmond::render::Svg(sized.symbol, options));
                break;
            default:
                pixmond::render::PngWithoutZlib(sized.symbol, options, g_rows, g_result);
        }
        return kMade;
    } catch (const std::bad_alloc&) {
        SetResult("out of memory");
        return kNoMemory;
    } catch (const pixmond::ModuleFailure& failure) {
        // As the command line shows a refusal: the plain sentence, then on the next line the report.
        SetResult(pixmond::ExplainFailure(failure.record()) + "\n" + failure.what());
        return kRefused;
    }
}

// The encoding of a list file whose first length bytes are in the text buffer, by the rule
// pixmond-cli --batch follows (pixmond/list_encoding.h): 0 UTF-8, 1 UTF-16LE, 2 UTF-16BE,
// 3 GB18030. The page decodes the file with the browser's TextDecoder for that encoding: the
// browser has GB18030 where this build's C library has none, and the rule needs no tables.
EMSCRIPTEN_KEEPALIVE int pixmond_list_encoding(std::size_t length) {
    pixmond::ListEncodingDetector detector;
    detector.Feed(std::string_view(reinterpret_cast<const char*>(g_text.data()), length));
    return static_cast<int>(detector.Result());
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* pixmond_result() { return g_result.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t pixmond_result_size() { return g_result.size(); }

}  // extern "C"

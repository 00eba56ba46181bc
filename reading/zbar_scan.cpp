#include "zbar_scan.h"

#include <zbar.h>

#include <memory>

#include "pixmond/reading/read_codes.h"

namespace pixmond::reading::detail {
namespace {

struct ScannerDeleter {
    void operator()(zbar::zbar_image_scanner_t* s) const noexcept { zbar::zbar_image_scanner_destroy(s); }
};
struct ImageDeleter {
    void operator()(zbar::zbar_image_t* i) const noexcept { zbar::zbar_image_destroy(i); }
};

using Scanner = std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter>;

// A scanner for QR codes only, in binary mode; a new one for every picture, since a scanner
// carries what it saw in one picture over to the next.
Scanner QrScanner() {
    Scanner s(zbar::zbar_image_scanner_create());
    if (!s) throw std::bad_alloc();
    zbar::zbar_image_scanner_set_config(s.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(s.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_scanner_set_config(s.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
    return s;
}

}  // namespace

std::vector<ScannedCode> ScanWithZbar(std::span<const std::uint8_t> pixels, std::int32_t width,
                                      std::int32_t height) {
    const std::unique_ptr<zbar::zbar_image_t, ImageDeleter> image(zbar::zbar_image_create());
    if (!image) throw std::bad_alloc();
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(width), static_cast<unsigned>(height));
    zbar::zbar_image_set_data(image.get(), pixels.data(), pixels.size(), nullptr);
    const Scanner scanner = QrScanner();
    if (zbar::zbar_scan_image(scanner.get(), image.get()) < 0) throw ReadingFailure("zbar could not scan the picture");

    std::vector<ScannedCode> found;
    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get()); symbol;
         symbol = zbar::zbar_symbol_next(symbol)) {
        if (zbar::zbar_symbol_get_type(symbol) != zbar::ZBAR_QRCODE) continue;
        ScannedCode code;
        code.bytes.assign(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
        code.located = zbar::zbar_symbol_get_loc_size(symbol) == 4;
        if (code.located) {
            for (unsigned i = 0; i < 4; ++i)
                code.points[i] = {zbar::zbar_symbol_get_loc_x(symbol, i), zbar::zbar_symbol_get_loc_y(symbol, i)};
        }
        found.push_back(std::move(code));
    }
    return found;
}

}  // namespace pixmond::reading::detail

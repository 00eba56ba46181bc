#include "zbar_scan.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#include <zbar.h>

#include <memory>
#include <string>

#include "memory_headroom.h"
#include "pixmond/reading/read_codes.h"

namespace pixmond::reading::detail {
namespace {

// zbar is loaded the first time a picture is read rather than when a program starts: it brings
// some twenty libraries (X11, D-Bus, video capture) that a program making one code would
// otherwise load for nothing, tripling its start-up time. Only the functions used here are
// looked up.
struct ZbarApi {
    decltype(&zbar::zbar_image_create) image_create;
    decltype(&zbar::zbar_image_destroy) image_destroy;
    decltype(&zbar::zbar_image_set_format) image_set_format;
    decltype(&zbar::zbar_image_set_size) image_set_size;
    decltype(&zbar::zbar_image_set_data) image_set_data;
    decltype(&zbar::zbar_image_first_symbol) image_first_symbol;
    decltype(&zbar::zbar_image_scanner_create) image_scanner_create;
    decltype(&zbar::zbar_image_scanner_destroy) image_scanner_destroy;
    decltype(&zbar::zbar_image_scanner_set_config) image_scanner_set_config;
    decltype(&zbar::zbar_scan_image) scan_image;
    decltype(&zbar::zbar_symbol_next) symbol_next;
    decltype(&zbar::zbar_symbol_get_type) symbol_get_type;
    decltype(&zbar::zbar_symbol_get_data) symbol_get_data;
    decltype(&zbar::zbar_symbol_get_data_length) symbol_get_data_length;
    decltype(&zbar::zbar_symbol_get_loc_size) symbol_get_loc_size;
    decltype(&zbar::zbar_symbol_get_loc_x) symbol_get_loc_x;
    decltype(&zbar::zbar_symbol_get_loc_y) symbol_get_loc_y;
};

ZbarApi LoadZbar() {
    // Never closed: the functions stay in use until the program ends.
#ifdef _WIN32
    // The DLL beside the program (Windows looks there first).
    const HMODULE library = ::LoadLibraryA(PIXMOND_ZBAR_LIBRARY);
    if (!library)
        throw ReadingFailure("zbar could not be loaded: " PIXMOND_ZBAR_LIBRARY ", Windows error " +
                             std::to_string(::GetLastError()));
    auto find = [&]<class F>(F& function, const char* name) {
        auto* address = reinterpret_cast<void*>(::GetProcAddress(library, name));
#else
    void* library = ::dlopen(PIXMOND_ZBAR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) throw ReadingFailure(std::string("zbar could not be loaded: ") + ::dlerror());
    auto find = [&]<class F>(F& function, const char* name) {
        void* address = ::dlsym(library, name);
#endif
        if (!address) throw ReadingFailure(std::string("zbar lacks ") + name);
        function = reinterpret_cast<F>(address);
    };
    ZbarApi api{};
    find(api.image_create, "zbar_image_create");
    find(api.image_destroy, "zbar_image_destroy");
    find(api.image_set_format, "zbar_image_set_format");
    find(api.image_set_size, "zbar_image_set_size");
    find(api.image_set_data, "zbar_image_set_data");
    find(api.image_first_symbol, "zbar_image_first_symbol");
    find(api.image_scanner_create, "zbar_image_scanner_create");
    find(api.image_scanner_destroy, "zbar_image_scanner_destroy");
    find(api.image_scanner_set_config, "zbar_image_scanner_set_config");
    find(api.scan_image, "zbar_scan_image");
    find(api.symbol_next, "zbar_symbol_next");
    find(api.symbol_get_type, "zbar_symbol_get_type");
    find(api.symbol_get_data, "zbar_symbol_get_data");
    find(api.symbol_get_data_length, "zbar_symbol_get_data_length");
    find(api.symbol_get_loc_size, "zbar_symbol_get_loc_size");
    find(api.symbol_get_loc_x, "zbar_symbol_get_loc_x");
    find(api.symbol_get_loc_y, "zbar_symbol_get_loc_y");
    return api;
}

// Loaded once, thread-safely; a failed load is tried again on the next call.
const ZbarApi& Zbar() {
    static const ZbarApi api = LoadZbar();
    return api;
}

struct ScannerDeleter {
    void operator()(zbar::zbar_image_scanner_t* s) const noexcept { Zbar().image_scanner_destroy(s); }
};
struct ImageDeleter {
    void operator()(zbar::zbar_image_t* i) const noexcept { Zbar().image_destroy(i); }
};

using Scanner = std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter>;

// A scanner for QR codes only, in binary mode; a new one for every picture, since a scanner
// carries what it saw in one picture over to the next.
Scanner QrScanner() {
    const ZbarApi& z = Zbar();
    Scanner s(z.image_scanner_create());
    if (!s) throw std::bad_alloc();
    z.image_scanner_set_config(s.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    z.image_scanner_set_config(s.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    z.image_scanner_set_config(s.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
    return s;
}

}  // namespace

std::uint64_t ZbarScanBytes(std::int32_t width, std::int32_t height) noexcept {
    // zbar keeps a black-and-white copy of the picture (a byte a pixel) and every stretch of a
    // row or column that looks like a finder pattern. The most finder-like picture we could make
    // (a grid of 1:1:3:1:1 stretches of one pixel, both ways) took 15.4 bytes a pixel; noise 1,
    // photos 0.6, smooth pictures less.
    constexpr std::uint64_t kBytesPerPixel = 20, kFixed = std::uint64_t{4} << 20;
    return kBytesPerPixel * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) + kFixed;
}

std::vector<ScannedCode> ScanWithZbar(std::span<const std::uint8_t> pixels, std::int32_t width,
                                      std::int32_t height) {
    const ZbarApi& z = Zbar();
    // zbar does not check its allocations: the room is claimed first, or nothing is scanned.
    const MemoryClaim room(ZbarScanBytes(width, height));
    const std::unique_ptr<zbar::zbar_image_t, ImageDeleter> image(z.image_create());
    if (!image) throw std::bad_alloc();
    z.image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    z.image_set_size(image.get(), static_cast<unsigned>(width), static_cast<unsigned>(height));
    z.image_set_data(image.get(), pixels.data(), pixels.size(), nullptr);
    const Scanner scanner = QrScanner();
    if (z.scan_image(scanner.get(), image.get()) < 0) throw ReadingFailure("zbar could not scan the picture");

    std::vector<ScannedCode> found;
    for (const zbar::zbar_symbol_t* symbol = z.image_first_symbol(image.get()); symbol;
         symbol = z.symbol_next(symbol)) {
        if (z.symbol_get_type(symbol) != zbar::ZBAR_QRCODE) continue;
        ScannedCode code;
        code.bytes.assign(z.symbol_get_data(symbol), z.symbol_get_data_length(symbol));
        code.located = z.symbol_get_loc_size(symbol) == 4;
        if (code.located) {
            for (unsigned i = 0; i < 4; ++i)
                code.points[i] = {z.symbol_get_loc_x(symbol, i), z.symbol_get_loc_y(symbol, i)};
        }
        found.push_back(std::move(code));
    }
    return found;
}

}  // namespace pixmond::reading::detail

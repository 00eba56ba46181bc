// A program outside Pixmond: encodes a UTF-8 text at level H, prints what the symbol is, and
// writes its PNG picture, for the test around it to read back.
//   consumer TEXT FILE.png
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>

#include <pixmond/gb18030.h>
#include <pixmond/qr.h>
#include <pixmond/render/png.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: consumer TEXT FILE.png\n";
        return 2;
    }
    // A failure reaches the caller with its kind, through the installed library.
    try {
        (void)pixmond::Encode("  ");
        std::cerr << "a text of spaces was encoded\n";
        return 1;
    } catch (const pixmond::ModuleFailure& failure) {
        if (failure.kind() != pixmond::FailureKind::EmptyText) {
            std::cerr << "a text of spaces failed with the wrong kind\n";
            return 1;
        }
    }

    const pixmond::Symbol symbol = pixmond::Encode(argv[1]);
    std::cout << "version " << symbol.version() << " size " << symbol.size() << '\n';

    // pixmond-dev 1.0's record API, through its one header: an ASCII text has the same bytes in
    // GB18030 and UTF-8, so both entries must give the same symbol, and the picture is a BMP of
    // 200 × 200 pixels (54 bytes of header, rows of 600 bytes).
    pixmond::QrCode record;
    const auto bmp = pixmond::CreateQrCodeInto(record, "Pixmond 1.0", "H", 200, 200, pixmond::kWhite, pixmond::kBlack);
    const pixmond::Symbol same = pixmond::Encode("Pixmond 1.0");
    if (record.GetVersion() != same.version() || record.GetMaskPattern() != same.mask() || bmp.size() != 54 + 600 * 200 ||
        bmp[0] != 'B' || bmp[1] != 'M') {
        std::cerr << "the GB18030 entry and the UTF-8 entry disagree on an ASCII text\n";
        return 1;
    }

    pixmond::render::PictureOptions options;
    options.width = options.height = 8 * (symbol.size() + 8);
    options.quietZone = 4;
    std::ofstream out(argv[2], std::ios::binary);
    pixmond::render::WritePng(symbol, options, [&out](std::span<const std::uint8_t> bytes) {
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    });
    out.close();
    return out ? 0 : 1;
}

// Writes the logo as a PNG file, for the icon that the desktop shows.
#include <cstdio>

#include "core/logo.h"
#include "platform.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (!pixmond::app::ImageOf(pixmond::app::LogoBgra()).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}

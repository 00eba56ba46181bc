// Writes the program's icon file, for the resources of pixmond.exe; run once at build time.
#include <cstdio>

#include "core/icon_file.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico\n", argv[0]);
        return 2;
    }
    const auto icon = pixmond::app::LogoIconFile();
    std::FILE* out = std::fopen(argv[1], "wb");
    const bool written = out && std::fwrite(icon.data(), 1, icon.size(), out) == icon.size();
    if (out && std::fclose(out) != 0) return 1;
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}

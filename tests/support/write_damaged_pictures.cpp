// Not a test: writes the damaged picture files of the reading tests into a folder, for the
// Windows program to be tried on (tests/windows/damaged_pictures.sh).
//   write_damaged_pictures FOLDER
// Prints one line per file: its format, a tab, its name.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/picture_writers.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_damaged_pictures FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const testsupport::DamagedPicture& d : testsupport::DamagedPictures()) {
        std::ofstream out(folder / d.name, std::ios::binary);
        out.write(d.file.data(), static_cast<std::streamsize>(d.file.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "write_damaged_pictures: cannot write %s\n", d.name.c_str());
            return 1;
        }
        std::printf("%s\t%s\n", d.format.c_str(), d.name.c_str());
    }
    return 0;
}

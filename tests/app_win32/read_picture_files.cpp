// Not a test by itself: reads picture files through the window's reader (the system's imaging
// components), for tests/windows/damaged_pictures.sh.
//   read_picture_files FILE...
// Prints one line per file: "NAME<TAB>picture W H", or "NAME<TAB>refused REASON".
#include <cstdio>
#include <string>

#include "platform.h"
#include "text.h"

int wmain(int argc, wchar_t** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string path = pixmond::app::win32::Utf8(argv[i]);
        const pixmond::app::win32::PictureFileRead read = pixmond::app::win32::ReadPictureFile(path);
        if (read.picture)
            std::printf("%s\tpicture %d %d\n", path.c_str(), static_cast<int>(read.picture->width),
                        static_cast<int>(read.picture->height));
        else
            std::printf("%s\trefused %s\n", path.c_str(), read.failure.c_str());
    }
    return 0;
}

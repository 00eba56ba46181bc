// Not a test by itself: reads picture files as the window reads them (the core's reader), for
// tests/windows/damaged_pictures.sh and tests/app_win32/huge_picture.sh.
//   read_picture_files [--measure] FILE...
// Prints one line per file: "NAME<TAB>picture W H", or "NAME<TAB>refused REASON". With
// --measure, a last line "measured<TAB>MS<TAB>PEAK": the milliseconds the files took to read and
// the process's peak working set in bytes, as the system counts them.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/code_reading.h"
#include "text.h"

int wmain(int argc, wchar_t** argv) {
    int first = 1;
    const bool measure = argc > 1 && std::wcscmp(argv[1], L"--measure") == 0;
    if (measure) ++first;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (int i = first; i < argc; ++i) {
        const std::string path = pixmond::app::win32::Utf8(argv[i]);
        const pixmond::app::PictureFileLoad load = pixmond::app::LoadPictureFile(path);
        if (load.image)
            std::printf("%s\tpicture %d %d\n", path.c_str(), static_cast<int>(load.image->width),
                        static_cast<int>(load.image->height));
        else
            std::printf("%s\trefused %s\n", path.c_str(), load.failure.c_str());
    }
    QueryPerformanceCounter(&end);
    if (measure) {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 1;
        std::printf("measured\t%lld\t%llu\n", (end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart,
                    static_cast<unsigned long long>(counters.PeakWorkingSetSize));
    }
    return 0;
}

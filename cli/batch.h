#pragma once
// Many codes from a list: one picture per line, made on all cores.

#include <cstdint>
#include <string>

#include "cli/picture_settings.h"

namespace pixmond::cli {

struct BatchSettings {
    std::string file;  // a path, or "-" for standard input
    std::string dir;
    PictureSettings picture;  // every line's, one foreground for the whole list
    unsigned jobs = 1;
    bool progressBar = false;  // redrawn on stderr; only for a terminal
};

// "0001", "0042", ... : at least four digits, more when the file has more lines.
std::string LineFileStem(std::uint64_t lineNumber, std::uint64_t lineCount);

// Reports each failing line on stderr and a summary line at the end. Returns the exit status
// (exit_status.h): 0 all written, 1 some line failed, 2 the file or folder is unusable or the size too
// small for some line's code, 3 a line failed for the program's own reason (out of memory),
// 128 + the signal when interrupted.
int RunBatch(const BatchSettings& settings);

}  // namespace pixmond::cli

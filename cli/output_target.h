#pragma once
// Where a picture named by -o (or a --batch file name) really goes. A name is not always a
// file to replace: it may be a link to one, a device, a FIFO or a socket, or standard output
// under one of its names. This is the one place that asks the system what a name is.

#include <string>

namespace pixmond::cli {

enum class TargetKind {
    File,            // a regular file or none yet: replaced whole by a renamed temporary file
    Stream,          // a character device, a FIFO or a socket: written straight, never replaced
    StandardOutput,  // the process's own standard output (/dev/stdout, /dev/fd/1, ...)
    StandardError,   // the same for standard error
};

struct OutputTarget {
    TargetKind kind = TargetKind::File;
    // File: the name with every symbolic link followed, so the link stays and its target is
    // replaced; Stream: the name as given.
    std::string path;
};

// What path names. Links are followed one at a time (a relative target from the link's own
// folder), so a link to a file that does not exist yet names that file. Throws OutputError,
// naming path, for a folder, a name without a file part, a loop of links or a path the system
// cannot examine.
OutputTarget FindOutputTarget(const std::string& path);

// A Stream target open for writing: a device or a FIFO opened (a FIFO waits for its reader),
// a socket connected. Returns -1 with errno set on failure.
int OpenStream(const std::string& path);

}  // namespace pixmond::cli

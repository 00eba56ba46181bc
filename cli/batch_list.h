#pragma once
// The list behind --batch, readable twice: once to count its lines (the pictures' names are as
// wide as the last line's number) and once to make the pictures.

#include <cstdio>
#include <memory>
#include <string>

#include <sys/types.h>

namespace pixmond::cli {

class BatchList {
public:
    // name: a path, or "-" for standard input. A regular file is read where it is (standard
    // input from its current offset); anything that cannot be read twice (a pipe, a FIFO, a
    // terminal, /dev/stdin on a pipe) is first copied as it comes into an unlinked file in
    // $TMPDIR (else /tmp), so both reads see the same bytes and memory stays flat.
    // Throws InputError (one line naming the list) when it cannot be opened, read or copied.
    explicit BatchList(const std::string& name);

    // "'names.txt'" or "standard input", for messages about the list.
    const std::string& Shown() const noexcept { return shown_; }

    // The list from its first byte; every call starts over. Valid while this object lives.
    // Throws InputError when the file cannot be rewound.
    std::FILE* FromStart();

private:
    struct Closer {
        void operator()(std::FILE* f) const noexcept { std::fclose(f); }
    };
    using File = std::unique_ptr<std::FILE, Closer>;

    std::string shown_;
    File file_;
    off_t start_ = 0;
};

}  // namespace pixmond::cli

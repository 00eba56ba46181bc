#pragma once
// The list behind --batch, readable twice: once to count its lines (the pictures' names are as
// wide as the last line's number) and once to make the pictures. Its encoding is found first,
// by the rule the batch page follows too (pixmond/list_encoding.h).

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "pixmond/list_encoding.h"

namespace pixmond::cli {

class BatchList {
public:
    // name: a path, or "-" for standard input. A regular file is read where it is (standard
    // input from its current offset); anything that cannot be read twice (a pipe, a FIFO, a
    // terminal, /dev/stdin on a pipe) is first copied as it comes into an unlinked file in
    // $TMPDIR (else /tmp), so both reads see the same bytes and memory stays flat.
    // The encoding is found in one more pass over the list; a UTF-16 list is then copied the
    // same way, as UTF-8, so FromStart always gives UTF-8 or GB18030 lines.
    // Throws InputError (one line naming the list) when it cannot be opened, read or copied.
    explicit BatchList(const std::string& name);

    // The encoding the list was saved in. FromStart gives its lines in UTF-8 (a byte-order mark
    // before the first, which LineReader drops) except for GB18030, whose lines the reader
    // converts one by one: a line feed is the same byte in both, and no other character holds it.
    pixmond::ListEncoding encoding() const noexcept { return encoding_; }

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

    // Copies what is left of the list into an unnamed temporary file, each piece through
    // convert (which appends what to write to its second argument), and reads from the copy.
    void CopyToTemporary(const std::function<void(std::string_view, std::string&)>& convert,
                         const std::function<void(std::string&)>& finish);

    std::string shown_;
    File file_;
    off_t start_ = 0;
    pixmond::ListEncoding encoding_ = pixmond::ListEncoding::Utf8;
};

}  // namespace pixmond::cli

/*
 * Opens the --batch list, either the named file or a private duplicate of standard input, refuses
 * a folder, and makes the list readable from its start as often as asked. A regular file is
 * rewound to the offset it was opened at; anything else is first copied into an unnamed temporary
 * file. A full pass through the encoding detector follows. For UTF-16 the list is then rewound
 * past its mark and copied again through a decoder, so the copy holds UTF-8. FromStart seeks to
 * start_ and clears the stream's flags before each pass.
 */
#include "cli/batch_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli/io.h"
#include "cli/platform.h"

namespace pixmond::cli {
namespace {

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

BatchList::BatchList(const std::string& name) : shown_(name == "-" ? "standard input" : "'" + name + "'") {
    if (name == "-") {
        // A descriptor of our own, so closing the list leaves standard input alone.
        const int fd = DuplicateStdin();
        if (fd < 0) throw InputError("cannot read standard input: " + Reason(errno));
        file_.reset(::fdopen(fd, "rb"));
        if (!file_) {
            // errno is saved first because CloseFile may overwrite it before the message is built.
            const int error = errno;
            CloseFile(fd);
            throw InputError("cannot read standard input: " + Reason(error));
        }
    } else {
        file_.reset(OpenFile(name, "rb"));
        if (!file_) throw InputError("cannot read " + shown_ + ": " + Reason(errno));
    }
    struct stat status {};
    if (::fstat(::fileno(file_.get()), &status) != 0) throw InputError("cannot read " + shown_ + ": " + Reason(errno));
    if (S_ISDIR(status.st_mode)) throw InputError(shown_ + " is a folder, not a list of texts");
    bool readTwice = false;
    if (S_ISREG(status.st_mode)) {
        // A regular standard input is read from where its offset stands, not from byte 0. If
        // ftello fails and returns a negative offset, the list is copied instead.
        start_ = ::ftello(file_.get());
        readTwice = start_ >= 0;
    }
    // Read once, as it comes, into the copy that every pass then reads.
    if (!readTwice)
        CopyToTemporary([](std::string_view piece, std::string& out) { out.assign(piece); }, [](std::string&) {});

    ListEncodingDetector detector;
    std::FILE* file = FromStart();
    std::vector<char> chunk(64 * 1024);
    while (const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file)) detector.Feed({chunk.data(), n});
    if (std::ferror(file)) throw InputError("cannot read " + shown_ + ": " + Reason(errno));
    encoding_ = detector.Result();
    // Only UTF-16 is rewritten. Every other encoding is read later from file_ exactly as it
    // stands.
    if (encoding_ != ListEncoding::Utf16Le && encoding_ != ListEncoding::Utf16Be) return;

    // UTF-16 becomes UTF-8 once, so that lines are found and counted as in any other list; its
    // mark, when it has one, is left behind.
    FromStart();
    // The buffer holds two bytes, so MarkLength must not exceed 2. With no mark it is 0, and
    // nothing is read.
    char mark[2];
    const std::size_t markLength = detector.MarkLength();
    if (std::fread(mark, 1, markLength, file_.get()) != markLength)
        throw InputError("cannot read " + shown_ + " again");
    Utf16Decoder decoder(encoding_ == ListEncoding::Utf16Be);
    // Both lambdas capture the same decoder by reference, so finish sees whatever Feed left over
    // after the last piece.
    CopyToTemporary([&](std::string_view piece, std::string& out) { decoder.Feed(piece, out); },
                    [&](std::string& out) { decoder.Finish(out); });
}

// Reads from file_'s current position, not from start_. On return, file_ is the copy and start_ is
// 0.
void BatchList::CopyToTemporary(const std::function<void(std::string_view, std::string&)>& convert,
                                const std::function<void(std::string&)>& finish) {
    const std::string folder = TemporaryFolder();
    const auto copyFailed = [&](int error) {
        return InputError("cannot copy " + shown_ + " into a temporary file in '" + folder + "': " + Reason(error));
    };
    const int fd = OpenUnnamedTemporaryFile();
    if (fd < 0) throw copyFailed(errno);
    File copy(::fdopen(fd, "w+b"));
    if (!copy) {
        const int error = errno;
        CloseFile(fd);
        throw copyFailed(error);
    }
    std::vector<char> chunk(64 * 1024);
    std::string converted;
    // Each piece is written and cleared at once, so memory holds at most one converted piece.
    const auto put = [&] {
        if (!converted.empty() && std::fwrite(converted.data(), 1, converted.size(), copy.get()) != converted.size())
            throw copyFailed(errno);
        converted.clear();
    };
    while (true) {
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file_.get());
        convert(std::string_view(chunk.data(), n), converted);
        put();
        // A short read means end or error. For example, a list exactly 64 KiB long takes one more,
        // zero-byte read, which converts nothing.
        if (n < chunk.size()) break;
    }
    if (std::ferror(file_.get())) throw InputError("cannot read " + shown_ + ": " + Reason(errno));
    finish(converted);
    put();
    // A write error still held in the buffer surfaces here, before the copy replaces the list.
    if (std::fflush(copy.get()) != 0) throw copyFailed(errno);
    // Assigning over file_ closes the stream it held through Closer: the opened list or an earlier
    // copy.
    file_ = std::move(copy);
    start_ = 0;
}

std::FILE* BatchList::FromStart() {
    if (::fseeko(file_.get(), start_, SEEK_SET) != 0)
        throw InputError("cannot read " + shown_ + " again: " + Reason(errno));
    // This drops the end and error flags left by the last pass, so ferror after the next pass
    // reflects only that pass.
    std::clearerr(file_.get());
    return file_.get();
}

}  // namespace pixmond::cli

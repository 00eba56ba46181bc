#pragma once
// Reading texts and writing pictures: bounded reads, and files that are either whole or absent.

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/platform.h"

namespace pixmond::cli {

// A file or stream that cannot be written; what() is one line naming it and why.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reader of a pipe (standard output under `| head`) closed it before the end: the program
// ends quietly (kReaderGone), as a reader that has read enough is no fault.
class ReaderGone : public OutputError {
public:
    using OutputError::OutputError;
};

// Input that cannot be read or is not what it must be; what() is one line.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No QR symbol holds more than 7089 characters, so a longer text can only fail: reading stops
// at this many bytes instead of filling memory with it.
inline constexpr std::size_t kMaxTextBytes = 64 * 1024;

// All of a stream, up to kMaxTextBytes; throws InputError (naming `what`) when it is longer
// or cannot be read.
std::string ReadAllBounded(std::FILE* stream, const std::string& what);

// Lines of a stream, one at a time, in constant memory. A line ends at LF; a CR before it is
// dropped, and so is a UTF-8 byte-order mark at the very start.
class LineReader {
public:
    explicit LineReader(std::FILE* stream) : stream_(stream), buffer_(64 * 1024) {}
    // False at the end. Otherwise line holds at most kMaxTextBytes of the next line and
    // tooLong says whether more was skipped. Throws InputError on a read error.
    bool Next(std::string& line, bool& tooLong);

private:
    bool Fill();

    std::FILE* stream_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool first_ = true;
};

// A new file named stem + six random letters and digits, open for reading and writing and
// private to the user; its name goes to `name`. mkstemp would do the same, but its randomness
// comes from the clock (see RandomBytes). Returns -1 with errno set on failure.
int CreateUniqueFile(const std::string& stem, std::string& name);

// Writes all bytes to standard output and flushes. Throws OutputError, ReaderGone when the
// reader has closed it.
void WriteStdout(std::span<const std::uint8_t> bytes);

// Gathers small pieces (a picture arrives a row at a time) into writes of 64 KiB, handed to
// `write` in order. Flush before the end: what is still held when it goes is dropped, because
// a destructor cannot report the write's failure.
class GatheredWrites {
public:
    using Write = std::function<void(std::span<const std::uint8_t>)>;
    explicit GatheredWrites(Write write) : write_(std::move(write)) { held_.reserve(kChunk); }
    void operator()(std::span<const std::uint8_t> bytes);
    void Flush();

private:
    static constexpr std::size_t kChunk = 64 * 1024;
    Write write_;
    std::vector<std::uint8_t> held_;
};

// Where a picture goes, by the name given (FindOutputTarget says what it is):
//  - a regular file, or none yet: whole or absent. Bytes go to a temporary file in the same
//    folder, which Commit renames over the file, so a reader never sees half a picture; one
//    not committed (a failure, an exception on the way) is removed when the object goes. A
//    symbolic link is followed, so its target is replaced and the link stays;
//  - a character device, a FIFO or a socket: written straight, never replaced;
//  - standard output or standard error under another name: written to the open stream.
// A pipe or FIFO whose reader has closed it throws ReaderGone.
// While a temporary file exists, the calling thread holds the termination signals back, so an
// interrupt takes effect after it is renamed or removed; a FIFO waiting for its reader can
// still be interrupted. Throws OutputError, naming the path.
class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();
    void Write(std::span<const std::uint8_t> bytes) { gathered_(bytes); }
    void Commit();

private:
    void WriteNow(std::span<const std::uint8_t> bytes);
    [[noreturn]] void Fail(int error);

    std::string path_;    // as given, for messages
    std::string target_;  // the file the temporary one replaces
    std::string temp_;    // empty when written straight
    int fd_ = -1;
    bool ownsFd_ = true;
    bool done_ = false;
    std::optional<TerminationSignalsBlocked> wholeFile_;
    GatheredWrites gathered_;
};

}  // namespace pixmond::cli

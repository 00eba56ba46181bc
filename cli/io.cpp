/*
 * Moves bytes between the command line and files: bounded reads of texts and lines, and writes
 * that go either straight to a stream or through a temporary file. OutputFile's Write feeds
 * GatheredWrites, which hands pieces of up to 64 KiB to WriteNow and so to WriteAll. Commit
 * flushes what is still held, then closes the descriptor and, for a regular file, renames the
 * temporary file over the target. A failed write or commit goes through Fail, which closes,
 * removes the temporary file, releases the held-back signals and throws; after Fail or Commit any
 * further write throws. A write failing with EPIPE becomes ReaderGone, any other OutputError.
 */
#include "cli/io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli/output_target.h"
#include "cli/platform.h"

namespace pixmond::cli {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// A write's failure: ReaderGone for a pipe whose reader has gone, else OutputError.
[[noreturn]] void ThrowWriteFailure(const std::string& message, int error) {
    if (error == EPIPE) throw ReaderGone(message);
    throw OutputError(message);
}

[[noreturn]] void Throw(const std::string& what, int error) {
    ThrowWriteFailure("cannot write '" + what + "': " + Reason(error), error);
}

// Writes everything or returns the errno that stopped it.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop carries on from where it stopped; a
        // call interrupted by a signal (EINTR) is simply repeated.
        const long n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

int CreateUniqueFile(const std::string& stem, std::string& name) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Up to 100 names are tried. Only a name that already exists (EEXIST) leads to another try;
    // any other result of CreateNewFile, success or failure, is returned at once with its errno.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint8_t random[6];
        if (!RandomBytes(random, sizeof random)) return -1;
        name = stem;
        // Each random byte picks one of the 62 letters and digits by its remainder: byte 200 gives
        // 200 % 62 = 14, the letter 'o'.
        for (const std::uint8_t r : random) name += kLetters[r % (sizeof kLetters - 1)];
        const int fd = CreateNewFile(name);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // After 100 names that all existed, the failure is reported as EEXIST.
    errno = EEXIST;
    return -1;
}

std::string ReadAllBounded(std::FILE* stream, const std::string& what) {
    std::string text;
    char chunk[16 * 1024];
    while (true) {
        // The loop stops at the first short chunk, which fread gives both at the end of the stream
        // and on an error; ferror below tells the two apart.
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, stream);
        text.append(chunk, n);
        // The size is checked after each chunk, so up to one chunk past the limit is read before
        // the error; a text of exactly kMaxTextBytes passes.
        if (text.size() > kMaxTextBytes)
            throw InputError(what + " holds more than " + std::to_string(kMaxTextBytes) +
                             " bytes; no QR code holds that much");
        if (n < sizeof chunk) break;
    }
    if (std::ferror(stream)) throw InputError("cannot read " + what + ": " + Reason(errno));
    return text;
}

// Refills the whole buffer from its start. A short read is not an error here; a read error is
// thrown only when nothing at all came back.
bool LineReader::Fill() {
    pos_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), stream_);
    if (end_ == 0 && std::ferror(stream_)) throw InputError(std::string("read error: ") + Reason(errno));
    return end_ > 0;
}

bool LineReader::Next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    while (true) {
        // A line may span several buffers: each pass takes the bytes up to the next LF or to the
        // buffer's end, then refills.
        if (pos_ == end_ && !Fill()) break;
        any = true;
        const char* start = buffer_.data() + pos_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
        const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : end_ - pos_;
        // Only the first kMaxTextBytes bytes are kept, but the rest of an overlong line is still
        // consumed up to its LF, so the next call starts on the next line.
        const std::size_t room = kMaxTextBytes - line.size();
        line.append(start, std::min(length, room));
        if (length > room) tooLong = true;
        pos_ += length;
        if (newline) {
            ++pos_;
            break;
        }
    }
    // A call at the end of the stream returns false. A last line without an LF is still returned,
    // and an empty line between two LFs returns true with line empty.
    if (!any) return false;
    // Only the first line of the stream loses a UTF-8 byte-order mark.
    if (first_ && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    first_ = false;
    // A cut line keeps its last byte, since a CR there is not the one before the LF.
    if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void GatheredWrites::operator()(std::span<const std::uint8_t> bytes) {
    // Held bytes always go out before a new piece, so order is kept. With 60 KiB held, a 10 KiB
    // piece flushes the 60 KiB and is then held; a 70 KiB piece flushes what is held and is
    // written at once; a 64 KiB piece on an empty buffer is held and goes out with the next piece.
    if (held_.size() + bytes.size() > kChunk) {
        Flush();
        // A piece as large as the buffer goes straight through.
        if (bytes.size() >= kChunk) {
            write_(bytes);
            return;
        }
    }
    held_.insert(held_.end(), bytes.begin(), bytes.end());
}

void GatheredWrites::Flush() {
    if (held_.empty()) return;
    write_(held_);
    held_.clear();
}

OutputFile::OutputFile(const std::string& path)
    : path_(path), gathered_([this](std::span<const std::uint8_t> bytes) { WriteNow(bytes); }) {
    // Standard streams, devices, FIFOs and sockets are written straight; only a regular file, or a
    // name with nothing there yet, goes through a temporary file.
    const OutputTarget target = FindOutputTarget(path);
    switch (target.kind) {
        case TargetKind::StandardOutput:
        case TargetKind::StandardError:
            // Pending C stdio output is flushed first, so text printed through stdio comes before
            // the bytes written to the descriptor. The descriptor is borrowed and never closed.
            std::fflush(nullptr);
            fd_ = target.kind == TargetKind::StandardOutput ? STDOUT_FILENO : STDERR_FILENO;
            ownsFd_ = false;
            return;
        case TargetKind::Stream:
            fd_ = OpenStream(target.path);
            if (fd_ < 0) Throw(path, errno);
            return;
        case TargetKind::File:
            break;
    }
    namespace fs = std::filesystem;
    target_ = target.path;
    // Termination signals are held back before the temporary file exists, so an interrupt cannot
    // leave it behind.
    wholeFile_.emplace();
    const fs::path file = Utf8Path(target_);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The temporary file sits hidden beside the target, which keeps the final rename in one
    // folder: "out/code.png" gives the stem "out/.code.png." and a name such as
    // "out/.code.png.Ab3xQ9", while a bare "code.png" gets the folder ".".
    std::string hidden(".");
    hidden += Utf8Of(file.filename());
    hidden += '.';
    const std::string stem = Utf8Of(folder / Utf8Path(hidden));
    fd_ = CreateUniqueFile(stem, temp_);
    if (fd_ < 0) Throw(path, errno);
}

OutputFile::~OutputFile() {
    // Only an uncommitted file still has temp_, so a committed picture is never removed here.
    if (fd_ >= 0 && ownsFd_) CloseFile(fd_);
    if (!temp_.empty()) RemoveFile(temp_);
    // wholeFile_ goes after this body: a signal held back takes effect with no file left over.
}

void OutputFile::WriteNow(std::span<const std::uint8_t> bytes) {
    // After Commit or Fail the descriptor is gone, so a later write is refused with its own
    // message.
    if (done_) throw OutputError("cannot write '" + path_ + "': it is already closed");
    if (const int error = WriteAll(fd_, bytes)) Fail(error);
}

void OutputFile::Fail(int error) {
    done_ = true;
    // Closed before it is removed: Windows removes no file that is still open, and the
    // temporary file of a write that failed (a full disk) stayed behind.
    if (fd_ >= 0 && ownsFd_) CloseFile(fd_);
    // With fd_ at -1 and temp_ cleared, the destructor neither closes nor removes a second time.
    fd_ = -1;
    if (!temp_.empty()) RemoveFile(temp_);
    temp_.clear();
    wholeFile_.reset();
    // A folder given as the output gets its own message instead of the system's text.
    if (error == EISDIR) throw OutputError("cannot write '" + path_ + "': it is a folder");
    Throw(path_, error);
}

void OutputFile::Commit() {
    // Bytes still held in gathered_ must go out before the descriptor is closed, or the end of the
    // picture would be lost.
    gathered_.Flush();
    int error = 0;
    // A descriptor borrowed from standard output or error is left open; only a stream this object
    // opened is closed, and a failure to close it goes through Fail.
    if (temp_.empty()) {
        // Written straight: a device or stream keeps what it was given.
        if (ownsFd_) error = CloseFile(fd_);
        fd_ = -1;
        if (error) Fail(error);
        done_ = true;
        return;
    }
    // The first failure among making the file readable, closing it and renaming it is the one
    // reported. The rename is not tried after an earlier failure, and Fail then removes the
    // temporary file.
    error = MakeReadable(fd_);
    if (const int closing = CloseFile(fd_); !error) error = closing;
    fd_ = -1;
    if (!error) error = RenameOver(temp_, target_);
    if (error) Fail(error);
    // temp_ is cleared so the destructor does not remove the renamed file, and the signals are
    // released only after that, with the target whole.
    temp_.clear();
    done_ = true;
    wholeFile_.reset();
}

void WriteStdout(std::span<const std::uint8_t> bytes) {
    // stdio's buffer is flushed first, so earlier output printed through stdout is not overtaken
    // by this direct write.
    std::fflush(stdout);
    if (const int error = WriteAll(STDOUT_FILENO, bytes))
        ThrowWriteFailure("cannot write to standard output: " + Reason(error), error);
}

}  // namespace pixmond::cli

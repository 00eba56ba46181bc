#include "cli/io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli/platform.h"

namespace pixmond::cli {
namespace {

std::string Reason(int error) { return std::strerror(error); }

[[noreturn]] void Throw(const std::string& what, int error) {
    throw OutputError("cannot write '" + what + "': " + Reason(error));
}

// Writes everything or returns the errno that stopped it.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint8_t random[6];
        if (!RandomBytes(random, sizeof random)) return -1;
        name = stem;
        for (const std::uint8_t r : random) name += kLetters[r % (sizeof kLetters - 1)];
        const int fd = CreateNewFile(name);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string ReadAllBounded(std::FILE* stream, const std::string& what) {
    std::string text;
    char chunk[16 * 1024];
    while (true) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, stream);
        text.append(chunk, n);
        if (text.size() > kMaxTextBytes)
            throw InputError(what + " holds more than " + std::to_string(kMaxTextBytes) +
                             " bytes; no QR code holds that much");
        if (n < sizeof chunk) break;
    }
    if (std::ferror(stream)) throw InputError("cannot read " + what + ": " + Reason(errno));
    return text;
}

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
        if (pos_ == end_ && !Fill()) break;
        any = true;
        const char* start = buffer_.data() + pos_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
        const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : end_ - pos_;
        const std::size_t room = kMaxTextBytes - line.size();
        line.append(start, std::min(length, room));
        if (length > room) tooLong = true;
        pos_ += length;
        if (newline) {
            ++pos_;
            break;
        }
    }
    if (!any) return false;
    if (first_ && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    first_ = false;
    if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void GatheredWrites::operator()(std::span<const std::uint8_t> bytes) {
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

AtomicFile::AtomicFile(const std::string& path)
    : path_(path), gathered_([this](std::span<const std::uint8_t> bytes) { WriteNow(bytes); }) {
    namespace fs = std::filesystem;
    const fs::path target = Utf8Path(path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) throw OutputError("cannot write '" + path + "': it is a folder");
    if (!target.has_filename()) throw OutputError("cannot write '" + path + "': it names no file");
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string hidden(".");
    hidden += Utf8Of(target.filename());
    hidden += '.';
    const std::string stem = Utf8Of(folder / Utf8Path(hidden));
    fd_ = CreateUniqueFile(stem, temp_);
    if (fd_ < 0) Throw(path, errno);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) RemoveFile(temp_);
}

void AtomicFile::WriteNow(std::span<const std::uint8_t> bytes) {
    if (temp_.empty()) throw OutputError("cannot write '" + path_ + "': it is already closed");
    if (const int error = WriteAll(fd_, bytes)) Fail(error);
}

void AtomicFile::Fail(int error) {
    RemoveFile(temp_);
    temp_.clear();
    if (error == EISDIR) throw OutputError("cannot write '" + path_ + "': it is a folder");
    Throw(path_, error);
}

void AtomicFile::Commit() {
    gathered_.Flush();
    int error = MakeReadable(fd_);
    if (::close(fd_) != 0 && !error) error = errno;
    fd_ = -1;
    if (!error) error = RenameOver(temp_, path_);
    if (error) Fail(error);
    temp_.clear();
}

void WriteStdout(std::span<const std::uint8_t> bytes) {
    std::fflush(stdout);
    if (const int error = WriteAll(STDOUT_FILENO, bytes))
        throw OutputError("cannot write to standard output: " + Reason(error));
}

}  // namespace pixmond::cli

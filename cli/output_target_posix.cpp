#include "cli/output_target.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli/io.h"

namespace pixmond::cli {
namespace {

// As many links in a row as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
    throw OutputError("cannot write '" + path + "': " + why);
}

bool SameFile(const struct stat& a, int fd) {
    struct stat b {};
    return ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string ReadLink(const std::string& link, const std::string& shown) {
    std::vector<char> buffer(256);
    while (true) {
        const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0) Refuse(shown, std::strerror(errno));
        if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

OutputTarget FindOutputTarget(const std::string& path) {
    namespace fs = std::filesystem;
    std::string current = path;
    for (int links = 0;; ++links) {
        if (!fs::path(current).has_filename()) Refuse(path, "it names no file");
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            // Nothing there yet: the file is made.
            if (errno == ENOENT) return {TargetKind::File, current};
            Refuse(path, std::strerror(errno));
        }
        if (S_ISLNK(status.st_mode)) {
            if (links == kMaxLinks) Refuse(path, std::strerror(ELOOP));
            // /dev/stdout, /dev/fd/1 and the like lead to the file standard output has open,
            // which may be a pipe or a file the caller redirected into: write to it there.
            struct stat reached {};
            if (::stat(current.c_str(), &reached) == 0) {
                if (SameFile(reached, STDOUT_FILENO)) return {TargetKind::StandardOutput, current};
                if (SameFile(reached, STDERR_FILENO)) return {TargetKind::StandardError, current};
            }
            const fs::path target = ReadLink(current, path);
            current = (target.is_absolute() ? target : fs::path(current).parent_path() / target).string();
            continue;
        }
        if (S_ISDIR(status.st_mode)) Refuse(path, "it is a folder");
        // A disk is never a picture's place, and replacing its node would lose it.
        if (S_ISBLK(status.st_mode)) Refuse(path, "it is a block device");
        if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
            return {TargetKind::Stream, current};
        return {TargetKind::File, current};
    }
}

int OpenStream(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) {
            errno = ENAMETOOLONG;
            return -1;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        return fd;
    }
    // A FIFO waits here for its reader, as a shell's redirection does.
    return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

}  // namespace pixmond::cli

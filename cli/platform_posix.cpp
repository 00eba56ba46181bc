#include "cli/platform.h"

#include "pixmond/files/replace.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace pixmond::cli {
namespace {

mode_t g_umask = 022;

sigset_t TerminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, s);
    return set;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PrepareProcess() {
    std::signal(SIGPIPE, SIG_IGN);
    // A write past the file-size limit (ulimit -f) fails with EFBIG and is reported like a full
    // disk, instead of ending the program with its temporary files left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // The umask, read once before any thread starts, so that files that start private get the
    // usual permissions when they are finished.
    g_umask = ::umask(022);
    ::umask(g_umask);
}

long WriteSome(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

int CloseFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)); }

bool TerminalTakesEscapes(std::FILE* stream) { return IsTerminal(stream); }

bool StartedInOwnConsole() { return false; }

void WaitForKeyPress() {}

int TerminalColumns(std::FILE* stream) {
    struct winsize size {};
    return ::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), (std::string(mode) + "e").c_str());
}

int CreateNewFile(const std::string& path) { return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600); }

int MakeReadable(int fd) { return ::fchmod(fd, 0666 & ~g_umask) == 0 ? 0 : errno; }

int RenameOver(const std::string& from, const std::string& to) {
    return files::AtomicReplace(Utf8Path(from), Utf8Path(to)).value();
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

// getrandom rather than the clock: reaching the clock's shared pages costs a program that makes
// one code several page faults; getrandom is one system call.
bool RandomBytes(void* buffer, std::size_t size) {
    while (true) {
        const ssize_t n = ::getrandom(buffer, size, 0);
        if (n == static_cast<ssize_t>(size)) return true;
        if (n >= 0) errno = EIO;
        if (errno != EINTR) return false;
    }
}

int DuplicateStdin() { return ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0); }

std::string TemporaryFolder() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

// A file without a name, so nothing is left behind however the program ends.
int OpenUnnamedTemporaryFile() {
    const std::string folder = TemporaryFolder();
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
    // A file system without unnamed files: a named one, unlinked at once.
    std::string path = (std::filesystem::path(folder) / "pixmond-list.XXXXXX").string();
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(path.c_str());
    return named;
}

TerminationSignalsBlocked::TerminationSignalsBlocked() {
    const sigset_t set = TerminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

TerminationSignalsBlocked::~TerminationSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

TerminationSignalsHeld::TerminationSignalsHeld() {
    const sigset_t set = TerminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

TerminationSignalsHeld::~TerminationSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int TerminationSignalsHeld::Take(std::chrono::milliseconds wait) {
    const sigset_t set = TerminationSignals();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    const timespec timeout{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    const int signal = sigtimedwait(&set, nullptr, &timeout);
    return signal > 0 ? signal : 0;
}

}  // namespace pixmond::cli

/*
 * Runs the built pixmond-cli (the path in PIXMOND_CLI) as a child process and collects its exit
 * status, standard output, standard error and peak memory into a RunResult. Every runner except
 * RunOnTerminal goes through Spawn, which points the child's output at files in a fresh TempDir,
 * runs any child-side setup, moves into the requested folder and execs, while the parent waits
 * with wait4 and then reads the files back. The runners differ only in how standard input arrives
 * (a file, a pipe fed by a thread, or closed) and in what the child does to itself before exec.
 * The remaining helpers manage temporary folders and files, decode pictures with zbar and
 * rasterise SVG with rsvg-convert.
 */
#include "cli_test_support.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "support/zbar_reader.h"

namespace clitest {
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened yields an empty string instead of an error.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The 0600 mode only matters when O_CREAT makes a new file.
int OpenOrDie(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) throw std::runtime_error("cannot open " + path.string());
    return fd;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pixmond-cli-test.XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in pattern's own buffer, so pattern then names the folder it
    // created.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ec);
}

std::vector<std::string> TempDir::Names() const { return NamesIn(path_); }

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorted, so tests do not depend on the order the directory lists its entries.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    const std::string s = Slurp(path);
    return {s.begin(), s.end()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

RunResult RunCli(const std::vector<std::string>& args, const std::string& input, const fs::path& dir) {
    // A file rather than a pipe: no deadlock however little the child reads.
    const TempDir io;
    WriteFile(io / "in", input);
    const int in = OpenOrDie(io / "in", O_RDONLY);
    RunResult result = RunCliWithStdin(args, in, dir);
    ::close(in);
    return result;
}

namespace {

// Root passes over file permissions by these capabilities; without them a folder's permissions
// hold for root as for anyone. Dropped from the bounding set, they stay gone across exec.
void DropPermissionOverride() {
    // A process that is not root has no override to give up.
    if (::geteuid() != 0) return;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) ::_exit(125);
}

RunResult Spawn(const std::vector<std::string>& args, int stdinFd, const fs::path& dir, bool withoutOverride,
               const std::function<void()>& inChild = {}, const std::function<void(pid_t)>& whileRunning = {}) {
    // Files rather than pipes: no deadlock however much the child writes.
    const TempDir io;
    // argv points into argvStrings, which must outlive execv; both are locals of this call.
    std::vector<std::string> argvStrings{PIXMOND_CLI};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Opened before the fork so the child inherits them and dup2 can move them onto fds 1 and 2.
    const int out = OpenOrDie(io / "out", O_WRONLY | O_CREAT | O_TRUNC);
    const int err = OpenOrDie(io / "err", O_WRONLY | O_CREAT | O_TRUNC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // With stdinFd -1 the child starts with fd 0 closed rather than sharing the test's input.
        // dup2 clears close-on-exec on the copy, so a pipe end opened with O_CLOEXEC still
        // survives exec as fd 0.
        if (stdinFd >= 0)
            ::dup2(stdinFd, 0);
        else
            ::close(0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (withoutOverride) DropPermissionOverride();
        if (inChild) inChild();
        // chdir runs after the drop and after inChild, so a user switched to there must be allowed
        // into dir; status 126 marks a failed chdir and 127 a failed exec.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    // Runs before the wait, so it can still signal or inspect the live child.
    if (whileRunning) whileRunning(pid);
    RunResult result;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    // A child killed by signal 9 gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // On Linux ru_maxrss is counted in kilobytes.
    result.maxRssKilobytes = usage.ru_maxrss;
    // Read only after the child has exited, so the files are complete.
    result.out = Slurp(io / "out");
    result.err = Slurp(io / "err");
    return result;
}

}  // namespace

RunResult RunCliWithStdin(const std::vector<std::string>& args, int stdinFd, const fs::path& dir) {
    return Spawn(args, stdinFd, dir, false);
}

RunResult RunCliWithoutOverride(const std::vector<std::string>& args, const fs::path& dir) {
    return Spawn(args, -1, dir, true);
}

RunResult RunCliAround(const std::vector<std::string>& args, const fs::path& dir, void (*inChild)(),
                       const std::function<void(pid_t)>& whileRunning) {
    return Spawn(args, -1, dir, false, inChild, whileRunning);
}

RunResult RunCliAsAnotherUser(const std::vector<std::string>& args, const fs::path& dir,
                              std::optional<rlim_t> processLimit) {
    // An id no account uses, so that its count of processes is this child's alone: one for each
    // test process, since ctest runs several of these tests at once and a process limit counts
    // every thread of the user.
    const auto nobodyElse = static_cast<uid_t>(1'000'000 + ::getpid());
    return Spawn(args, -1, dir, false, [processLimit, nobodyElse] {
        if (::geteuid() == 0) {
            // setgroups and setgid must come before setuid, since after setuid the process can no
            // longer change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyElse) != 0 || ::setuid(nobodyElse) != 0) ::_exit(125);
        }
        if (!processLimit) return;
        // Soft and hard limits are equal, so the child cannot raise its own limit again.
        const rlimit processes{*processLimit, *processLimit};
        if (::setrlimit(RLIMIT_NPROC, &processes) != 0) ::_exit(125);
    });
}

RunResult RunCliPiped(const std::vector<std::string>& args, const std::string& input, const fs::path& dir) {
    int ends[2];
    // Close-on-exec keeps the write end out of the child, which would otherwise never see the end.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    // A child that stops reading early makes the writer's write fail instead of ending the tests.
    std::signal(SIGPIPE, SIG_IGN);
    // The loop retries on EINTR and stops on any other failure, such as EPIPE once the child has
    // closed its end.
    std::thread writer([&input, fd = ends[1]] {
        std::size_t done = 0;
        while (done < input.size()) {
            const ssize_t n = ::write(fd, input.data() + done, input.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    RunResult result = RunCliWithStdin(args, ends[0], dir);
    ::close(ends[0]);
    // Joined before returning, so the thread never outlives input or the descriptor it writes to.
    writer.join();
    return result;
}

RunResult RunOnTerminal(const std::vector<std::string>& args, const Environment& environment,
                        unsigned short columns) {
    std::vector<std::string> argvStrings{PIXMOND_CLI};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    int master = -1;
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = columns;
    // With columns 0 no size is passed and the terminal keeps its default size.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, columns > 0 ? &size : nullptr);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    if (pid == 0) {
        ::setenv("TERM", "xterm", 1);
        ::unsetenv("NO_COLOR");
        // Runs in the child after the TERM and NO_COLOR settings, so entries in environment can
        // override those two.
        for (const auto& [name, value] : environment) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    RunResult result;
    char buffer[4096];
    // The read fails with EIO once the child has gone and the terminal is closed.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) result.out.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::optional<std::string> Decode(const testsupport::Picture& picture) {
    return testsupport::DecodeGrey(testsupport::ToGrey(picture), picture.width, picture.height);
}

std::optional<testsupport::Picture> RasteriseSvg(const fs::path& svg) {
    const TempDir dir;
    const std::string command =
        std::string(RSVG_CONVERT) + " -o '" + (dir / "r.png").string() + "' '" + svg.string() + "' 2>/dev/null";
    // Any nonzero result from the shell, including a missing rsvg-convert, gives nullopt.
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return ReadPng(ReadFile(dir / "r.png"));
}

}  // namespace clitest

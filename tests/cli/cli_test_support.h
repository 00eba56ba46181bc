#pragma once
// Running the built pixmond-cli as a child process and reading back what it writes.

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "support/bmp.h"
#include "support/png.h"

namespace clitest {

struct RunResult {
    int status = -1;          // exit status; 128 + n when ended by signal n
    std::string out;
    std::string err;
    long maxRssKilobytes = 0;  // the child's peak resident memory
};

// Runs the program with args (no program name) in dir, feeding input on standard input.
RunResult RunCli(const std::vector<std::string>& args, const std::string& input = "",
                 const std::filesystem::path& dir = std::filesystem::current_path());

// The same with standard input an open descriptor that the child inherits (-1: closed).
RunResult RunCliWithStdin(const std::vector<std::string>& args, int stdinFd,
                          const std::filesystem::path& dir = std::filesystem::current_path());

// The same with standard input closed and, when run as root, the child without root's power to
// pass over file permissions (status 125 when it cannot give that up): a read-only folder is
// read-only for it, as for any user.
RunResult RunCliWithoutOverride(const std::vector<std::string>& args, const std::filesystem::path& dir);

// The same with standard input closed, `inChild` run in the child just before it becomes
// pixmond-cli (limits, signal dispositions: async-signal-safe calls only), and `whileRunning`
// run here with the child's process id before the child is waited for.
RunResult RunCliAround(const std::vector<std::string>& args, const std::filesystem::path& dir, void (*inChild)(),
                       const std::function<void(pid_t)>& whileRunning);

// The same with standard input closed, run by root as a user id no account has (status 125 when
// it cannot become it), so that the child has no more power than any user: neither over the
// system's files nor past a process limit. A child of another user stays that user. With
// processLimit, the child's user may have at most that many processes and threads
// (RLIMIT_NPROC), the child's main thread included. The folder must let that user in.
RunResult RunCliAsAnotherUser(const std::vector<std::string>& args, const std::filesystem::path& dir,
                              std::optional<rlim_t> processLimit = std::nullopt);

// The same with input written into a pipe, while the child reads it, by a second thread.
RunResult RunCliPiped(const std::vector<std::string>& args, const std::string& input,
                      const std::filesystem::path& dir = std::filesystem::current_path());

// The same with standard output and standard error on a pseudo-terminal; out holds both. The
// child's environment is the test's with TERM=xterm and NO_COLOR unset, then the changes in
// environment (a value of nullopt unsets the variable). columns > 0 gives the terminal that
// width (and 24 rows); 0 leaves its size unset.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;
RunResult RunOnTerminal(const std::vector<std::string>& args, const Environment& environment = {},
                        unsigned short columns = 0);

// A fresh folder, removed with everything in it when the value goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Names of the entries, sorted, hidden ones included.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

// Names of the entries of a folder, sorted, hidden ones included.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

using testsupport::ReadPng;
// The bytes of the QR symbol zbar finds in a picture.
std::optional<std::string> Decode(const testsupport::Picture& picture);
// Rasterises an SVG file with rsvg-convert at its own size.
std::optional<testsupport::Picture> RasteriseSvg(const std::filesystem::path& svg);

}  // namespace clitest

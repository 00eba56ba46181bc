// Where -o and --batch -d put a picture when the name is not a plain file: a FIFO, a link, a
// character device, standard output by another name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>

#include "cli_test_support.h"
#include "support/zbar_reader.h"

using clitest::RunCli;
using clitest::TempDir;
namespace fs = std::filesystem;

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The picture as standard output gets it, to compare with what a device or stream received.
std::string PngOnStdout(const std::string& text) {
    const auto r = RunCli({text, "-o", "-", "-t", "png"});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

std::optional<std::string> DecodePng(const std::string& bytes) {
    const auto picture = clitest::ReadPng({bytes.begin(), bytes.end()});
    if (!picture) return std::nullopt;
    return clitest::Decode(*picture);
}

}  // namespace

// The test holds the FIFO's reading end open (without waiting for a writer) while the program
// runs, then reads what came: a picture of a few hundred bytes fits in the pipe's buffer, so the
// program need not wait for the reads. A program that renames a file over the FIFO leaves the
// test's end with nothing to read.
// A FIFO named without an extension gets a PNG, as standard output does.
TEST(OutputTarget, AFifoIsWrittenStraightAndStaysAFifo) {
    for (const char* name : {"f.png", "f"}) {
        const TempDir dir;
        const fs::path fifo = dir / name;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        const auto r = RunCli({"你好", "-o", name}, "", dir.path());
        std::string received;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo))) << name;
        EXPECT_EQ(received, PngOnStdout("你好")) << name;
        EXPECT_EQ(DecodePng(received), "你好") << name;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{name}) << "a temporary file left behind";
    }
}

// Relative link targets count from the link's folder, not the current one; a link to a file
// not made yet makes that file; -o and the names of --batch -d alike.
TEST(OutputTarget, ALinkIsFollowedItsTargetReplacedAndTheLinkKept) {
    const TempDir dir;
    fs::create_directories(dir / "links");
    fs::create_directories(dir / "codes");
    clitest::WriteFile(dir / "real.png", "old bytes");
    fs::create_symlink("../real.png", dir / "links/to-real.png");
    fs::create_symlink("../made.png", dir / "links/to-new.png");
    fs::create_symlink("../real-batch.png", dir / "codes/0002.png");
    clitest::WriteFile(dir / "list.txt", "one\ntwo\n");

    struct Case {
        std::vector<std::string> args;
        std::string link, target, text;
    };
    for (const Case& c : {Case{{"你好", "-o", "links/to-real.png"}, "links/to-real.png", "real.png", "你好"},
                          Case{{"李四", "-o", "links/to-new.png"}, "links/to-new.png", "made.png", "李四"},
                          Case{{"--batch", "list.txt", "-d", "codes"}, "codes/0002.png", "real-batch.png", "two"}}) {
        const auto r = RunCli(c.args, "", dir.path());
        ASSERT_EQ(r.status, 0) << c.link << ": " << r.err;
        EXPECT_TRUE(fs::is_symlink(dir / c.link)) << c.link << " was replaced";
        EXPECT_EQ(DecodePng(Text(clitest::ReadFile(dir / c.target))), c.text) << c.target;
    }
    EXPECT_EQ(DecodePng(Text(clitest::ReadFile(dir / "codes/0001.png"))), "one");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"codes", "links", "list.txt", "made.png", "real-batch.png",
                                                     "real.png"}));
}

// As root the fault would replace the system's /dev/null; a null device of the test's own
// (made where root may make one) stands in for it then. Either way the device must stay a
// character device, and the program must succeed.
TEST(OutputTarget, ACharacterDeviceIsWrittenStraightAndStaysADevice) {
    const TempDir dir;
    fs::path device = "/dev/null";
    if (::geteuid() == 0) {
        device = dir / "null";
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
        // A folder on a mount without devices cannot stand in: its device refuses to open.
        const int probe = ::open(device.c_str(), O_WRONLY);
        ASSERT_GE(probe, 0) << "the test's null device cannot be opened: " << std::strerror(errno);
        ::close(probe);
    }
    // Without -t the device gets a PNG, as standard output does.
    for (const std::string type : {"png", "bmp", "svg", ""}) {
        std::vector<std::string> args{"你好", "-o", device.string(), "-t", type};
        if (type.empty()) args.resize(3);
        const auto r = RunCli(args, "", dir.path());
        EXPECT_EQ(r.status, 0) << type << ": " << r.err;
        struct stat status {};
        ASSERT_EQ(::stat(device.c_str(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode)) << type << ": " << device << " is no longer a device";
    }
}

// Run as a user of no power: a program that renamed a file over /dev/stdout would, as root,
// replace the system's own link.
TEST(OutputTarget, DevStdoutWritesToStandardOutput) {
    const TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    for (const char* name : {"/dev/stdout", "/dev/fd/1"}) {
        // With -t and without: standard output by any name gets a PNG unless -t says otherwise.
        for (const bool typed : {true, false}) {
            std::vector<std::string> args{"你好", "-o", name, "-t", "png"};
            if (!typed) args.resize(3);
            const auto r = clitest::RunCliAsAnotherUser(args, dir.path());
            ASSERT_EQ(r.status, 0) << name << ": " << r.err;
            EXPECT_EQ(r.out, PngOnStdout("你好")) << name;
        }
    }
    EXPECT_TRUE(dir.Names().empty());
}

// A single picture written with -o is whole or not there: a write that fails halfway keeps the
// old file and leaves no temporary one, and an interrupt while the picture is written never
// leaves part of it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "cli_test_support.h"

using clitest::RunCli;
using clitest::RunCliAround;
using clitest::TempDir;

namespace {

// No file larger than 1 MiB, and a write past it fails with EFBIG instead of ending the program.
void LimitFilesToOneMebibyte() {
    const rlimit limit{1 << 20, 1 << 20};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
    ::signal(SIGXFSZ, SIG_IGN);
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

TEST(SingleFileWrite, AWriteThatFailsHalfwayKeepsTheOldFileAndLeavesNoTemporary) {
    const TempDir dir;
    // The old picture, and a new one of 2000 x 2000 pixels: 12 MB as a BMP, far past the limit.
    ASSERT_EQ(RunCli({"旧的", "-o", "a.bmp"}, "", dir.path()).status, 0);
    const auto old = clitest::ReadFile(dir / "a.bmp");
    ASSERT_GT(old.size(), 100000u);

    const auto r = RunCliAround({"新的", "-s", "2000", "-o", "a.bmp"}, dir.path(), LimitFilesToOneMebibyte, {});
    EXPECT_EQ(r.status, 2) << r.err;
    // One line naming the target and the system's reason.
    EXPECT_EQ(r.err, "pixmond-cli: cannot write 'a.bmp': " + std::string(std::strerror(EFBIG)) + "\n");
    EXPECT_EQ(clitest::ReadFile(dir / "a.bmp"), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.bmp"});

    // A new target: nothing at all.
    const auto fresh = RunCliAround({"新的", "-s", "2000", "-o", "b.bmp"}, dir.path(), LimitFilesToOneMebibyte, {});
    EXPECT_EQ(fresh.status, 2) << fresh.err;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.bmp"});
}

// The picture is taken whole: the interrupt waits until the file is complete and in its place,
// then ends the program as an interrupt does (128 + SIGINT, 130 in a shell).
TEST(SingleFileWrite, AnInterruptWhileThePictureIsWrittenLeavesNoPartOfIt) {
    const TempDir dir;
    const std::vector<std::string> args = {"中断", "-s", "16384", "-o", "big.png"};
    ASSERT_EQ(RunCli(args, "", dir.path()).status, 0);
    const auto whole = clitest::ReadFile(dir / "big.png");
    clitest::WriteFile(dir / "big.png", "the old file");

    bool seenWriting = false;
    const auto r = RunCliAround(args, dir.path(), nullptr, [&](pid_t child) {
        // The temporary file beside the target exists only while the picture is written.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!seenWriting && std::chrono::steady_clock::now() < until) {
            for (const std::string& name : dir.Names()) seenWriting |= StartsWith(name, ".big.png.");
            if (!seenWriting) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::kill(child, SIGINT);
    });
    ASSERT_TRUE(seenWriting) << "the picture was never seen being written";
    EXPECT_EQ(r.status, 128 + SIGINT) << r.err;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"big.png"});
    EXPECT_TRUE(clitest::ReadFile(dir / "big.png") == whole) << "the file at the target is not the whole picture";
}

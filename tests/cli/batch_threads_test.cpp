// A batch under a process limit: it starts the threads the system allows and says so, or
// refuses cleanly when it can start none; it never aborts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "cli_test_support.h"

using clitest::TempDir;
namespace fs = std::filesystem;

namespace {

// Under AddressSanitizer a program checks for leaks at exit from a thread of its own, which the
// process limit forbids, and the checker's failure would stand in for the program's status:
// the children of this test are not leak-checked (every other test's are). A build without
// sanitizers reads nothing of this.
class NoLeakCheckInChildren {
public:
    NoLeakCheckInChildren() {
        if (const char* options = std::getenv("ASAN_OPTIONS")) before_ = options;
        ::setenv("ASAN_OPTIONS", ((before_ ? *before_ + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
    }
    ~NoLeakCheckInChildren() {
        if (before_)
            ::setenv("ASAN_OPTIONS", before_->c_str(), 1);
        else
            ::unsetenv("ASAN_OPTIONS");
    }
    NoLeakCheckInChildren(const NoLeakCheckInChildren&) = delete;
    NoLeakCheckInChildren& operator=(const NoLeakCheckInChildren&) = delete;

private:
    std::optional<std::string> before_;
};

// The list both process-limit tests run: twenty short lines.
void WriteTwentyLines(const fs::path& file) {
    std::string list;
    for (int i = 1; i <= 20; ++i) list += "line " + std::to_string(i) + "\n";
    clitest::WriteFile(file, list);
}

}  // namespace

TEST(Batch, UnderAProcessLimitItStartsWhatItMayOrRefusesCleanly) {
    const NoLeakCheckInChildren noLeakCheck;
    const TempDir dir;
    // The child may run as another user: it must be able to work in the folder.
    fs::permissions(dir.path(), fs::perms::all);
    WriteTwentyLines(dir / "list.txt");

    // Only the main thread: not even the batch's own threads start.
    const auto none = clitest::RunCliAsAnotherUser({"--batch", "list.txt", "-d", "none", "-j", "8"}, dir.path(), 1);
    EXPECT_EQ(none.status, 2) << none.err;
    EXPECT_NE(none.err.find("pixmond-cli: cannot start a thread for the batch"), std::string::npos) << none.err;
    EXPECT_TRUE(fs::is_empty(dir / "none"));
}

TEST(Batch, UnderAProcessLimitItStartsAsManyEncodersAsAllowed) {
    // A user's count covers every process it has, so an exact figure needs a user of the test's
    // own: only root can become one.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run the batch as a user of the test's own";
    const NoLeakCheckInChildren noLeakCheck;
    const TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    WriteTwentyLines(dir / "list.txt");
    // The main thread, the progress ticker and two encoders; under ThreadSanitizer its own
    // background thread takes one of the four.
#ifdef __SANITIZE_THREAD__
    constexpr const char* kStarted = "pixmond-cli: started 1 of 8 threads; the system allows no more";
#else
    constexpr const char* kStarted = "pixmond-cli: started 2 of 8 threads; the system allows no more";
#endif
    const auto some = clitest::RunCliAsAnotherUser({"--batch", "list.txt", "-d", "some", "-j", "8"}, dir.path(), 4);
    EXPECT_EQ(some.status, 0) << some.err;
    EXPECT_NE(some.err.find(kStarted), std::string::npos) << some.err;
    EXPECT_NE(some.err.find("20 written, 0 skipped (empty), 0 failed"), std::string::npos) << some.err;
    for (int i = 1; i <= 20; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.png", i);
        EXPECT_TRUE(fs::exists(dir / "some" / name)) << name;
    }
}

// -j beyond the number of lines starts one encoder a line: under a limit of the main thread, the
// ticker and three encoders, a three-line list with -j 1000 starts them all and says nothing.
TEST(Batch, NoMoreEncodersThanLines) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run the batch as a user of the test's own";
    const NoLeakCheckInChildren noLeakCheck;
    const TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    clitest::WriteFile(dir / "list.txt", "one\ntwo\nthree\n");
#ifdef __SANITIZE_THREAD__
    constexpr rlim_t kLimit = 6;  // ThreadSanitizer's own background thread
#else
    constexpr rlim_t kLimit = 5;
#endif
    const auto r = clitest::RunCliAsAnotherUser({"--batch", "list.txt", "-d", "out", "-j", "1000"}, dir.path(), kLimit);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("started"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("3 written, 0 skipped (empty), 0 failed"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "the summary alone: " << r.err;
}

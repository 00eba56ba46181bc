// The program in process, with every allocation from the Nth on refused: whichever one fails,
// the program ends with the internal-error status and says so in one line, never with the
// module's refusal (1), a usage error (2) or an abort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"

// How many more allocations succeed; -1: all of them (refused_allocations.cpp).
extern std::atomic<long> g_allocationsLeft;

namespace {

struct Outcome {
    int status;
    std::string err;
};

// Main with the allocations after the first `allowed` refused, standard error caught in a file.
Outcome RunRefusingAfter(long allowed, std::vector<std::string> args, const std::filesystem::path& errFile) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    g_allocationsLeft = allowed;
    const int status = pixmond::cli::Main(static_cast<int>(args.size()), argv.data());
    g_allocationsLeft = -1;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::ifstream in(errFile);
    std::stringstream err;
    err << in.rdbuf();
    return {status, err.str()};
}

TEST(InternalError, NoMemoryAtAnyStepIsTheInternalErrorStatus) {
    char folder[] = "/tmp/pixmond-internal-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder));
    const std::filesystem::path dir(folder);
    const std::string picture = (dir / "a.png").string();
    int refused = 0;
    long allowed = 0;
    for (;; ++allowed) {
        const Outcome o =
            RunRefusingAfter(allowed, {"pixmond-cli", "你好，世界", "-l", "M", "-o", picture}, dir / "err.txt");
        if (o.status == pixmond::cli::kWritten) break;
        ++refused;
        EXPECT_EQ(o.status, pixmond::cli::kInternalError) << "allocation " << allowed << ": " << o.err;
        EXPECT_EQ(o.err, "pixmond-cli: out of memory\n") << "allocation " << allowed;
        EXPECT_FALSE(std::filesystem::exists(picture)) << "allocation " << allowed;
        ASSERT_LT(allowed, 100000) << "the run never finished";
    }
    // The run allocates at all, so the loop above tried something; and then it wrote its file.
    EXPECT_GT(refused, 5);
    EXPECT_TRUE(std::filesystem::exists(picture));
    std::filesystem::remove_all(dir);
}

// A batch on two threads: wherever memory runs out (reading the list, starting a thread, a
// line's picture, its report), the batch ends with the internal-error status, never aborts, and
// says "out of memory" (for a line, after its number).
TEST(InternalError, NoMemoryInABatchIsTheInternalErrorStatus) {
    char folder[] = "/tmp/pixmond-internal-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder));
    const std::filesystem::path dir(folder);
    std::ofstream(dir / "list.txt") << "第一行\n\nsecond\n第三行 3\n";
    int refused = 0;
    for (long allowed = 0;; ++allowed) {
        std::filesystem::remove_all(dir / "out");
        const Outcome o = RunRefusingAfter(
            allowed, {"pixmond-cli", "--batch", (dir / "list.txt").string(), "-d", (dir / "out").string(), "-j", "2"},
            dir / "err.txt");
        if (o.status == pixmond::cli::kWritten) break;
        ++refused;
        EXPECT_EQ(o.status, pixmond::cli::kInternalError) << "allocation " << allowed << ": " << o.err;
        EXPECT_NE(o.err.find("out of memory\n"), std::string::npos) << "allocation " << allowed << ": " << o.err;
        ASSERT_LT(allowed, 100000) << "the batch never finished";
    }
    EXPECT_GT(refused, 5);
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "0004.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace

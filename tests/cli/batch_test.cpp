/*
 * Runs the built program in batch mode on lists written into temporary folders, then checks the
 * output folder, standard error and exit status. Each line that holds text becomes a picture named
 * after its line number; empty lines are skipped, while bad lines are reported, counted as failed
 * and give status 1. Lists or folders that cannot be used give status 2 with a single line of
 * error. Further tests check that output does not depend on thread count, that failures are
 * reported in list order, that lists readable only once match a file, that memory stays flat, the
 * terminal progress bar, interrupts, and writes cut short by a file-size limit.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <thread>

#include "cli/batch.h"
#include "cli_test_support.h"
#include "pixmond/gb18030.h"
#include "pixmond/failure.h"
#include "support/zbar_reader.h"

using namespace pixmond;
using clitest::RunCli;
using clitest::TempDir;

namespace {

// Lines 2 and 5 are empty (one of them CRLF), 4 is spaces only, 7 is not UTF-8, 9 is longer
// than any symbol holds; the file starts with a byte-order mark and does not end in LF.
const std::string kList = "\xEF\xBB\xBFhello\r\n"
                          "\r\n"
                          "你好，世界\n"
                          "   \n"
                          "\n"
                          "tab\there 😀\r\n"
                          "bad \xC3\x28\n"
                          "0123456789\n" +
                          std::string(100000, 'z') + "\n" + "last line";

// A picture the batch should write: the file's stem, from the line number, and the text it must
// decode to.
struct Expected {
    std::string file;
    std::string text;
};
const Expected kWritten[] = {
    {"0001", "hello"}, {"0003", "你好，世界"}, {"0006", "tab\there 😀"}, {"0008", "0123456789"}, {"0010", "last line"},
};

// Returns the word after "-t", or "png" when there is none; it assumes "-t" is followed by a
// value.
std::string Extension(const std::vector<std::string>& args) {
    const auto t = std::find(args.begin(), args.end(), "-t");
    return t == args.end() ? "png" : t[1];
}

}  // namespace

TEST(Batch, GoodLinesAreWrittenByLineNumberAndBadOnesReported) {
    const TempDir dir;
    clitest::WriteFile(dir / "list.txt", kList);
    // Three runs in one folder: the default PNG, then BMP, then SVG.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"-t", "bmp"}, std::vector<std::string>{"-t", "svg"}}) {
        std::vector<std::string> args{"--batch", "list.txt", "-d", "out", "-j", "2"};
        args.insert(args.end(), extra.begin(), extra.end());
        const std::string ext = Extension(args);
        // Clears the previous run's output so the listing below holds only this run's files.
        std::filesystem::remove_all(dir / "out");
        const auto r = RunCli(args, "", dir.path());
        // Status 1 because some lines failed while others were written; nothing goes to standard
        // output.
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(r.out.empty());

        std::vector<std::string> names;
        for (const Expected& e : kWritten) names.push_back(e.file + "." + ext);
        std::vector<std::string> listed;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
            listed.push_back(entry.path().filename().string());
        std::sort(listed.begin(), listed.end());
        // Exactly the five pictures, sorted: no file for a skipped or failed line, and no
        // temporary file.
        ASSERT_EQ(listed, names);

        for (const Expected& e : kWritten) {
            const auto path = dir / "out" / (e.file + "." + ext);
            const auto bytes = clitest::ReadFile(path);
            std::optional<std::string> decoded;
            if (ext == "bmp") {
                // The batch's BMP must equal, byte for byte, what the library makes from the same
                // text at level H, 200 by 200, white and black.
                EXPECT_EQ(bytes, CreateQrCode(FromUtf8(e.text), "H", 200, 200, kWhite, kBlack));
                decoded = testsupport::DecodeBmp(bytes);
            } else if (ext == "png") {
                decoded = clitest::Decode(*clitest::ReadPng(bytes));
            } else {
                // An SVG is rasterised from its path before it is decoded.
                decoded = clitest::Decode(*clitest::RasteriseSvg(path));
            }
            EXPECT_EQ(decoded, e.text) << e.file;
        }

        // The module's own message for a text of spaces, caught here so the report can be matched;
        // it stays empty if nothing is thrown.
        std::string spaces;
        try {
            CreateQrCode("   ", "H", 200, 200, kWhite, kBlack);
        } catch (const ModuleFailure& f) {
            spaces = f.what();
        }
        EXPECT_NE(r.err.find("pixmond-cli: line 4: 没有可编码的内容：文本为空，或只有空格。\n" + spaces + "\n"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("pixmond-cli: line 7: the line is not valid UTF-8"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("pixmond-cli: line 9: the line holds more than"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("pixmond-cli: 5 written, 2 skipped (empty), 3 failed, "), std::string::npos) << r.err;
        // Off a terminal there is no progress bar: no carriage return but those inside the
        // module's reports, whatever order the threads printed them in.
        std::string withoutReports = r.err;
        // Removes each copy of the module's message, which may hold carriage returns, so any '\r'
        // still left would come from a progress bar.
        for (std::size_t at; (at = withoutReports.find(spaces)) != std::string::npos;) withoutReports.erase(at, spaces.size());
        EXPECT_EQ(withoutReports.find('\r'), std::string::npos) << "no progress bar off a terminal";
    }
}

TEST(Batch, TheSameFilesWithOneThreadAndWithFour) {
    const TempDir dir;
    std::string list;
    // 120 lines in which every 17th (17, 34, … 119) is empty: 7 skipped and 113 pictures, with a
    // non-default foreground colour.
    for (int i = 1; i <= 120; ++i) list += (i % 17 == 0 ? std::string() : "第" + std::to_string(i) + "行 line") + "\n";
    clitest::WriteFile(dir / "list.txt", list);
    // Passes the thread count joined ("-j1") and separated ("-j", "4"), so both spellings are
    // accepted.
    const auto one = RunCli({"--batch", "list.txt", "-d", "one", "-j1", "--fg", "123456"}, "", dir.path());
    const auto four = RunCli({"--batch", "list.txt", "-d", "four", "-j", "4", "--fg", "123456"}, "", dir.path());
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(four.status, 0) << four.err;
    std::size_t files = 0;
    // Each file from the single-thread run must have a byte-identical file of the same name from
    // the four-thread run.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "one")) {
        const auto name = entry.path().filename();
        EXPECT_EQ(clitest::ReadFile(entry.path()), clitest::ReadFile(dir / "four" / name)) << name;
        ++files;
    }
    EXPECT_EQ(files, 113u);
    // The four-thread folder holds the same count, so it has no extra files either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "four"), {}), 113);
    EXPECT_EQ(clitest::Decode(*clitest::ReadPng(clitest::ReadFile(dir / "four" / "0120.png"))), "第120行 line");
}

// Failures are reported in list order whichever thread finds them first. Two threads and 24
// lines make chunks of three: the first thread spends its time on two large pictures (lines 1
// and 2) before it meets line 3, which it refuses; the second refuses line 4 at once.
TEST(Batch, FailuresAreReportedInListOrder) {
    const TempDir dir;
    std::string list = std::string(2900, 'a') + "\n" + std::string(2900, 'b') + "\n";
    for (int line = 3; line <= 24; ++line)
        list += line == 3 || line == 4 || line == 17 ? std::string(3000, 'x') + "\n" : "line " + std::to_string(line) + "\n";
    clitest::WriteFile(dir / "list.txt", list);
    const auto r = RunCli({"--batch", "list.txt", "-d", "out", "-l", "L", "-s", "4000", "-j", "2"}, "", dir.path());
    EXPECT_EQ(r.status, 1) << r.err;
    std::vector<std::string> failed;
    // Collects the number from each "pixmond-cli: line N:" report in the order printed; 18 is the
    // length of that prefix.
    for (std::size_t at = r.err.find("pixmond-cli: line "); at != std::string::npos;
         at = r.err.find("pixmond-cli: line ", at + 1))
        failed.push_back(r.err.substr(at + 18, r.err.find(':', at + 18) - at - 18));
    EXPECT_EQ(failed, (std::vector<std::string>{"3", "4", "17"})) << r.err;
    // 24 lines less the three refused gives 21 written.
    EXPECT_NE(r.err.find("21 written, 0 skipped (empty), 3 failed"), std::string::npos) << r.err;
}

TEST(Batch, FileNamesWidenWithTheNumberOfLines) {
    // At least four digits, widening to the number of digits in the line count: a count of 10000
    // gives five digits and 100000 gives six.
    EXPECT_EQ(cli::LineFileStem(1, 1), "0001");
    EXPECT_EQ(cli::LineFileStem(42, 9999), "0042");
    EXPECT_EQ(cli::LineFileStem(7, 10000), "00007");
    EXPECT_EQ(cli::LineFileStem(100000, 100000), "100000");
}

TEST(Batch, UnusableListsAndFoldersAreUsageErrors) {
    const TempDir dir;
    clitest::WriteFile(dir / "empty.txt", "");
    clitest::WriteFile(dir / "blank.txt", "\n\r\n\n");
    clitest::WriteFile(dir / "good.txt", "a\n");
    clitest::WriteFile(dir / "afile", "x");
    std::filesystem::create_directory(dir / "sub");
    // A missing list, an empty one, one of empty lines only, a folder as the list, a file as the
    // output folder, a folder that cannot be made, and no -d at all.
    const std::vector<std::vector<std::string>> cases = {
        {"--batch", "missing.txt", "-d", "out"}, {"--batch", "empty.txt", "-d", "out"},
        {"--batch", "blank.txt", "-d", "out"},   {"--batch", "sub", "-d", "out"},
        {"--batch", "good.txt", "-d", "afile"},  {"--batch", "good.txt", "-d", "/proc/nowhere"},
        {"--batch", "good.txt"},
    };
    for (const auto& args : cases) {
        const auto r = RunCli(args, "", dir.path());
        // Each case is a usage error with exactly one line on standard error, and no output folder
        // is ever created.
        EXPECT_EQ(r.status, 2) << args[1] << " " << args.back();
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out")) << args[1];
    }

    // Standard input that cannot be read at all (closed, a folder) or holds no text.
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const std::vector<std::string> fromStdin{"--batch", "-", "-d", "out"};
    // All four runs happen while the array is built, so the folder descriptor is still open during
    // them and is closed only afterwards.
    const struct {
        const char* what;
        clitest::RunResult result;
    } unreadable[] = {
        {"closed", clitest::RunCliWithStdin(fromStdin, -1, dir.path())},
        {"a folder", clitest::RunCliWithStdin(fromStdin, folder, dir.path())},
        {"an empty pipe", clitest::RunCliPiped(fromStdin, "", dir.path())},
        {"a pipe of empty lines", clitest::RunCliPiped(fromStdin, "\n\r\n", dir.path())},
    };
    ::close(folder);
    // Every unusable standard input gives status 2 and a single line that names standard input.
    for (const auto& [what, r] : unreadable) {
        EXPECT_EQ(r.status, 2) << what << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": " << r.err;
        EXPECT_NE(r.err.find("standard input"), std::string::npos) << what << ": " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

namespace {

// 10,002 lines of which three are texts: the names take five digits from the count of lines,
// which a list read only once cannot know before its end.
std::string WideList() {
    std::string list = "\xEF\xBB\xBFone\r\n";
    list.append(9999, '\n');  // lines 2 to 10000
    return list + "两\nlast";
}
// Five digits because the count of 10002 lines is at least 10000.
const std::vector<std::string> kWideNames{"00001.png", "10001.png", "10002.png"};

// Sorted file names; the error_code form means a missing folder gives an empty list instead of
// throwing.
std::vector<std::string> Listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Batch, ListsThatCannotBeReadTwiceGiveTheSameFilesAsAFile) {
    const TempDir dir;
    const std::string list = WideList();
    clitest::WriteFile(dir / "list.txt", list);
    const auto reference = RunCli({"--batch", "list.txt", "-d", "file"}, "", dir.path());
    ASSERT_EQ(reference.status, 0) << reference.err;
    ASSERT_EQ(Listing(dir / "file"), kWideNames);
    EXPECT_EQ(clitest::Decode(*clitest::ReadPng(clitest::ReadFile(dir / "file" / "10001.png"))), "两");

    // A run must succeed with three written and 9999 skipped, and its files must match the
    // reference run's names and bytes.
    const auto expectSameAsFile = [&](const std::string& out, const clitest::RunResult& r) {
        EXPECT_EQ(r.status, 0) << out << ": " << r.err;
        EXPECT_NE(r.err.find(" 3 written, 9999 skipped (empty), 0 failed, "), std::string::npos) << out << ": " << r.err;
        ASSERT_EQ(Listing(dir / out), kWideNames) << out;
        for (const std::string& name : kWideNames)
            EXPECT_EQ(clitest::ReadFile(dir / out / name), clitest::ReadFile(dir / "file" / name)) << out << "/" << name;
    };
    // The list is read from a pipe, once through "-" and once through the /dev/stdin path.
    expectSameAsFile("dash-pipe", clitest::RunCliPiped({"--batch", "-", "-d", "dash-pipe"}, list, dir.path()));
    expectSameAsFile("dev-stdin-pipe", clitest::RunCliPiped({"--batch", "/dev/stdin", "-d", "dev-stdin-pipe"}, list, dir.path()));

    // Standard input on a regular file: the list starts where the file stands, not at its start.
    clitest::WriteFile(dir / "after-a-header.txt", "header line\n" + list);
    const int atList = ::open((dir / "after-a-header.txt").c_str(), O_RDONLY);
    ASSERT_GE(atList, 0);
    // Skips the 12 bytes of "header line\n", so the program must read from the current position of
    // the descriptor.
    ASSERT_EQ(::lseek(atList, 12, SEEK_SET), 12);
    expectSameAsFile("dash-file", clitest::RunCliWithStdin({"--batch", "-", "-d", "dash-file"}, atList, dir.path()));
    ::close(atList);

    const auto fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The writer's open blocks until a reader opens the FIFO, so it runs on its own thread while
    // the program reads.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        EXPECT_EQ(::write(fd, list.data(), list.size()), static_cast<ssize_t>(list.size()));  // less than a pipe holds
        ::close(fd);
    });
    // The program opens the FIFO by name as an ordinary list path.
    const auto viaFifo = RunCli({"--batch", "fifo", "-d", "from-fifo"}, "", dir.path());
    // Lets the writer go should the program never have opened the FIFO.
    const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // The writer has either finished writing or had its open released by the non-blocking reader
    // above.
    writer.join();
    ::close(unblock);
    expectSameAsFile("from-fifo", viaFifo);
}

TEST(Batch, MemoryStaysFlatOverAHundredThousandLines) {
    const TempDir dir;
    std::string small, large;
    for (int i = 0; i < 1000; ++i) small += "line " + std::to_string(i) + "\n";
    for (int i = 0; i < 100000; ++i) large += "line " + std::to_string(i) + "\n";
    clitest::WriteFile(dir / "small.txt", small);
    clitest::WriteFile(dir / "large.txt", large);
    // The smallest PNGs that hold these codes (versions 1 and 2 at H: at most 25 + 4 pixels a
    // side) keep the disk work small; every line still goes through the encoder.
    const auto a = RunCli({"--batch", "small.txt", "-d", "a", "-s", "29", "-j", "2"}, "", dir.path());
    // The same options with a hundred times as many lines; only peak memory is compared.
    const auto b = RunCli({"--batch", "large.txt", "-d", "b", "-s", "29", "-j", "2"}, "", dir.path());
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_NE(b.err.find("100000 written"), std::string::npos) << b.err;
    // The 100000th line gets a six-digit name.
    EXPECT_TRUE(std::filesystem::exists(dir / "b" / "100000.png"));
    // Peak resident memory may grow by less than 2048 kB between 1,000 and 100,000 lines.
    EXPECT_LT(b.maxRssKilobytes, a.maxRssKilobytes + 2048)
        << a.maxRssKilobytes << " kB for 1,000 lines, " << b.maxRssKilobytes << " kB for 100,000";
}

TEST(Batch, ProgressBarOnATerminal) {
    const TempDir dir;
    std::string list;
    for (int i = 0; i < 400; ++i) list += "progress " + std::to_string(i) + "\n";
    clitest::WriteFile(dir / "list.txt", list);
    // Runs the program with a terminal as its output; out holds what the terminal received.
    const auto r = clitest::RunOnTerminal(
        {"--batch", (dir / "list.txt").string(), "-d", (dir / "out").string(), "-s", "600", "-j", "1"});
    const std::string& seen = r.out;
    EXPECT_EQ(r.status, 0) << seen;
    // "\r[" redraws the bar in place, "/400 " shows the count and " left" shows the time estimate.
    EXPECT_NE(seen.find("\r["), std::string::npos) << seen;
    EXPECT_NE(seen.find("/400 "), std::string::npos) << seen;
    EXPECT_NE(seen.find(" left"), std::string::npos) << seen;
    EXPECT_NE(seen.find("400 written"), std::string::npos) << seen;
}

TEST(Batch, MemoryStaysFlatForAListFromAPipe) {
    const TempDir dir;
    // Twenty million lines, all empty but the last: a list held in memory would weigh 20 MB.
    std::string large(20'000'000, '\n');
    large += "end";
    const std::vector<std::string> options{"-t", "bmp", "-s", "25", "-j", "2"};
    auto args = [&](const char* out) {
        std::vector<std::string> a{"--batch", "-", "-d", out};
        a.insert(a.end(), options.begin(), options.end());
        return a;
    };
    // The one-line run is the memory baseline.
    const auto small = clitest::RunCliPiped(args("small"), "end\n", dir.path());
    const auto big = clitest::RunCliPiped(args("large"), large, dir.path());
    ASSERT_EQ(small.status, 0) << small.err;
    ASSERT_EQ(big.status, 0) << big.err;
    // Only the last line is written, and its name takes eight digits from the count of 20000001
    // lines.
    EXPECT_EQ(Listing(dir / "large"), std::vector<std::string>{"20000001.bmp"});
    EXPECT_LT(big.maxRssKilobytes, small.maxRssKilobytes + 2048)
        << small.maxRssKilobytes << " kB for one line, " << big.maxRssKilobytes << " kB for 20,000,001";
}

TEST(Batch, AnInterruptFinishesThePicturesInHandAndLeavesNoPartialFile) {
    constexpr int kLines = 400;
    const TempDir dir;
    std::string list;
    for (int i = 0; i < kLines; ++i) list += "interrupt " + std::to_string(i) + "\n";
    clitest::WriteFile(dir / "list.txt", list);
    const std::string listPath = (dir / "list.txt").string(), outPath = (dir / "out").string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child sends its error output to /dev/null and exits with 127 if the program cannot be
    // started.
    if (pid == 0) {
        ::freopen("/dev/null", "w", stderr);
        ::execl(PIXMOND_CLI, PIXMOND_CLI, "--batch", listPath.c_str(), "-d", outPath.c_str(), "-t", "bmp", "-s", "1000",
                "-j", "2", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // A picture appears only by its rename, whole: once one is there, the run is under way and
    // the interrupt cannot land before the first picture.
    const auto pictures = [&] {
        // Names beginning with '.' are temporary files, so only finished pictures are counted.
        std::vector<std::string> names;
        for (const std::string& name : Listing(dir / "out"))
            if (name.front() != '.') names.push_back(name);
        return names;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    bool ended = false;
    // Polls every millisecond until a picture appears, the child ends on its own, or 120 seconds
    // pass.
    while (pictures().empty() && !ended && std::chrono::steady_clock::now() < deadline) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Interrupts only a child that is still running, then waits for it to end.
    if (!ended) {
        ::kill(pid, SIGINT);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_FALSE(ended) << "the program ended before it was interrupted, status " << status;
    ASSERT_FALSE(pictures().empty()) << "no picture within two minutes";

    // The program must catch SIGINT and exit with 130, not be killed by the signal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    const std::vector<std::string> left = Listing(dir / "out");
    // Full listing equal to pictures only, so no dot-named temporary file is left.
    EXPECT_EQ(left, pictures()) << "a temporary file was left";
    EXPECT_GE(left.size(), 1u);
    // At least one picture, but fewer than all 400 lines: the interrupt stopped the run early.
    EXPECT_LT(left.size(), static_cast<std::size_t>(kLines));
    for (const std::string& name : left) {
        EXPECT_EQ(name.size(), 8u) << name;  // NNNN.bmp
        // A whole 1000 by 1000 BMP: 3 bytes a pixel in rows of 3000 bytes, which need no padding,
        // plus a 54-byte header.
        EXPECT_EQ(std::filesystem::file_size(dir / "out" / name), 54u + 3000u * 1000u) << name;
    }
}

namespace {

// Files of at most 2 KiB, with the signal for a write past that at its default (ending the
// program), as a shell's `ulimit -f 2` leaves it: the program must turn it into a failed write.
void LimitFilesToTwoKibibytes() {
    ::signal(SIGXFSZ, SIG_DFL);
    // 2048 bytes, set after SIGXFSZ is restored to its default above.
    const rlimit limit{2048, 2048};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
}

}  // namespace

// A limit between two pictures' sizes: the short lines' pictures (about 400 bytes) fit, the long
// lines' (about 5.7 KB) do not.
TEST(Batch, WritesThatFailPartwayKeepThePicturesWrittenAndNameTheLinesNot) {
    const TempDir dir;
    std::string longText;
    // 300 CJK characters, 900 bytes of UTF-8, so the long lines' pictures exceed the limit.
    for (int i = 0; i < 100; ++i) longText += "长文本";
    const std::vector<std::string> lines{"短一", longText + "1", "短二", longText + "2", "短三"};
    std::string list;
    for (const std::string& line : lines) list += line + "\n";
    clitest::WriteFile(dir / "list.txt", list);

    // The limit is applied only in the child, before the program starts.
    const auto r = clitest::RunCliAround({"--batch", "list.txt", "-d", "out", "-s", "600", "-j", "2"}, dir.path(),
                                         LimitFilesToTwoKibibytes, {});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> written{"0001.png", "0003.png", "0005.png"};
    EXPECT_EQ(clitest::NamesIn(dir / "out"), written) << "no partial or temporary file";
    // i takes 0, 2 and 4, the short lines, paired with written[0], [1] and [2].
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const auto png = clitest::ReadPng(clitest::ReadFile(dir / "out" / written[i / 2]));
        ASSERT_TRUE(png) << written[i / 2];
        EXPECT_EQ(clitest::Decode(*png), lines[i]);
    }
    for (const char* number : {"2", "4"}) {
        // Each failed line is named with its target path and the system's message for EFBIG.
        const std::string failure = std::string("pixmond-cli: line ") + number + ": cannot write 'out/000" + number +
                                    ".png': " + std::strerror(EFBIG) + "\n";
        EXPECT_NE(r.err.find(failure), std::string::npos) << r.err;
    }
    // Three written and two failed, so the status is 1, not 2.
    EXPECT_NE(r.err.find("pixmond-cli: 3 written, 0 skipped (empty), 2 failed, "), std::string::npos) << r.err;
}

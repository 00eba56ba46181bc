// How much each level holds, through pixmond-cli: the longest text of each mode that fits and
// the first that does not, as worked by hand in hardening/capacity.h.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "hardening/capacity.h"

using clitest::RunCli;

namespace {

// count characters drawn in turn from pieces, each piece one character.
std::string Cycle(const std::vector<std::string>& pieces, int count) {
    // Piece i is pieces[i mod size], so Cycle(digits, 12) gives "012345678901"; the piece "码" is
    // three bytes of UTF-8, so Cycle({"码"}, n) is 3n bytes long.
    std::string s;
    for (int i = 0; i < count; ++i) s += pieces[static_cast<std::size_t>(i) % pieces.size()];
    return s;
}

}  // namespace

TEST(Capacity, LongestTextOfEachModeAndLevelAndTheFirstTooLong) {
    const std::vector<std::string> digits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Only characters from the QR alphanumeric set, so the text stays in alphanumeric mode.
    const std::vector<std::string> alphanumeric{"A", "C", "-", "4", "2", " ", "$", "%", "*", "+", ".", "/", ":", "Z"};
    // Lower-case letters fall outside the alphanumeric set, which forces byte mode.
    const std::vector<std::string> letters{"p", "i", "x", "m", "o", "n", "d"};
    for (const hardening::Level level : hardening::kLevels) {
        const hardening::Capacity& c = hardening::CapacityAt(level);
        const std::string name = hardening::Name(level);
        // Each row holds the mode the JSON must report, a generator of text of n characters, and
        // the longest n that hardening says fits at this level; the Chinese row is also expected
        // to come out in byte mode.
        const struct {
            const char* mode;
            std::function<std::string(int)> text;
            int longest;
        } modes[] = {
            {"数字", [&](int n) { return Cycle(digits, n); }, c.numeric},
            {"字母数字", [&](int n) { return Cycle(alphanumeric, n); }, c.alphanumeric},
            {"字节", [&](int n) { return Cycle(letters, n); }, c.bytes},
            {"字节", [](int n) { return Cycle({"码"}, n); }, c.chinese},
        };
        for (const auto& m : modes) {
            const std::string where = name + " " + m.mode + " " + std::to_string(m.longest);
            // "--" ends option parsing, so the text is never read as an option.
            const auto fits = RunCli({"-l", name, "--json", "--", m.text(m.longest)});
            EXPECT_EQ(fits.status, 0) << where << ": " << fits.err;
            // Text of the longest length must need the largest symbol, version 40, in the expected
            // mode and at the expected level.
            EXPECT_NE(fits.out.find(std::string("\"mode\":\"") + m.mode + "\",\"level\":\"" + name + "\",\"version\":40,"),
                      std::string::npos)
                << where << ": " << fits.out;
            // One character more must fail with status 1, the initialisation message on standard
            // error, and nothing on standard output.
            const auto tooLong = RunCli({"-l", name, "--json", "--", m.text(m.longest + 1)});
            EXPECT_EQ(tooLong.status, 1) << where << " + 1";
            EXPECT_NE(tooLong.err.find("初始化二维码"), std::string::npos) << where << " + 1: " << tooLong.err;
            EXPECT_TRUE(tooLong.out.empty()) << where << " + 1";
        }
    }
}

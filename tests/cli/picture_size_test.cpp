// A picture size too small for the code: refused before anything is written, naming the
// smallest size that holds the code with its quiet zone (17 + 4 × version + 2 × 2 pixels).
#include <gtest/gtest.h>

#include "cli_test_support.h"

using clitest::RunCli;
using clitest::TempDir;

namespace {

// Each pixel as a square of n: zbar does not read codes of one pixel a module.
testsupport::Picture Enlarged(const testsupport::Picture& p, std::int32_t n) {
    testsupport::Picture out{p.width * n, p.height * n, {}};
    for (std::int32_t y = 0; y < out.height; ++y)
        for (std::int32_t x = 0; x < out.width; ++x) out.pixels.push_back(p.at(x / n, y / n));
    return out;
}

}  // namespace

TEST(PictureSize, TooSmallForTheCodeIsAUsageErrorNamingTheSmallest) {
    const TempDir dir;
    const std::string v1 = "你好";                  // 6 bytes: version 1 at H, 21 + 4 = 25
    const std::string v10(110, 'x');  // 122 data code words at 10-H, 100 at 9-H: 57 + 4 = 61
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{v1, "-s", "20", "-o", "s.png"}, "-s 20 is too small for this code: at least 25 × 25 pixels"},
        {{v1, "-s", "1", "-o", "s.bmp"}, "-s 1 is too small for this code: at least 25 × 25 pixels"},
        {{v1, "-s", "300x24", "-o", "s.svg"}, "-s 300x24 is too small for this code: at least 25 × 25 pixels"},
        {{v10, "-s", "60", "-o", "-", "-t", "png"}, "-s 60 is too small for this code: at least 61 × 61 pixels"},
    };
    for (const auto& c : cases) {
        const auto r = RunCli(c.args, "", dir.path());
        EXPECT_EQ(r.status, 2) << c.args[2];
        EXPECT_EQ(r.err, "pixmond-cli: " + c.message + "\n");
        EXPECT_TRUE(r.out.empty()) << c.args[2];
    }
    EXPECT_TRUE(dir.Names().empty());

    // The smallest sizes are drawn, whole, and read back; terminal text has no size to refuse.
    for (const auto& [text, side] : {std::pair{v1, "25"}, std::pair{v10, "61"}}) {
        const auto r = RunCli({text, "-s", side, "-o", "-", "-t", "png"});
        ASSERT_EQ(r.status, 0) << side << ": " << r.err;
        const auto picture = clitest::ReadPng({r.out.begin(), r.out.end()});
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, std::stoi(side));
        EXPECT_EQ(clitest::Decode(Enlarged(*picture, 4)), text) << side;
    }
    EXPECT_EQ(RunCli({v1, "-s", "1", "-t", "ascii"}).status, 0);
}

// In a batch the size is checked against each line's code: the short lines are written, a
// long one is reported, and the status says the options were at fault.
TEST(PictureSize, ABatchWritesTheLinesThatFitAndEndsWithAUsageError) {
    const TempDir dir;
    clitest::WriteFile(dir / "list.txt", "short\n" + std::string(110, 'x') + "\nalso short\n");
    const auto r = RunCli({"--batch", "list.txt", "-d", "out", "-s", "40"}, "", dir.path());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("line 2: -s 40 is too small for this code: at least 61 × 61 pixels"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("2 written"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "out/0001.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out/0002.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "out/0003.png"));
}

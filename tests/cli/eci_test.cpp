// --eci: an ECI header for UTF-8, so that readers which guess the encoding of byte mode read
// short Chinese texts right. zbarimg is run as a user runs it, without --raw, so it applies its
// own guess where there is no header.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "cli_test_support.h"

using clitest::RunCli;
using clitest::TempDir;

namespace {

// What zbarimg prints for a picture file, "QR-Code:" and the text it read.
std::string Zbarimg(const std::filesystem::path& picture) {
    const std::string command = std::string(ZBARIMG) + " -q '" + picture.string() + "' 2>/dev/null";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[4096];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
    return out;
}

}  // namespace

TEST(Eci, ZbarimgReadsShortChineseTextsRightWithTheHeader) {
    const TempDir dir;
    clitest::WriteFile(dir / "list.txt", "你好\n李四\n");
    ASSERT_EQ(RunCli({"--batch", "list.txt", "-d", "eci", "--eci"}, "", dir.path()).status, 0);
    ASSERT_EQ(RunCli({"--batch", "list.txt", "-d", "plain"}, "", dir.path()).status, 0);
    for (const auto& [file, text] : {std::pair{"0001.png", "你好"}, std::pair{"0002.png", "李四"}}) {
        const auto single = RunCli({text, "--eci", "-o", "single.png"}, "", dir.path());
        ASSERT_EQ(single.status, 0) << single.err;
        EXPECT_EQ(Zbarimg(dir / "single.png"), std::string("QR-Code:") + text + "\n");
        EXPECT_EQ(Zbarimg(dir / "eci" / file), std::string("QR-Code:") + text + "\n");
        // Without the header zbarimg guesses another encoding for these: the check above tells
        // the two kinds apart.
        EXPECT_NE(Zbarimg(dir / "plain" / file), std::string("QR-Code:") + text + "\n");
        // Our own reader reads both kinds.
        const auto decoded = RunCli({"--decode", "eci/" + std::string(file), "plain/" + std::string(file)}, "", dir.path());
        EXPECT_EQ(decoded.status, 0) << decoded.err;
        EXPECT_EQ(decoded.out, std::string(text) + "\n" + text + "\n");
    }
}

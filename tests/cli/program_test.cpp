// The built program, run as a user runs it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <set>
#include <tuple>

#include "cli_test_support.h"
#include "pixmond/gb18030.h"
#include "pixmond/failure.h"
#include "pixmond/colour.h"
#include "support/zbar_reader.h"

using namespace pixmond;
using clitest::RunCli;
using clitest::RunCliAround;
using clitest::RunCliWithoutOverride;
using clitest::RunOnTerminal;
using clitest::TempDir;

namespace {

std::vector<std::uint8_t> ModuleBmp(const std::string& utf8, const char* level = "H", std::int32_t side = 200) {
    return CreateQrCode(FromUtf8(utf8), level, side, side, kWhite, kBlack);
}

std::string ModuleReport(const std::string& utf8, const char* level, std::int32_t side) {
    try {
        ModuleBmp(utf8, level, side);
    } catch (const ModuleFailure& e) {
        return e.what();
    }
    return "(no failure)";
}

}  // namespace

TEST(Program, TheReadmeExampleWritesExactlyTheModulesBmp) {
    const TempDir dir;
    const auto r = RunCli({"你好，Pixmond", "-o", "hello.bmp"}, "", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(r.err.empty());
    const auto bytes = clitest::ReadFile(dir / "hello.bmp");
    EXPECT_EQ(bytes, ModuleBmp("你好，Pixmond"));
    EXPECT_EQ(testsupport::DecodeBmp(bytes), "你好，Pixmond");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"hello.bmp"});
}

TEST(Program, StandardInputIsTakenByteForByte) {
    const TempDir dir;
    // A final line feed, tabs and inner spaces are part of the text.
    const std::string text = "第一行\t tab\n  二 行 😀\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-o", "a.bmp", "-l", "M"}, std::vector<std::string>{"-", "-o", "a.bmp", "-l", "M"}}) {
        const auto r = RunCli(args, text, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto bytes = clitest::ReadFile(dir / "a.bmp");
        EXPECT_EQ(bytes, ModuleBmp(text, "M"));
        EXPECT_EQ(testsupport::DecodeBmp(bytes), text);
    }
}

TEST(Program, EveryFormatToAFileAndToStandardOutput) {
    const TempDir dir;
    const std::string text = "https://example.com/二维码?id=42";
    auto check = [&](const std::vector<std::uint8_t>& bytes, const std::string& type, const std::string& what) {
        std::optional<std::string> decoded;
        if (type == "bmp") decoded = testsupport::DecodeBmp(bytes);
        if (type == "png") decoded = clitest::Decode(*clitest::ReadPng(bytes));
        if (type == "svg") {
            clitest::WriteFile(dir / "check.svg", std::string(bytes.begin(), bytes.end()));
            decoded = clitest::Decode(*clitest::RasteriseSvg(dir / "check.svg"));
        }
        EXPECT_EQ(decoded, text) << what;
    };
    for (const std::string type : {"bmp", "png", "svg"}) {
        auto r = RunCli({text, "-l", "Q", "-s", "300", "-o", "out." + type}, "", dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        check(clitest::ReadFile(dir / ("out." + type)), type, "file " + type);

        r = RunCli({text, "-l", "Q", "-s", "300", "-o", "-", "-t", type});
        ASSERT_EQ(r.status, 0) << r.err;
        check({r.out.begin(), r.out.end()}, type, "stdout " + type);

        // -t wins over the extension.
        r = RunCli({text, "-s", "300", "-o", "named.txt", "-t", type}, "", dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        check(clitest::ReadFile(dir / "named.txt"), type, "-t " + type);
    }
    const auto r = RunCli({text, "-o", "-"});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(1, 3), "PNG") << "-o - without -t is a PNG";
}

TEST(Program, TerminalOutputIsTheSymbolsModules) {
    const std::string text = "终端里的二维码";
    QrCode record;
    CreateQrCodeInto(record, FromUtf8(text), "H", 200, 200, kWhite, kBlack);
    const auto r = RunCli({text});
    ASSERT_EQ(r.status, 0) << r.err;
    // Half blocks: light modules are ink; the margin is four modules.
    const ByteMatrix& m = record.GetMatrix();
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    const std::int32_t side = m.GetWidth() + 8;
    ASSERT_EQ(lines.size(), static_cast<std::size_t>((side + 1) / 2));
    auto light = [&](std::int32_t x, std::int32_t y) {
        if (y >= side) return false;
        x -= 4, y -= 4;
        return x < 0 || y < 0 || x >= m.GetWidth() || y >= m.GetHeight() || m.Get(x, y) == 0;
    };
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(lines.size()); ++row) {
        std::string expected;
        for (std::int32_t x = 0; x < side; ++x) {
            const bool top = light(x, 2 * row), bottom = light(x, 2 * row + 1);
            expected += top && bottom ? "█" : top ? "▀" : bottom ? "▄" : " ";
        }
        EXPECT_EQ(lines[row], expected) << "line " << row;
    }

    const auto ascii = RunCli({text, "-t", "ascii"});
    ASSERT_EQ(ascii.status, 0);
    EXPECT_EQ(std::count(ascii.out.begin(), ascii.out.end(), '\n'), side);
    EXPECT_EQ(ascii.out.find_first_not_of(" #\n"), std::string::npos);
}

TEST(Program, OnATerminalTextIsColouredAndPicturesAreRefused) {
    const auto text = RunOnTerminal({"终端"});
    EXPECT_EQ(text.status, 0) << text.out;
    EXPECT_NE(text.out.find("\x1b[97;40m"), std::string::npos) << "white ink on black whatever the theme";

    // The terminal's wishes: NO_COLOR set to anything but empty, or TERM=dumb, means plain
    // half blocks.
    const struct {
        const char* name;
        std::optional<std::string> value;
        bool coloured;
    } wishes[] = {{"NO_COLOR", "1", false}, {"NO_COLOR", "", true}, {"TERM", "dumb", false}, {"TERM", std::nullopt, true}};
    for (const auto& w : wishes) {
        const auto r = RunOnTerminal({"终端"}, {{w.name, w.value}});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.find('\x1b') != std::string::npos, w.coloured) << w.name << "=" << w.value.value_or("(unset)");
        EXPECT_NE(r.out.find("\u2584"), std::string::npos) << "half blocks either way";
    }

    const auto png = RunOnTerminal({"终端", "-o", "-"});
    EXPECT_EQ(png.status, 2);
    EXPECT_NE(png.out.find("terminal"), std::string::npos) << png.out;
    EXPECT_EQ(png.out.find("PNG"), std::string::npos) << "no picture bytes on the screen";
}

// A line wider than the terminal wraps and the code cannot be read: nothing is printed there,
// and the message says how many columns it needs. 51 bytes at H take version 6, 41 modules, and
// 49 columns with the margin of four; "你好" takes version 1, 29 columns.
TEST(Program, ACodeWiderThanItsTerminalIsNotPrintedThere) {
    const std::string address = "https://example.com/" + std::string(31, 'a');
    ASSERT_EQ(address.size(), 51u);
    const struct {
        std::vector<std::string> args;
        unsigned short columns;
        int needed;  // 0: it fits
    } cases[] = {
        {{address}, 40, 49},           {{address}, 48, 49},   {{address}, 49, 0},  {{address}, 80, 0},
        {{address, "-t", "ascii"}, 80, 98}, {{address, "-t", "ascii"}, 98, 0}, {{"你好"}, 28, 29}, {{"你好"}, 29, 0},
    };
    for (const auto& c : cases) {
        const auto r = RunOnTerminal(c.args, {{"NO_COLOR", "1"}}, c.columns);
        const std::string what = c.args.back() + " in " + std::to_string(c.columns) + " columns";
        if (c.needed == 0) {
            EXPECT_EQ(r.status, 0) << what << "\n" << r.out;
            EXPECT_TRUE(r.out.find("\u2584") != std::string::npos || r.out.find("##") != std::string::npos) << what;
            continue;
        }
        EXPECT_EQ(r.status, 2) << what << "\n" << r.out;
        EXPECT_NE(r.out.find("the code is " + std::to_string(c.needed) + " columns wide and the terminal " +
                             std::to_string(c.columns)),
                  std::string::npos)
            << what << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line, no code: " << r.out;
    }
    // A pipe has no width: it gets the text.
    const auto piped = RunCli({address});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(std::count(piped.out.begin(), piped.out.end(), '\n'), (49 + 1) / 2);
}

TEST(Program, JsonDescribesTheSymbolInOneLine) {
    const TempDir dir;
    const std::string text = "Pixmond 二维码";
    QrCode record;
    CreateQrCodeInto(record, FromUtf8(text), "q", 200, 200, kWhite, kBlack);
    const auto alone = RunCli({text, "-l", "q", "--json"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    ASSERT_EQ(alone.out.back(), '\n');
    EXPECT_EQ(alone.out.find('\n'), alone.out.size() - 1) << "one line and nothing else";
    for (const std::string& part : std::vector<std::string>{"\"mode\":\"字节\"", "\"level\":\"Q\"", "\"version\":" + std::to_string(record.GetVersion()),
          "\"dimension\":" + std::to_string(record.GetDimension()), "\"mask\":" + std::to_string(record.GetMaskPattern()),
          "\"total_codewords\":" + std::to_string(record.GetTotalCodewords()),
          "\"data_codewords\":" + std::to_string(record.GetDataCodewords()),
          "\"ec_codewords\":" + std::to_string(record.GetEcCodewords()),
          "\"blocks\":" + std::to_string(record.GetBlockCount()), "\"data_bytes\":17"})
        EXPECT_NE(alone.out.find(part), std::string::npos) << part << " in " << alone.out;

    const auto withFile = RunCli({text, "-l", "q", "--json", "-o", "a.png"}, "", dir.path());
    ASSERT_EQ(withFile.status, 0) << withFile.err;
    EXPECT_EQ(withFile.out, alone.out);
    EXPECT_EQ(clitest::Decode(*clitest::ReadPng(clitest::ReadFile(dir / "a.png"))), text);
}

TEST(Program, ColoursGivenAndRandom) {
    const TempDir dir;
    auto r = RunCli({"颜色", "--fg", "1E3A8A", "--bg", "FFF8E7", "-o", "a.bmp"}, "", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(clitest::ReadFile(dir / "a.bmp"), CreateQrCode(FromUtf8("颜色"), "H", 200, 200, 0xE7F8FF, 0x8A3A1E));

    // The random colour as the window's "随机颜色" makes it: seeded from the millisecond tick
    // count (the steady clock, shared by every process) plus a counter that starts at 0 in a
    // fresh process, then three draws r, g, b whose low bytes are red, green and blue. The tick
    // the child read lies between the two readings here.
    const auto now = [] {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    };
    const std::uint32_t before = now();
    r = RunCli({"颜色", "--random-colour", "-o", "r.bmp"}, "", dir.path());
    const std::uint32_t after = now();
    ASSERT_EQ(r.status, 0) << r.err;
    const auto picture = testsupport::ReadBmp(clitest::ReadFile(dir / "r.bmp"));
    ASSERT_TRUE(picture);
    std::set<std::tuple<int, int, int>> colours;
    for (const auto& p : picture->pixels) colours.insert({p.r, p.g, p.b});
    ASSERT_EQ(colours.size(), 2u);
    ASSERT_TRUE(colours.erase({255, 255, 255}));
    std::set<std::tuple<int, int, int>> possible;
    for (std::uint32_t tick = before; tick != after + 1; ++tick) {
        RandomDraws draws(tick);
        const int red = draws.Next() % 256, green = draws.Next() % 256, blue = draws.Next() % 256;
        possible.insert({red, green, blue});
    }
    EXPECT_TRUE(possible.count(*colours.begin()))
        << "the colour of no tick from " << before << " to " << after << " ms (" << possible.size() << " colours)";
}

TEST(Program, ExitStatusAndMessagesForRefusalsAndBadInput) {
    const TempDir dir;
    std::filesystem::create_directory(dir / "folder.png");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string err;  // the whole of stderr when status is 1; a part of it when 2
    };
    const std::string kNothing = "没有可编码的内容：文本为空，或只有空格。\n";
    const Case cases[] = {
        // A refusal: the plain sentence, then the module's report as it stands.
        {{"   ", "-o", "a.png"}, "", 1, kNothing + ModuleReport("   ", "H", 200) + "\n"},
        {{"　", "-o", "a.png"}, "", 1, kNothing + ModuleReport("　", "H", 200) + "\n"},  // ideographic space
        {{"-o", "a.png"}, "", 1, kNothing + ModuleReport("", "H", 200) + "\n"},          // empty standard input
        {{std::string(1500, 'a'), "-o", "a.png"}, "", 1,
         "文本太长：1500 字节，H 级最多 1273 字节；改用 L 级最多 2953 字节。\n"
         "异常来源：[编码类]\r\n方法名称：初始化二维码()\r\n异常信息：\n"},
        {{std::string(3000, 'a'), "-o", "a.png"}, "", 1,
         "文本太长：3000 字节，H 级最多 1273 字节；请缩短文本。\n" + ModuleReport(std::string(3000, 'a'), "H", 200) + "\n"},
        {{"--nope"}, "", 2, "unknown option"},
        {{"ab\xff", "-o", "a.png"}, "", 2, "not valid UTF-8"},
        {{"-o", "a.png"}, "ok\xe4\xbd", 2, "not valid UTF-8"},  // cut inside a character
        {{"-o", "a.png"}, std::string(70000, '1'), 2, "standard input"},
        {{"x", "-o", "folder.png"}, "", 2, "folder"},
        {{"x", "-o", "missing/a.png"}, "", 2, "missing/a.png"},
        {{"x", "-o", "/proc/a.png"}, "", 2, "/proc/a.png"},
        {{"x", "--fg", "red"}, "", 2, "RRGGBB"},
        // A size out of range is a usage error at both ends: too small for the code, too large to draw.
        {{"x", "-s", "20", "-o", "a.png"}, "", 2, "-s 20 is too small for this code: at least 25 × 25 pixels"},
        {{"x", "-s", "16385", "-o", "a.png"}, "", 2, "whole numbers from 1 to 16384, not '16385'"},
        {{"x", "-s", "99999", "-o", "a.png"}, "", 2, "whole numbers from 1 to 16384, not '99999'"},
        // An unknown level is the options' fault, as a size is: one line, before any encoding.
        {{"x", "-l", "X", "-o", "a.png"}, "", 2, "unknown level 'X' (L, M, Q or H)"},
    };
    for (const Case& c : cases) {
        const auto r = RunCli(c.args, c.input, dir.path());
        EXPECT_EQ(r.status, c.status) << c.args[0] << "\n" << r.err;
        if (c.status == 1) {
            EXPECT_EQ(r.err, c.err);
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
        EXPECT_TRUE(r.out.empty()) << c.args[0];
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"folder.png"}) << "nothing left behind by " << c.args[0];
    }
}

namespace {

// Standard output a pipe whose reader has already gone, and SIGPIPE as a shell leaves it, so
// that whatever the program does about it is its own doing.
void StdoutToAClosedPipe() {
    int ends[2];
    if (::pipe(ends) != 0 || ::close(ends[0]) != 0 || ::dup2(ends[1], STDOUT_FILENO) < 0) ::_exit(125);
    ::signal(SIGPIPE, SIG_DFL);
}

}  // namespace

// A reader that stops early (`| head -c 2`) is no fault: every way of writing to standard output
// ends quietly with the status kept for it, small pictures and large ones alike.
TEST(Program, AReaderThatClosesStandardOutputEndsItQuietly) {
    const TempDir dir;
    ASSERT_EQ(RunCli({"读这个", "-o", "code.bmp"}, "", dir.path()).status, 0);
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"你好", "-o", "-"},
             std::vector<std::string>{"你好", "-s", "3000", "-t", "bmp", "-o", "-"},
             std::vector<std::string>{"你好", "-t", "png", "-o", "/dev/stdout"},
             std::vector<std::string>{"你好"},
             std::vector<std::string>{"你好", "--json"},
             std::vector<std::string>{"--decode", "code.bmp"},
         }) {
        const auto r = RunCliAround(args, dir.path(), StdoutToAClosedPipe, {});
        EXPECT_EQ(r.status, 141) << args[0] << " " << args.back() << ": " << r.err;
        EXPECT_EQ(r.err, "") << args.back();
    }
}

// Run as root too (as in CI): the child gives up root's power to write anywhere.
TEST(Program, AReadOnlyFolderGetsNoFile) {
    const TempDir dir;
    // The same command writes where it may, so the refusal below is the folder's doing.
    const auto writable = RunCliWithoutOverride({"x", "-o", "a.png"}, dir.path());
    ASSERT_EQ(writable.status, 0) << writable.err;
    std::filesystem::remove(dir / "a.png");
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto r = RunCliWithoutOverride({"x", "-o", "a.png"}, dir.path());
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("a.png"), std::string::npos) << r.err;
    EXPECT_TRUE(dir.Names().empty());
}

TEST(Program, AnExistingFileIsReplacedWholeWithUsualPermissions) {
    const TempDir dir;
    clitest::WriteFile(dir / "a.bmp", std::string(500000, 'z'));
    const auto r = RunCli({"new", "-o", "a.bmp"}, "", dir.path());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(clitest::ReadFile(dir / "a.bmp"), ModuleBmp("new"));
    const auto perms = std::filesystem::status(dir / "a.bmp").permissions();
    EXPECT_NE(perms & std::filesystem::perms::others_read, std::filesystem::perms::none) << "not left at 0600";
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.bmp"});
}

// A BMP of 16384 x 16384 pixels is 768 MiB and its PNG's rows 32 MiB: both must go to the file
// as they are drawn. Sizes from the formats: a 54-byte header and 3 x 16384 bytes a row; the
// PNG's IHDR at bytes 16 to 23.
TEST(Program, TheLargestPicturesAreWrittenAsTheyAreDrawn) {
    const TempDir dir;
    for (const char* name : {"big.bmp", "big.png"}) {
        const auto r = RunCli({"-s", "16384", "x", "-o", name}, "", dir.path());
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_LT(r.maxRssKilobytes, 64 * 1024) << name;
        const auto size = std::filesystem::file_size(dir / name);
        if (std::string_view(name).ends_with(".bmp")) {
            EXPECT_EQ(size, 54u + 3u * 16384u * 16384u);
        } else {
            const auto bytes = clitest::ReadFile(dir / name);
            ASSERT_GE(bytes.size(), 24u);
            EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 16, bytes.begin() + 24),
                      (std::vector<std::uint8_t>{0, 0, 0x40, 0, 0, 0, 0x40, 0}));
        }
        std::filesystem::remove(dir / name);
    }
}

TEST(Program, HelpShowsEveryOptionWithExamplesAndVersion) {
    const auto help = RunCli({"--help"});
    ASSERT_EQ(help.status, 0);
    for (const char* option : {"--output", "--type", "--level", "--size", "--fg", "--bg", "--json", "--random-colour",
                               "--batch", "--dir", "--jobs", "--help", "--version"}) {
        const auto at = help.out.find(option);
        ASSERT_NE(at, std::string::npos) << option;
        // Each option's description is followed by a line that runs the program.
        EXPECT_NE(help.out.find("pixmond-cli ", at), std::string::npos) << option;
    }
    // Every status the program ends with, each at the start of a line of its own section, and the
    // variable that turns colours off.
    const auto exits = help.out.find("\nExit status:\n");
    ASSERT_NE(exits, std::string::npos);
    for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  ", "\n  141  "})
        EXPECT_NE(help.out.find(status, exits), std::string::npos) << status;
    EXPECT_NE(help.out.find("\n  NO_COLOR "), std::string::npos);
    const auto version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "pixmond-cli " PIXMOND_VERSION "\n");
}

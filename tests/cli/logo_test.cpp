// --logo and --logo-size: pictures with a logo written only once read back, what is refused and
// with which status, and a batch with a logo.
#include <gtest/gtest.h>

#include "cli_test_support.h"
#include "support/picture_writers.h"

using clitest::RunCli;
using clitest::TempDir;

namespace {

// A dark square with transparent corners, written by libpng.
std::string LogoPng() {
    // A 40 by 40 square of grey 30, fully opaque to begin with; the loop below clears the alpha of
    // the four 8 by 8 corners, where both x and y lie outside 8 to 31.
    testsupport::GreyPixels logo{40, 40, std::vector<std::uint8_t>(40 * 40, 30), std::vector<std::uint8_t>(40 * 40, 255)};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x < 8 || x >= 32) && (y < 8 || y >= 32)) logo.alpha[static_cast<std::size_t>(y * 40 + x)] = 0;
    return testsupport::PngFile(logo);
}

// Every picture in the first two tests encodes this text, so each decode is compared with it.
const std::string kText = "https://example.com/二维码/logo";

}  // namespace

// Each of the three formats is written at both levels the logo allows, Q and H, at 300 pixels with
// a blue foreground, and is read back from the file the run left.
TEST(Logo, PicturesWithALogoReadBackInEveryFormat) {
    const TempDir dir;
    clitest::WriteFile(dir / "logo.png", LogoPng());
    for (const char* name : {"c.png", "c.bmp", "c.svg"}) {
        for (const char* level : {"Q", "H"}) {
            const auto run = RunCli({kText, "--logo", "logo.png", "-l", level, "-s", "300", "--fg", "1E3A8A", "-o", name}, "", dir.path());
            ASSERT_EQ(run.status, 0) << run.err;
            const std::string file = std::string(name);
            const auto picture = file.ends_with(".svg")   ? clitest::RasteriseSvg(dir / name)
                                 : file.ends_with(".png") ? clitest::ReadPng(clitest::ReadFile(dir / name))
                                                          : testsupport::ReadBmp(clitest::ReadFile(dir / name));
            ASSERT_TRUE(picture) << name;
            EXPECT_EQ(clitest::Decode(*picture), kText) << name << " " << level;
            // The middle is the logo's dark grey, not a module's blue or the white ground.
            const testsupport::Rgb middle = picture->at(picture->width / 2, picture->height / 2);
            EXPECT_NEAR(middle.r, 30, 3) << name;
            EXPECT_NEAR(middle.b, 30, 3) << name;
        }
    }
    // Asked smaller, it is drawn smaller: fewer dark grey pixels.
    const auto count = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args = {kText, "--logo", "logo.png", "-s", "300", "-o", "c.bmp"};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(RunCli(args, "", dir.path()).status, 0);
        const auto picture = testsupport::ReadBmp(clitest::ReadFile(dir / "c.bmp"));
        return std::count(picture->pixels.begin(), picture->pixels.end(), testsupport::Rgb{30, 30, 30});
    };
    EXPECT_GT(count({}), count({"--logo-size", "12"}));
    EXPECT_GT(count({"--logo-size", "12"}), 0);
}

TEST(Logo, RefusalsSayWhatToChange) {
    const TempDir dir;
    clitest::WriteFile(dir / "logo.png", LogoPng());
    clitest::WriteFile(dir / "logo.gif", testsupport::GifFile({4, 4, std::vector<std::uint8_t>(16, 0), {}}));
    // Over the 256 MiB any picture file may have; sparse, so it costs no disk.
    clitest::WriteFile(dir / "huge.png", "");
    std::filesystem::resize_file(dir / "huge.png", std::uintmax_t{257} << 20);
    // Status 2 is a usage error refused before anything is drawn; status 1 is the case where
    // drawing was tried and no logo size gave a readable code.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{kText, "--logo", "logo.png", "-l", "L", "-o", "c.png"}, 2, "--logo needs level Q or H"},
        {{kText, "--logo", "logo.png", "-l", "m", "-o", "c.png"}, 2, "at level m"},
        {{kText, "--logo", "logo.png"}, 2, "not terminal text"},
        {{kText, "--logo", "logo.png", "-t", "ascii", "-o", "c.txt"}, 2, "not terminal text"},
        {{kText, "--logo-size", "20", "-o", "c.png"}, 2, "--logo-size only applies to --logo"},
        {{kText, "--logo", "logo.png", "--logo-size", "0", "-o", "c.png"}, 2, "from 1 to 100"},
        {{kText, "--logo", "logo.png", "--logo-size", "101", "-o", "c.png"}, 2, "from 1 to 100"},
        // Version 1 holds a square of 3 modules between its patterns: 14 per cent.
        {{"hi", "--logo", "logo.png", "--logo-size", "40", "-o", "c.png"}, 2, "at most 14 per cent of its side (3 modules)"},
        {{kText, "--logo", "missing.png", "-o", "c.png"}, 2, "cannot read 'missing.png'"},
        {{kText, "--logo", "logo.gif", "-o", "c.png"}, 2, "PNG, JPEG and WebP"},
        {{kText, "--logo", "huge.png", "-o", "c.png"}, 2, "larger than 256 MiB; no logo needs that much"},
        // Colours no reader can tell apart: not even the smallest logo reads, so nothing is written.
        {{kText, "--logo", "logo.png", "--fg", "808080", "--bg", "808080", "-o", "c.png"}, 1, "even with the smallest logo"},
        {{"--batch", "list.txt", "-d", "out", "--logo", "logo.png", "-l", "M"}, 2, "--logo needs level Q or H"},
    };
    // The files are checked after every case, so one case that left c.png or out would fail every
    // later case too; list.txt is never written here, so the batch case must be refused on its
    // level before the list is read.
    for (const auto& c : cases) {
        const auto run = RunCli(c.args, "", dir.path());
        EXPECT_EQ(run.status, c.status) << c.says << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "c.png")) << c.says;
        EXPECT_FALSE(std::filesystem::exists(dir / "out")) << c.says;
    }
}

TEST(Logo, ABatchDrawsItIntoEveryPicture) {
    const TempDir dir;
    clitest::WriteFile(dir / "logo.png", LogoPng());
    // Three lines of different lengths, the second 300 bytes of 'a', drawn with the logo on two
    // threads.
    clitest::WriteFile(dir / "list.txt", "张三 13800000000\n" + std::string(300, 'a') + "\nhttps://example.com\n");
    const auto run = RunCli({"--batch", "list.txt", "-d", "out", "--logo", "logo.png", "-s", "400", "-j", "2"}, "", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string texts[] = {"张三 13800000000", std::string(300, 'a'), "https://example.com"};
    for (int i = 0; i < 3; ++i) {
        const auto picture = clitest::ReadPng(clitest::ReadFile(dir / "out" / ("000" + std::to_string(i + 1) + ".png")));
        ASSERT_TRUE(picture);
        EXPECT_EQ(clitest::Decode(*picture), texts[i]);
        // Red alone suffices here: the default foreground is black with red 0 and the ground white
        // with red 255, so a red near 30 is the logo's grey.
        EXPECT_NEAR(picture->at(picture->width / 2, picture->height / 2).r, 30, 3);
    }
}

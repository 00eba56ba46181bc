// pixmond-cli --decode: picture files of every kind it reads, the exit statuses, one JSON line a
// code, standard input, and the options that do not go with it.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <sstream>

#include <sys/resource.h>

#include "cli_test_support.h"
#include "pixmond/gb18030.h"
#include "pixmond/qr.h"
#include "support/picture_writers.h"
#include "support/raw_symbol.h"

using namespace clitest;

namespace {

// Grey pixels, 0 black, row by row.
struct Grey {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

Grey White(int width, int height) { return {width, height, std::vector<std::uint8_t>(std::size_t(width) * height, 255)}; }

// Modules of `module` pixels with their top-left corner at (left, top).
void Put(Grey& picture, const pixmond::ByteMatrix& symbol, int left, int top, int module) {
    for (int y = 0; y < symbol.GetHeight() * module; ++y)
        for (int x = 0; x < symbol.GetWidth() * module; ++x)
            if (symbol.Get(x / module, y / module) == 1)
                picture.pixels[std::size_t(top + y) * picture.width + left + x] = 0;
}

pixmond::ByteMatrix SymbolOf(const std::string& utf8) {
    const pixmond::Symbol symbol = pixmond::Encode(utf8, pixmond::Level::M);
    pixmond::ByteMatrix matrix(symbol.size(), symbol.size());
    for (int y = 0; y < symbol.size(); ++y)
        for (int x = 0; x < symbol.size(); ++x) matrix.Set(x, y, symbol.dark(x, y) ? 1 : 0);
    return matrix;
}

// One code on white with a four-module quiet zone.
Grey OneCode(const pixmond::ByteMatrix& symbol, int module) {
    Grey picture = White((symbol.GetWidth() + 8) * module, (symbol.GetHeight() + 8) * module);
    Put(picture, symbol, 4 * module, 4 * module, module);
    return picture;
}

testsupport::GreyPixels Pixels(const Grey& p) { return {p.width, p.height, p.pixels, {}}; }

std::string Png(const Grey& p) { return testsupport::PngFile(Pixels(p)); }

std::string Jpeg(const Grey& p, int quality) { return testsupport::JpegFile(Pixels(p), quality); }

// Dark modules opaque black, the rest fully transparent (and black underneath).
std::string TransparentPng(const Grey& p) {
    testsupport::GreyPixels clear{p.width, p.height, std::vector<std::uint8_t>(p.pixels.size(), 0), {}};
    for (const std::uint8_t v : p.pixels) clear.alpha.push_back(v == 0 ? 255 : 0);
    return testsupport::PngFile(clear);
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class DecodeFiles : public testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir_ / "code.png", Png(OneCode(SymbolOf("你好，Pixmond"), 4)));
        WriteFile(dir_ / "code.jpg", Jpeg(OneCode(SymbolOf("https://example.com/pixmond"), 4), 8));
        // The window's own picture, as "生成" makes and saves it: a 24-bit BMP of GB18030 text.
        WriteFile(dir_ / "code.bmp",
                  Text(pixmond::CreateQrCode(pixmond::FromUtf8("窗口里的图片"), "H", 200, 200, pixmond::kWhite,
                                             pixmond::kBlack)));
        WriteFile(dir_ / "code.gif", testsupport::GifFile(Pixels(OneCode(SymbolOf("动图的第一帧"), 3))));
        WriteFile(dir_ / "code.webp", testsupport::WebPFile(Pixels(OneCode(SymbolOf("网页上存下的图片"), 4)), 60));
        WriteFile(dir_ / "lines.png", Png(OneCode(SymbolOf("第一行\n第二行\r\n"), 3)));
        WriteFile(dir_ / "clear.png", TransparentPng(OneCode(SymbolOf("透明"), 4)));
        WriteFile(dir_ / "blank.png", Png(White(120, 90)));
        WriteFile(dir_ / "notes.txt", "not a picture\n");
        WriteFile(dir_ / "empty.png", "");
    }
    TempDir dir_;
};

TEST_F(DecodeFiles, TextsInFileOrderAndTheExitStatus) {
    struct Case {
        std::vector<std::string> files;
        int status;
        std::string out;
        std::vector<std::string> errs;  // each must appear on standard error
    };
    const Case cases[] = {
        {{"code.png", "code.jpg", "code.bmp"}, 0, "你好，Pixmond\nhttps://example.com/pixmond\n窗口里的图片\n", {}},
        {{"code.gif", "code.webp"}, 0, "动图的第一帧\n网页上存下的图片\n", {}},
        {{"lines.png"}, 0, "第一行\n第二行\r\n\n", {}},
        {{"clear.png"}, 0, "透明\n", {}},
        {{"code.png", "blank.png"}, 1, "你好，Pixmond\n", {"blank.png: no QR code found"}},
        {{"blank.png", "code.jpg", "blank.png"}, 1, "https://example.com/pixmond\n", {"blank.png: no QR code found"}},
        {{"missing.png", "code.png"}, 2, "你好，Pixmond\n", {"cannot read 'missing.png': No such file or directory"}},
        {{"notes.txt"}, 2, "", {"'notes.txt' is not a picture pixmond-cli can read"}},
        {{"empty.png"}, 2, "", {"'empty.png' is empty"}},
        {{"."}, 2, "", {"cannot read '.'"}},
        {{"blank.png", "notes.txt"}, 2, "", {"blank.png: no QR code found", "'notes.txt' is not a picture"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--decode"};
        args.insert(args.end(), c.files.begin(), c.files.end());
        SCOPED_TRACE(c.files.front());
        const RunResult r = RunCli(args, "", dir_.path());
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        for (const std::string& e : c.errs) EXPECT_NE(r.err.find(e), std::string::npos) << r.err;
        if (c.errs.empty()) {
            EXPECT_EQ(r.err, "");
        }
    }
}

// --help names, for --decode, every format the fixtures above are read from.
TEST(Decode, HelpNamesEveryFormatItReads) {
    const RunResult r = RunCli({"--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t start = r.out.find("\n      --decode ");
    ASSERT_NE(start, std::string::npos) << r.out;
    const std::string paragraph = r.out.substr(start, r.out.find("\n  -", start) - start);
    for (const char* format : {"PNG", "JPEG", "GIF", "WebP", "BMP"}) {
        EXPECT_NE(paragraph.find(format), std::string::npos) << format << " is not in: " << paragraph;
    }
}

// A header claiming a huge picture is refused before anything is decoded; a file cut short ends
// with the decoder's reason. Each exits 2, prints nothing, and the next file is still read.
TEST_F(DecodeFiles, HugeAndCutShortPicturesEndWithTheirReason) {
    const std::string seeds = PIXMOND_READING_SEEDS;
    std::filesystem::copy_file(seeds + "/jpeg-30000.jpg", dir_ / "huge.jpg");
    std::filesystem::copy_file(seeds + "/png-20000.png", dir_ / "huge.png");
    for (const char* name : {"code.png", "code.jpg", "code.gif", "code.webp", "code.bmp"}) {
        const std::vector<std::uint8_t> whole = ReadFile(dir_ / name);
        WriteFile(dir_ / (std::string("cut-") + name), std::string(whole.begin(), whole.begin() + whole.size() * 2 / 3));
    }
    const std::pair<std::string, std::string> cases[] = {
        {"huge.jpg", "pixmond-cli: 'huge.jpg' is 30000 x 30000 pixels; pictures of at most 67108864 pixels (8192 x 8192), "
                     "32768 a side, are read\n"},
        {"huge.png", "pixmond-cli: 'huge.png' is 20000 x 20000 pixels; pictures of at most 67108864 pixels (8192 x 8192), "
                     "32768 a side, are read\n"},
        {"cut-code.png", "pixmond-cli: 'cut-code.png' is not a picture pixmond-cli can read: PNG: "},
        {"cut-code.jpg", "pixmond-cli: 'cut-code.jpg' is not a picture pixmond-cli can read: JPEG: Premature end of JPEG file\n"},
        {"cut-code.gif", "pixmond-cli: 'cut-code.gif' is not a picture pixmond-cli can read: GIF: "},
        {"cut-code.webp", "pixmond-cli: 'cut-code.webp' is not a picture pixmond-cli can read: WebP: the file ends too soon"},
        {"cut-code.bmp", "pixmond-cli: 'cut-code.bmp' is not a picture pixmond-cli can read: BMP: the file ends before its "
                         "pixels do"},
    };
    for (const auto& [file, err] : cases) {
        SCOPED_TRACE(file);
        const RunResult r = RunCli({"--decode", file, "code.png"}, "", dir_.path());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "你好，Pixmond\n");
        EXPECT_EQ(r.err.rfind(err, 0), 0u) << r.err;
    }
}

// Grey noise: a large picture that zbar takes much memory to search, and that holds no code.
Grey Noise(int side) {
    Grey noise{side, side, std::vector<std::uint8_t>(std::size_t(side) * side)};
    std::minstd_rand random(39);
    for (std::uint8_t& v : noise.pixels) v = static_cast<std::uint8_t>(random() >> 8);
    return noise;
}

// The memory limit the next child runs under (set before the fork, read in the child).
int limitResource = RLIMIT_AS;
rlim_t limitBytes = RLIM_INFINITY;
void LimitMemory() {
    const rlimit limit{limitBytes, limitBytes};
    if (::setrlimit(limitResource, &limit) != 0) ::_exit(125);
}

// zbar does not check its allocations: under a memory limit too tight for its scan, the reader
// must refuse before zbar runs. Whatever the limit, the program ends with a status of its own,
// and an internal error is the message of one.
TEST(Decode, UnderAnyMemoryLimitNeverCrashes) {
    TempDir dir;
    WriteFile(dir / "noise.png", Png(Noise(4000)));
    WriteFile(dir / "code.png", Png(OneCode(SymbolOf("你好，Pixmond"), 4)));
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        for (int megabytes = 30; megabytes <= 200; megabytes += 10) {
            SCOPED_TRACE((resource == RLIMIT_AS ? "address space " : "data ") + std::to_string(megabytes) + " MB");
            limitResource = resource;
            limitBytes = static_cast<rlim_t>(megabytes) * 1000 * 1000;
            const RunResult r = RunCliAround({"--decode", "noise.png"}, dir.path(), LimitMemory, {});
            EXPECT_LE(r.status, 3) << r.err;
            EXPECT_NE(r.status, 0);
            if (r.status == 3) {
                EXPECT_EQ(r.err, "pixmond-cli: out of memory\n");
            }
        }
    }
    // The check refuses only what does not fit: a small picture is read under a tight limit.
    limitResource = RLIMIT_AS;
    limitBytes = rlim_t{100} * 1000 * 1000;
    const RunResult small = RunCliAround({"--decode", "code.png"}, dir.path(), LimitMemory, {});
    EXPECT_EQ(small.status, 0) << small.err;
    EXPECT_EQ(small.out, "你好，Pixmond\n");
}

// One --json line taken apart, its fields in the order the program writes them (strings with
// their escapes as they stand); nullopt when the line has any other shape.
struct CodeLine {
    std::string file, text, encoding, hex;
    int corners[4][2] = {};
};

std::optional<CodeLine> ParseCodeLine(std::string_view s) {
    CodeLine c;
    auto literal = [&](std::string_view l) {
        if (!s.starts_with(l)) return false;
        s.remove_prefix(l.size());
        return true;
    };
    auto string = [&](std::string& out) {
        std::size_t i = 0;
        while (i < s.size() && s[i] != '"') i += s[i] == '\\' ? 2 : 1;
        if (i >= s.size()) return false;
        out = s.substr(0, i);
        s.remove_prefix(i + 1);
        return true;
    };
    auto number = [&](int& out) {
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (error != std::errc{} || out < 0) return false;
        s.remove_prefix(static_cast<std::size_t>(end - s.data()));
        return true;
    };
    if (!(literal(R"({"file":")") && string(c.file) && literal(R"(,"text":")") && string(c.text) &&
          literal(R"(,"encoding":")") && string(c.encoding) && literal(R"(,"bytes_hex":")") && string(c.hex) &&
          literal(R"(,"corners":[)")))
        return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (!((i == 0 || literal(",")) && literal("[") && number(c.corners[i][0]) && literal(",") &&
              number(c.corners[i][1]) && literal("]")))
            return std::nullopt;
    if (!literal("]}") || !s.empty()) return std::nullopt;
    return c;
}

TEST_F(DecodeFiles, JsonLinesOneACode) {
    // Two codes side by side, the right one a little higher, and a GBK code below them.
    Grey picture = White(420, 330);
    Put(picture, SymbolOf("left"), 20, 40, 5);
    Put(picture, SymbolOf("right \"quoted\"\tand tab"), 230, 20, 5);
    Put(picture, testsupport::SymbolOfBytes("\xD6\xD0\xCE\xC4", 'M'), 20, 200, 4);  // 中文 in GBK
    WriteFile(dir_ / "three.png", Png(picture));
    const RunResult r = RunCli({"--decode", "--json", "three.png", "code.png"}, "", dir_.path());
    ASSERT_EQ(r.status, 0) << r.err;

    // Corners where the codes were put (versions 1 and 2: 21 and 25 modules), within a few pixels.
    struct Expected {
        std::string file, text, encoding, hex;
        int left, top, side;
    };
    const Expected expected[] = {
        {"three.png", "left", "UTF-8", "6c656674", 20, 40, 105},
        {"three.png", R"(right \"quoted\"\u0009and tab)", "UTF-8", "7269676874202271756f7465642209616e6420746162", 230, 20, 125},
        {"three.png", "中文", "GB18030", "d6d0cec4", 20, 200, 84},
        {"code.png", "你好，Pixmond", "UTF-8", "e4bda0e5a5bdefbc8c5069786d6f6e64", 16, 16, 100},
    };
    std::istringstream lines(r.out);
    std::string text;
    for (const Expected& e : expected) {
        ASSERT_TRUE(std::getline(lines, text)) << "missing the line for " << e.text;
        const std::optional<CodeLine> m = ParseCodeLine(text);
        ASSERT_TRUE(m) << text;
        EXPECT_EQ(m->file, e.file);
        EXPECT_EQ(m->text, e.text);
        EXPECT_EQ(m->encoding, e.encoding);
        EXPECT_EQ(m->hex, e.hex);
        const int corners[4][2] = {{e.left, e.top}, {e.left + e.side, e.top}, {e.left + e.side, e.top + e.side},
                                   {e.left, e.top + e.side}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(m->corners[i][0], corners[i][0], 3) << text;
            EXPECT_NEAR(m->corners[i][1], corners[i][1], 3) << text;
        }
    }
    EXPECT_FALSE(std::getline(lines, text)) << "an extra line: " << text;
}

TEST_F(DecodeFiles, StandardInputIsDash) {
    const RunResult good = RunCliPiped({"--decode", "-"}, Text(ReadFile(dir_ / "code.jpg")), dir_.path());
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, "https://example.com/pixmond\n");

    const RunResult json = RunCli({"--decode", "--json", "-"}, Text(ReadFile(dir_ / "code.png")), dir_.path());
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out.rfind(R"({"file":"-","text":"你好，Pixmond",)", 0), 0u) << json.out;

    const RunResult bad = RunCli({"--decode", "-"}, "hello", dir_.path());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("standard input is not a picture"), std::string::npos) << bad.err;
}

TEST(Decode, OptionsThatDoNotGoWithIt) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--decode"}, "pixmond-cli: --decode needs at least one picture file, or - for standard input\n"},
        {{"--decode", "a.png", "-o", "b.png"}, "pixmond-cli: --decode reads pictures; --output cannot be used with it\n"},
        {{"-l", "M", "--decode", "a.png"}, "pixmond-cli: --decode reads pictures; --level cannot be used with it\n"},
        {{"--decode", "--batch", "l", "-d", "o"}, "pixmond-cli: --decode reads pictures; --batch cannot be used with it\n"},
    };
    for (const auto& [args, err] : cases) {
        const RunResult r = RunCli(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(r.out, "");
    }
    // Without --decode, more than one text is still a mistake.
    EXPECT_EQ(RunCli({"a.png", "b.png"}).err, "pixmond-cli: give the text as one argument (put it in quotes)\n");
}

}  // namespace

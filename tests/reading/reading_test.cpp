// Reading codes back: what the bytes say as text, our own symbols at every level through the
// distortions real pictures have, several codes in one picture and their order, where the
// corners lie, what each extra look of the reader adds, and pictures the reader refuses.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>

#include "pictures.h"
#include "pixmond/reading/code_text.h"
#include "pixmond/reading/read_codes.h"

using namespace readingtest;
using namespace pixmond::reading;
using testsupport::SymbolOfBytes;

namespace {

struct TextCase {
    const char* name;
    std::string bytes;
    std::string text;
    TextEncoding encoding;
};

// GBK and GB18030 byte values typed from the standard's code charts, not from our converter.
const TextCase kTextCases[] = {
    {"ascii", "https://example.com/?a=1", "https://example.com/?a=1", TextEncoding::Utf8},
    {"empty", "", "", TextEncoding::Utf8},
    {"utf8 chinese", "\xE4\xBD\xA0\xE5\xA5\xBD", "你好", TextEncoding::Utf8},
    {"gbk chinese", "\xC4\xE3\xBA\xC3\xA3\xAC\xD6\xD0\xCE\xC4", "你好，中文", TextEncoding::Gb18030},
    {"gbk with ascii", "ID:\xD6\xD0 1", "ID:中 1", TextEncoding::Gb18030},
    {"gb18030 four bytes", "\x81\x30\x81\x30", "\xC2\x80", TextEncoding::Gb18030},
    {"neither", std::string("\x80\xFF\x00\x41", 4), "80 ff 00 41", TextEncoding::Bytes},
    {"gbk cut short", "\xD6\xD0\xCE", "d6 d0 ce", TextEncoding::Bytes},
};

TEST(CodeText, DecodesUtf8ThenGb18030ThenHex) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        const CodeText decoded = DecodeCodeText(c.bytes);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.encoding, c.encoding);
    }
    EXPECT_EQ(EncodingName(TextEncoding::Utf8), "UTF-8");
    EXPECT_EQ(EncodingName(TextEncoding::Gb18030), "GB18030");
    EXPECT_EQ(EncodingName(TextEncoding::Bytes), "bytes");
    EXPECT_EQ(HexBytes(std::string("\x00\x7F\xA5", 3)), "007fa5");
}

struct Symbol {
    std::string utf8;
    char level;
    std::int32_t version;  // expected, so the spread of versions cannot shrink unnoticed
};

// Every level, versions from 1 to 16, each mode, Chinese.
const Symbol kSymbols[] = {
    {"01234567890123456789", 'L', 1},
    {"PIXMOND READS CODES BACK 2026", 'M', 2},
    {"二维码是一种矩阵式条码，手机摄像头扫一扫就能读出其中的文字。", 'Q', 8},
    {"https://example.com/pixmond?id=1234", 'H', 5},
    {"我们为写中文的人做了这个小工具：输入文字，选择容错等级，便可得到一张清晰的图片，打印出来贴在门口或者发给朋友。"
     "二维码是一种矩阵式条码，它用黑白相间的小方块记录信息。",
     'H', 16},
};

struct Distortion {
    const char* name;
    int module;  // pixels a module as drawn, before the distortion
    QImage (*apply)(const QImage&);
};

const Distortion kDistortions[] = {
    {"as drawn", 3, [](const QImage& p) { return p; }},
    {"turned 10", 4, [](const QImage& p) { return Turned(p, 10); }},
    {"turned 30", 4, [](const QImage& p) { return Turned(p, 30); }},
    {"turned 90", 4, [](const QImage& p) { return Turned(p, 90); }},
    {"two pixels a module", 8, [](const QImage& p) { return Scaled(p, 2.0 / 8); }},
    {"blurred", 6, [](const QImage& p) { return Blurred(p, 4); }},
    {"jpeg quality 5", 4, [](const QImage& p) { return Jpeg(p, 5); }},
    {"noise", 4, [](const QImage& p) { return Noisy(p, 100, 7); }},
    {"inverted", 4, [](const QImage& p) { return Inverted(p); }},
    {"low contrast", 4, [](const QImage& p) { return Faint(p, 110, 140); }},
    {"inverted, turned 30, jpeg", 4, [](const QImage& p) { return Jpeg(Inverted(Turned(p, 30)), 20); }},
};

// Test lists show the distortion's name rather than its bytes.
void PrintTo(const Distortion& d, std::ostream* os) { *os << d.name; }

class Distorted : public testing::TestWithParam<Distortion> {};

TEST_P(Distorted, EverySymbolComesBackByteForByte) {
    for (const Symbol& s : kSymbols) {
        SCOPED_TRACE(s.utf8);
        std::int32_t version = 0;
        const QImage picture = GetParam().apply(Draw(SymbolOf(s.utf8, s.level, &version), GetParam().module));
        ASSERT_EQ(version, s.version);
        const auto found = ReadCodes(View(picture));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].bytes, s.utf8);
        EXPECT_EQ(found[0].text.text, s.utf8);
        EXPECT_EQ(found[0].text.encoding, TextEncoding::Utf8);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, Distorted, testing::ValuesIn(kDistortions), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(ReadCodes, GbkBytesReadAsChineseText) {
    const std::string gbk = "\xC4\xE3\xBA\xC3\xA3\xAC\xB6\xFE\xCE\xAC\xC2\xEB";  // 你好，二维码
    const auto found = ReadCodes(View(Turned(Draw(SymbolOfBytes(gbk, 'M'), 4), 10)));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].bytes, gbk);
    EXPECT_EQ(found[0].text.text, "你好，二维码");
    EXPECT_EQ(found[0].text.encoding, TextEncoding::Gb18030);
}

TEST(ReadCodes, BytesThatAreNoTextComeBackAsHex) {
    const std::string bytes("\x00\x80\xFF\xFE", 4);
    const auto found = ReadCodes(View(Draw(SymbolOfBytes(bytes, 'L'), 4)));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].bytes, bytes);
    EXPECT_EQ(found[0].text.text, "00 80 ff fe");
    EXPECT_EQ(found[0].text.encoding, TextEncoding::Bytes);
}

// Codes of different sizes, so that a row's codes do not share a top edge.
TEST(ReadCodes, SeveralCodesTopToBottomThenLeftToRight) {
    const auto code = [](const char* text, int module) { return Draw(SymbolOf(text, 'M'), module); };
    const std::vector<std::vector<QImage>> two = {{code("left", 5), code("right", 3)}};
    const std::vector<std::vector<QImage>> three = {{code("top left", 3), code("top right", 5)},
                                                    {code("below", 4)}};
    const std::vector<std::vector<QImage>> column = {{code("first", 3)}, {code("second", 3)}, {code("third", 3)}};
    const std::vector<std::pair<std::vector<std::vector<QImage>>, std::vector<std::string>>> cases = {
        {two, {"left", "right"}},
        {three, {"top left", "top right", "below"}},
        {column, {"first", "second", "third"}},
    };
    for (const auto& [rows, expected] : cases) {
        const auto found = ReadCodes(View(Together(rows, 40)));
        std::vector<std::string> texts;
        for (const auto& f : found) texts.push_back(f.bytes);
        EXPECT_EQ(texts, expected);
    }
    // Turned a little, the right-hand code's top edge rises above the left one's: still one row.
    const auto turned = ReadCodes(View(Turned(Together({{code("left", 4), code("right", 4)}}, 40), -8)));
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[0].bytes, "left");
    EXPECT_EQ(turned[1].bytes, "right");
}

// A 21-module symbol at 5 pixels a module with a 20-pixel quiet zone: its corners lie at 20 and
// 125 whichever way it is turned; the first corner is the code's own top left.
TEST(ReadCodes, CornersAreTheCodesOwnClockwiseFromItsTopLeft) {
    const QImage upright = Draw(SymbolOf("corners", 'L'), 5);
    ASSERT_EQ(upright.width(), 145);
    const std::pair<double, std::array<Point, 4>> cases[] = {
        {0, {{{20, 20}, {125, 20}, {125, 125}, {20, 125}}}},
        {90, {{{125, 20}, {125, 125}, {20, 125}, {20, 20}}}},
        {180, {{{125, 125}, {20, 125}, {20, 20}, {125, 20}}}},
    };
    for (const auto& [degrees, corners] : cases) {
        SCOPED_TRACE(degrees);
        const auto found = ReadCodes(View(Turned(upright, degrees)));
        ASSERT_EQ(found.size(), 1u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(found[0].corners[i].x, corners[i].x, 3) << "corner " << i;
            EXPECT_NEAR(found[0].corners[i].y, corners[i].y, 3) << "corner " << i;
        }
    }
}

// Each look beyond zbar's plain one is there because pictures like these need it: plain
// misses the code, the reader's plan finds it, and the look alone beside plain finds it too.
TEST(ReadCodes, EachLookFindsWhatPlainMisses) {
    const pixmond::ByteMatrix symbol = SymbolOf("https://example.com/pixmond?id=1234", 'H');
    struct LookCase {
        const char* name;
        Look look;
        QImage picture;
    };
    const LookCase cases[] = {
        {"inverted", Look::Inverted, Inverted(Draw(symbol, 4))},
        {"halved", Look::Halved, Noisy(Draw(symbol, 4), 120, 3)},
        {"binarized", Look::Binarized, Blurred(Draw(symbol, 6), 5)},
        {"doubled", Look::Doubled, Turned(Scaled(Draw(symbol, 8), 2.0 / 8), 35)},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<Look, 1> plain = {Look::Plain};
        const std::array<Look, 2> withLook = {Look::Plain, c.look};
        EXPECT_TRUE(ReadCodesWith(View(c.picture), plain).empty());
        EXPECT_EQ(ReadCodesWith(View(c.picture), withLook).size(), 1u);
        EXPECT_EQ(ReadCodes(View(c.picture)).size(), 1u);
    }
}

TEST(ReadCodes, PicturesWithoutCodesGiveNone) {
    QImage blank(300, 200, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    EXPECT_TRUE(ReadCodes(View(blank)).empty());
    EXPECT_TRUE(ReadCodes(View(Noisy(blank, 120, 11))).empty());
    const std::uint8_t dot = 0;
    EXPECT_TRUE(ReadCodes({{&dot, 1}, 1, 1, 1}).empty());
}

TEST(ReadCodes, RefusesPicturesThatBreakTheRules) {
    const std::vector<std::uint8_t> pixels(100, 255);
    const GreyPicture bad[] = {
        {pixels, 0, 10, 10},
        {pixels, 10, -1, 10},
        {pixels, kMaxReadPictureSide + 1, 1, kMaxReadPictureSide + 1},
        {pixels, 10, 10, 9},                      // rows overlap
        {pixels, 10, 11, 10},                     // one row short
        {pixels, 10, 10, static_cast<std::size_t>(-1) / 4},  // stride × rows wraps round
    };
    for (const GreyPicture& p : bad) EXPECT_THROW(ReadCodes(p), BadPicture) << p.width << " x " << p.height;
    EXPECT_NO_THROW(ReadCodes({pixels, 10, 10, 10}));
    EXPECT_NO_THROW(ReadCodes({pixels, 9, 10, 10}));  // the last row needs only its width
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's JPEG writer is a plugin, found through the application.
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

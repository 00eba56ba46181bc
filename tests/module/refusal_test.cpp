// The sentence a program shows first when the module refuses, and the detail it is made from.
// The byte capacities are the standard's for version 40 in byte mode (H 1273, L 2953 bytes);
// in numeric mode the encoder keeps three code words of margin: (1276 − 3) × 8 = 10184 bits at
// H give 3055 digits, (2956 − 3) × 8 = 23624 bits at L give 7087.
#include <gtest/gtest.h>

#include <string>

#include "pixmond/failure.h"
#include "pixmond/gb18030.h"
#include "pixmond/qr.h"
#include "support/failure_of.h"

using namespace pixmond;
using testsupport::FailureOf;

TEST(Refusal, TooLongSaysHowLongWhatTheLevelHoldsAndWhatLHolds) {
    const struct {
        std::string text;
        Level level;
        const char* sentence;
    } cases[] = {
        {std::string(1500, 'a'), Level::H, "文本太长：1500 字节，H 级最多 1273 字节；改用 L 级最多 2953 字节。"},
        {std::string(3000, 'a'), Level::L, "文本太长：3000 字节，L 级最多 2953 字节；请缩短文本。"},
        {std::string(3000, 'a'), Level::M, "文本太长：3000 字节，M 级最多 2331 字节；请缩短文本。"},
        {std::string(4000, '7'), Level::H, "文本太长：4000 位数字，H 级最多 3055 位数字；改用 L 级最多 7087 位数字。"},
        {std::string(9000, '7'), Level::Q, "文本太长：9000 位数字，Q 级最多 3991 位数字；请缩短文本。"},
        {std::string(2000, 'A'), Level::H, "文本太长：2000 个字符，H 级最多 1851 个字符；改用 L 级最多 4295 个字符。"},
    };
    for (const auto& c : cases) {
        const FailureRecord r = FailureOf([&] { Encode(c.text, c.level); });
        EXPECT_EQ(r.kind, FailureKind::TooLong);
        EXPECT_EQ(ExplainFailure(r), c.sentence);
        // The report itself is as it always was.
        EXPECT_EQ(FailureReportText(r), "异常来源：[编码类]\r\n方法名称：初始化二维码()\r\n异常信息：");
    }
}

TEST(Refusal, TheMaximaAreTheLongestTextsThatAreEncoded) {
    for (const auto& [level, bytes, digits] : {std::tuple{Level::H, 1273, 3055}, std::tuple{Level::L, 2953, 7087}}) {
        EXPECT_EQ(Encode(std::string(bytes, 'a'), level).version(), 40);
        EXPECT_EQ(FailureOf([&] { Encode(std::string(bytes + 1, 'a'), level); }).detail.levelMaximum, bytes);
        EXPECT_EQ(Encode(std::string(digits, '7'), level).version(), 40);
        EXPECT_EQ(FailureOf([&] { Encode(std::string(digits + 1, '7'), level); }).detail.levelMaximum, digits);
    }
    // An ECI header's 12 bits leave room for 2 bytes less: 8 × 1271 + 12 <= 10184 bits at H.
    const EncodeOptions eci{.utf8Eci = true};
    EXPECT_EQ(Encode(std::string(1271, 'a'), Level::H, eci).version(), 40);
    const FailureRecord r = FailureOf([&] { Encode(std::string(1272, 'a'), Level::H, eci); });
    EXPECT_EQ(ExplainFailure(r), "文本太长：1272 字节，H 级最多 1271 字节；改用 L 级最多 2951 字节。");
}

TEST(Refusal, TheGb18030EntryExplainsTheSameWay) {
    // 1274 ASCII letters: too long at H by one byte, in either entry.
    const FailureRecord r =
        FailureOf([] { CreateQrCode(std::string(1274, 'a'), "H", 200, 200, kWhite, kBlack); });
    EXPECT_EQ(ExplainFailure(r), "文本太长：1274 字节，H 级最多 1273 字节；改用 L 级最多 2953 字节。");
}

TEST(Refusal, BadTextGivesTheByteOffset) {
    const FailureRecord utf8 = FailureOf([] { Encode("abc\xFF" "def"); });
    EXPECT_EQ(utf8.detail.offset, 3);
    EXPECT_EQ(ExplainFailure(utf8), "文本不是有效的 UTF-8 编码：字节偏移 3 处无法识别。");
    const FailureRecord cut = FailureOf([] { Encode("ok\xE4\xBD"); });
    EXPECT_EQ(ExplainFailure(cut), "文本不是有效的 UTF-8 编码：字节偏移 2 处无法识别。");
    const FailureRecord gb = FailureOf([] { CreateQrCode("ab\xFF" "cd", "H", 200, 200, kWhite, kBlack); });
    EXPECT_EQ(ExplainFailure(gb), "文本不是有效的 GB18030 编码：字节偏移 2 处无法识别。");
    const FailureRecord toGb = FailureOf([] { FromUtf8("a\xC0\xAF"); });
    EXPECT_EQ(ExplainFailure(toGb), "文本不是有效的 UTF-8 编码：字节偏移 1 处无法识别。");
}

TEST(Refusal, EveryOtherKindHasASentence) {
    EXPECT_EQ(ExplainFailure(FailureOf([] { Encode("  　 "); })), "没有可编码的内容：文本为空，或只有空格。");
    EXPECT_EQ(ExplainFailure(FailureOf([] { EncodeForPicture("x", "X", 1, 1); })), "容错等级只能是 L、M、Q、H 之一。");
    EXPECT_EQ(ExplainFailure(FailureOf([] { EncodeForPicture("x", "H", 20000, 1); })),
              "图片太大：宽和高最大为 16384 像素。");
    EXPECT_EQ(ExplainFailure(MakeFailureRecord("位向量类", "取位值", "索引超限")),
              "二维码模块内部出错，请把下面的报告告诉开发者。");
}

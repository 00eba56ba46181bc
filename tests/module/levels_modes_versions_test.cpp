/*
 * Checks the fixed tables the encoder draws on: the four error-correction levels and their lookup
 * by index, the three data modes with their character-count widths, and the forty versions with
 * their block layouts and their lookups by number and by dimension. Each refusal is caught through
 * FailureOf, which turns a thrown failure into a record of source, method and message for
 * comparison. The version tables are checked twice: on sample cases written out here, and for
 * every version and level against the arrays in support/qr_standard.h.
 */
#include <gtest/gtest.h>

#include "base/ec_level.h"
#include "pixmond/failure.h"
#include "base/mode.h"
#include "base/version.h"
#include "support/failure_of.h"
#include "support/qr_standard.h"

using namespace pixmond;

using testsupport::FailureOf;

// The set's named levels, its list by index and the lookup all give the same four, with the
// standard's indicator bits; a caller that changes the level it was given changes only that.
TEST(EcLevels, ByIndexGivesLMQHWithTheirIndicatorBits) {
    const EcLevelSet& set = EcLevels();
    // named binds to a member of the set itself, so the last check in the loop shows whether
    // changing the copy l reached the shared levels.
    const struct {
        std::int32_t index;
        const char* name;
        std::int32_t bits;
        const EcLevel& named;
    } cases[] = {{1, "L", 1, set.L}, {2, "M", 0, set.M}, {3, "Q", 3, set.Q}, {4, "H", 2, set.H}};
    for (const auto& c : cases) {
        const EcLevel expected(c.index, c.bits, c.name);
        // l is a copy of the looked-up level; calling Init on it at the end of the loop must leave
        // both the lookup and the set unchanged.
        EcLevel l = GetEcLevelByIndex(c.index);
        EXPECT_EQ(l.GetOrdinal(), c.index);
        EXPECT_EQ(l.GetName(), c.name);
        EXPECT_EQ(l.GetBits(), c.bits);
        EXPECT_EQ(c.named, expected) << c.name;
        // byIndex is zero-based while ordinals start at 1, so index 1 (L) sits at element 0 and
        // index 4 (H) at element 3.
        EXPECT_EQ(set.byIndex[static_cast<std::size_t>(c.index - 1)], expected) << c.name;
        l.Init(9, 9, "X");
        EXPECT_EQ(GetEcLevelByIndex(c.index), expected) << c.name;
        EXPECT_EQ(c.named, expected) << c.name;
    }
}

TEST(EcLevels, IndexOutsideOneToFourFailsNamingIt) {
    // 0 and 5 lie just outside 1 to 4; the expected message ends with the index as given, minus
    // sign included for −1.
    for (std::int32_t index : {0, 5, -1}) {
        const auto f = FailureOf([&] { GetEcLevelByIndex(index); });
        EXPECT_EQ(f.source, "二维码类");
        EXPECT_EQ(f.method, "取容错级别_按索引");
        EXPECT_EQ(f.message, "索引异常。当前索引：" + std::to_string(index));
    }
}

TEST(Modes, CountWidthsChangeAtVersionsTenAndTwentySeven) {
    const ModeSet& m = Modes();
    const struct {
        const Mode* mode;
        std::int32_t version, bits;
    } cases[] = {{&m.numeric, 9, 10},      {&m.numeric, 10, 12},      {&m.numeric, 26, 12}, {&m.numeric, 27, 14},
                 {&m.alphanumeric, 1, 9},  {&m.alphanumeric, 10, 11}, {&m.alphanumeric, 40, 13},
                 {&m.byte, 1, 8},          {&m.byte, 9, 8},           {&m.byte, 10, 16},    {&m.byte, 40, 16}};
    // Each pair sits on either side of a boundary: versions 1–9 take the shortest width, 10–26 the
    // middle one, 27–40 the longest; byte mode's middle and longest widths are both 16, so
    // versions 10 and 40 agree.
    for (const auto& c : cases) EXPECT_EQ(c.mode->GetCharacterCountBits(c.version), c.bits) << c.mode->Name() << c.version;
    EXPECT_EQ(m.numeric.GetName(), "数字");
    EXPECT_EQ(m.alphanumeric.GetName(), "字母数字");
    EXPECT_EQ(m.byte.GetName(), "字节");
}

TEST(Modes, ForBitsKnowsOneTwoFourAndGivesEmptyOtherwise) {
    EXPECT_EQ(ModeForBits(4).GetName(), "字节");
    EXPECT_EQ(ModeForBits(4).GetIndicator(), 4);
    EXPECT_EQ(ModeForBits(1), Modes().numeric);
    EXPECT_EQ(ModeForBits(2), Modes().alphanumeric);
    // 8 is the indicator of none of the three modes, so the lookup returns an empty mode rather
    // than failing, with indicator 0 and an empty name.
    const Mode empty = ModeForBits(8);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetIndicator(), 0);
    EXPECT_EQ(empty.GetName(), "");
}

TEST(Versions, BlockStructuresOfTheStandard) {
    const EcLevelSet& l = EcLevels();
    const struct {
        std::int32_t version;
        const EcLevel* level;
        std::int32_t total, ecPerBlock, blocks, data;
    } cases[] = {
        {1, &l.L, 26, 7, 1, 19},      {1, &l.M, 26, 10, 1, 16},     {1, &l.Q, 26, 13, 1, 13},
        {1, &l.H, 26, 17, 1, 9},      {5, &l.Q, 134, 18, 4, 62},    {5, &l.H, 134, 22, 4, 46},
        {7, &l.H, 196, 26, 5, 66},    {40, &l.L, 3706, 30, 25, 2956}, {40, &l.M, 3706, 28, 49, 2334},
        {40, &l.Q, 3706, 30, 68, 1666}, {40, &l.H, 3706, 30, 81, 1276},
    };
    for (const auto& c : cases) {
        const Version& v = GetVersionByNumber(c.version);
        const EcBlocks& b = v.GetEcBlocksForLevel(*c.level);
        EXPECT_EQ(v.GetTotalCodewords(), c.total);
        EXPECT_EQ(b.GetEcCodewordsPerBlock(), c.ecPerBlock);
        EXPECT_EQ(b.GetNumBlocks(), c.blocks);
        // Data code words are the total less every block's error-correction words: version 5 at Q
        // gives 134 − 4 × 18 = 62.
        EXPECT_EQ(v.GetTotalCodewords() - b.GetTotalEcCodewords(), c.data) << c.version << c.level->GetName();
    }
    // Version 7 at H spreads 66 data words over 5 blocks: 66 ÷ 5 is 13 remainder 1, so 4 blocks of
    // 13 and 1 block of 14.
    const EcBlocks& v7h = GetVersionByNumber(7).GetEcBlocksForLevel(l.H);
    EXPECT_EQ(v7h.groups[0].GetCount(), 4);
    EXPECT_EQ(v7h.groups[0].GetDataCodewords(), 13);
    EXPECT_EQ(v7h.groups[1].GetCount(), 1);
    EXPECT_EQ(v7h.groups[1].GetDataCodewords(), 14);
    // The side is 17 + 4 × version modules: 17 + 160 = 177 for version 40.
    EXPECT_EQ(GetVersionByNumber(40).GetDimension(), 177);
    EXPECT_EQ(GetVersionByNumber(12).ToText(), "12");
}

TEST(Versions, EveryVersionAndLevelAsTheStandardListsThem) {
    // The order L, M, Q, H matches the second index of the standard's arrays, which the loop reads
    // with l.
    const EcLevel* levels[] = {&EcLevels().L, &EcLevels().M, &EcLevels().Q, &EcLevels().H};
    for (std::int32_t number = 1; number <= 40; ++number) {
        const auto v = static_cast<std::size_t>(number - 1);
        const Version& version = GetVersionByNumber(number);
        EXPECT_EQ(version.GetTotalCodewords(), standard::kTotalCodewords[v]) << number;
        for (std::size_t l = 0; l < 4; ++l) {
            const EcBlocks& b = version.GetEcBlocksForLevel(*levels[l]);
            const std::string where = std::to_string(number) + "-" + levels[l]->GetName();
            const int data = standard::kDataCodewords[v][l], blocks = standard::kBlocks[v][l];
            EXPECT_EQ(version.GetTotalCodewords() - b.GetTotalEcCodewords(), data) << where;
            EXPECT_EQ(b.GetNumBlocks(), blocks) << where;
            EXPECT_EQ(b.GetEcCodewordsPerBlock(), standard::kEcPerBlock[v][l]) << where;
            // Blocks of data ÷ blocks code words, the last (data mod blocks) of them one longer.
            EXPECT_EQ(b.groups[0].GetDataCodewords(), data / blocks) << where;
            // Version 5 at Q has 62 data words in 4 blocks: 62 ÷ 4 = 15 remainder 2 gives 2 blocks
            // of 15 and 2 of 16; with no remainder groupCount is 1 and groups[1] goes unchecked.
            EXPECT_EQ(b.groups[0].GetCount(), blocks - data % blocks) << where;
            EXPECT_EQ(b.groupCount, data % blocks ? 2 : 1) << where;
            if (data % blocks) {
                EXPECT_EQ(b.groups[1].GetDataCodewords(), data / blocks + 1) << where;
                EXPECT_EQ(b.groups[1].GetCount(), data % blocks) << where;
            }
        }
    }
}

TEST(Versions, LookupByDimensionAndItsFailures) {
    EXPECT_EQ(GetVersionByDimension(21).GetNumber(), 1);
    EXPECT_EQ(GetVersionByDimension(177).GetNumber(), 40);
    const struct {
        std::int32_t dimension;
        const char* method;
        std::string message;
    } cases[] = {
        {20, "取版本_通过维长度", "维长度不为4的位数加1。当前维数：20"},
        {17, "取版本_通过版本号", "版本号不在0到40之间。当前版本号：0"},
        {181, "取版本_通过版本号", "版本号不在0到40之间。当前版本号：41"},
    };
    // The messages trace the lookup: 20 − 17 = 3 is no multiple of 4 and fails in the dimension
    // method itself, while 17 and 181 pass it and reach the number lookup as (17 − 17) ÷ 4 = 0 and
    // (181 − 17) ÷ 4 = 41.
    for (const auto& c : cases) {
        const auto f = FailureOf([&] { GetVersionByDimension(c.dimension); });
        EXPECT_EQ(f.source, "二维码类");
        EXPECT_EQ(f.method, c.method);
        EXPECT_EQ(f.message, c.message);
    }
    // The number lookup called directly refuses 41 with the same message that dimension 181
    // reaches.
    EXPECT_EQ(FailureOf([] { GetVersionByNumber(41); }).message, "版本号不在0到40之间。当前版本号：41");
}

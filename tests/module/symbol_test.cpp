// Symbol layout (function patterns, format and version information, data placement) and the
// masks with their penalty rules, including the packed-bit rules against the plain ones.
#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <random>

#include "codewords/encoder.h"
#include "base/version.h"
#include "support/failure_of.h"
#include "support/qr_standard.h"
#include "symbol/fast_builder.h"
#include "symbol/mask.h"
#include "symbol/matrix_apply.h"
#include "symbol/packed_penalty.h"

using namespace pixmond;
using testsupport::FailureOf;
using testsupport::Record;

namespace {
ByteMatrix Patterns(std::int32_t version) {
    ByteMatrix m(17 + 4 * version, 17 + 4 * version);
    MatrixApply::ResetCells(m);
    MatrixApply().PlaceFunctionPatterns(version, m);
    return m;
}
std::string BitsOf(const BitVector& v) {
    std::string s;
    for (std::int32_t i = 0; i < v.Size(); ++i) s += v.GetBit(i) ? '1' : '0';
    return s;
}
// Counts the 5 × 5 alignment patterns by their dark centres with a light ring around them.
int AlignmentCount(const ByteMatrix& m) {
    int n = 0;
    // Both loops stop two cells short of every edge, so the 5 × 5 window around each candidate
    // centre always lies inside the matrix.
    for (std::int32_t y = 2; y + 2 < m.GetHeight(); ++y)
        for (std::int32_t x = 2; x + 2 < m.GetWidth(); ++x) {
            // A candidate needs a dark centre, then all eight neighbours exactly 0 (so an empty
            // cell also fails), then a dark ring at distance 2 on all four sides; a finder's
            // centre fails because its neighbours are dark.
            bool ok = m.Get(x, y) == 1;
            for (std::int32_t d = -1; d <= 1 && ok; ++d)
                for (std::int32_t e = -1; e <= 1 && ok; ++e)
                    if ((d || e) && m.Get(x + d, y + e) != 0) ok = false;
            for (std::int32_t k = -2; k <= 2 && ok; ++k)
                ok = m.Get(x + k, y - 2) == 1 && m.Get(x + k, y + 2) == 1 && m.Get(x - 2, y + k) == 1 && m.Get(x + 2, y + k) == 1;
            n += ok;
        }
    return n;
}
}  // namespace

// At version 1 the timing cells 8 to 12 of row 6 and column 6 alternate, dark on even indexes; the
// dark module sits at (8, 4 · 1 + 9); (7, 7), (13, 7) and (7, 13) are separator corners of the
// three finders.
TEST(FunctionPatterns, VersionOne) {
    const ByteMatrix m = Patterns(1);
    for (std::int32_t i = 8; i <= 12; ++i) {
        EXPECT_EQ(m.Get(i, 6), i % 2 == 0 ? 1 : 0);
        EXPECT_EQ(m.Get(6, i), i % 2 == 0 ? 1 : 0);
    }
    EXPECT_EQ(m.Get(8, 13), 1);  // the dark module
    EXPECT_EQ(m.Get(7, 7), 0);
    EXPECT_EQ(m.Get(13, 7), 0);
    EXPECT_EQ(m.Get(7, 13), 0);
    EXPECT_EQ(AlignmentCount(m), 0);
}

TEST(FunctionPatterns, AlignmentPatternsByVersion) {
    // Version 2 has one alignment pattern, centred at (18, 18): the centre and the outer ring at
    // (16, 16) and (20, 20) are dark, and the inner ring at (17, 17) is light.
    EXPECT_EQ(AlignmentCount(Patterns(2)), 1);
    const ByteMatrix v2 = Patterns(2);
    EXPECT_EQ(v2.Get(18, 18), 1);
    EXPECT_EQ(v2.Get(16, 16), 1);
    EXPECT_EQ(v2.Get(17, 17), 0);
    EXPECT_EQ(v2.Get(20, 20), 1);

    const ByteMatrix v7 = Patterns(7);
    // Version 7 has centres 6, 22 and 38, which give 3 × 3 = 9 positions; the 3 that overlap
    // finders are left out, leaving 6.
    EXPECT_EQ(AlignmentCount(v7), 6);
    // The pattern at (22, 6) lies across the row-6 timing line and keeps its own cells there.
    EXPECT_EQ(v7.Get(21, 6), 0);
    EXPECT_EQ(v7.Get(23, 6), 0);
    // Version 40 has 7 centres, so 7 × 7 = 49 positions less the 3 on the finders gives 46.
    EXPECT_EQ(AlignmentCount(Patterns(40)), 46);
}

// Versions 1, 6, 21 and 40 cover the smallest side, the last without version information, a middle
// size and the largest.
TEST(FunctionPatterns, FinderRingsSeparatorsAndRepeatedBuilds) {
    for (std::int32_t version : {1, 6, 21, 40}) {
        ByteMatrix m = Patterns(version);
        const std::int32_t w = m.GetWidth();
        for (const auto& [x0, y0] : {std::pair{0, 0}, std::pair{w - 7, 0}, std::pair{0, w - 7}}) {
            // Each finder's top row, left column and right column are dark, its centre is dark and
            // (1, 1) inside the ring is light.
            for (std::int32_t k = 0; k < 7; ++k) {
                EXPECT_EQ(m.Get(x0 + k, y0), 1);
                EXPECT_EQ(m.Get(x0, y0 + k), 1);
                EXPECT_EQ(m.Get(x0 + 6, y0 + k), 1);
            }
            EXPECT_EQ(m.Get(x0 + 3, y0 + 3), 1);
            EXPECT_EQ(m.Get(x0 + 1, y0 + 1), 0);
        }
        // Separators: row 7 is light for the eight cells beside each upper finder, and row w − 8
        // is light for the eight cells above the lower-left one.
        for (std::int32_t k = 0; k < 8; ++k) {
            EXPECT_EQ(m.Get(k, 7), 0);
            EXPECT_EQ(m.Get(w - 1 - k, 7), 0);
            EXPECT_EQ(m.Get(k, w - 8), 0);
        }
        // Resetting and placing again must rebuild an equal matrix, so placement depends on
        // nothing but the version once the cells are reset.
        const ByteMatrix first = m;
        MatrixApply::ResetCells(m);
        MatrixApply().PlaceFunctionPatterns(version, m);
        EXPECT_EQ(m, first);
    }
}

TEST(FunctionPatterns, PlacingOnTakenCellsFails) {
    ByteMatrix m = Patterns(1);
    // A const MatrixApply is enough here, because each placer is called on the const object.
    const MatrixApply a;
    // Every placer is called on a matrix that already holds its pattern, so each one meets a taken
    // cell and fails with its own class, method and message record.
    EXPECT_EQ(FailureOf([&] { a.PlaceFinderPattern(0, 0, m); }),
              Record("矩阵应用类", "插入位置探测图", "方位检测标识异常，当前位置有空值。当前行索引：1；列索引：1"));
    EXPECT_EQ(FailureOf([&] { a.PlaceHorizontalSeparator(0, 7, m); }),
              Record("矩阵应用类", "插入水平分割图", "矩阵当前操作位数据不为空。i：1；x：0；y：7"));
    EXPECT_EQ(FailureOf([&] { a.PlaceVerticalSeparator(7, 0, m); }),
              Record("矩阵应用类", "插入垂直分割图", "矩阵当前操作位数据不为空。i：1；x：7；y：0"));
    EXPECT_EQ(FailureOf([&] { a.PlaceAlignmentPattern(0, 0, m); }), Record("矩阵应用类", "插入方位调整标识", "值为空"));
    // With the dark module's cell cleared to 0, PlaceDarkModule fails instead of writing it again.
    m.Set(8, 13, 0);
    EXPECT_EQ(FailureOf([&] { MatrixApply::PlaceDarkModule(m); }), Record("矩阵应用类", "左下角插入黑点", "空值"));
    // A cell value of 7 in the timing row makes PlaceTimingPatterns fail.
    m.Set(9, 6, 7);
    EXPECT_EQ(FailureOf([&] { MatrixApply::PlaceTimingPatterns(m); }), Record("矩阵应用类", "插入定位基线", "无效值"));
}

TEST(FormatInformation, BitsOfTheStandard) {
    const EcLevel* levels[] = {&EcLevels().L, &EcLevels().M, &EcLevels().Q, &EcLevels().H};
    // All 4 levels × 8 masks are checked; std::bitset::to_string writes the most significant bit
    // first, the same order as BitsOf writes the vector.
    for (std::size_t l = 0; l < 4; ++l)
        for (std::int32_t mask = 0; mask < 8; ++mask) {
            BitVector v;
            MatrixApply::BuildTypeInfoBits(*levels[l], mask, v);
            EXPECT_EQ(BitsOf(v), std::bitset<15>(standard::kFormatWords[l][static_cast<std::size_t>(mask)]).to_string())
                << levels[l]->GetName() << mask;
        }
    BitVector v;
    // Mask 8 is out of range and is refused before any bits are built.
    EXPECT_EQ(FailureOf([&] { MatrixApply::BuildTypeInfoBits(EcLevels().L, 8, v); }), Record("矩阵应用类", "标记类型信息位", "掩图无效"));
    BitVector notEmpty;
    notEmpty.AppendBit(1);
    // The output vector must start empty; one bit already in it makes the building fail in a
    // different method than the range check.
    EXPECT_EQ(FailureOf([&] { MatrixApply::BuildTypeInfoBits(EcLevels().L, 0, notEmpty); }).method, "异或");
}

TEST(FormatInformation, PlacedAroundTheFinders) {
    ByteMatrix m = Patterns(2);
    // For level L mask 0, the word's lowest bit (0) goes to (8, 0) and its highest (1) to (0, 8).
    MatrixApply().PlaceTypeInfo(EcLevels().L, 0, m);  // 111011111000100
    const std::int32_t h = m.GetHeight();
    EXPECT_EQ(m.Get(8, 0), 0);  // least significant bit
    EXPECT_EQ(m.Get(0, 8), 1);  // most significant bit
    // In the copy beside the other two finders, (8, h − 1) gets a 1 and (h − 1, 8) a 0.
    EXPECT_EQ(m.Get(8, h - 1), 1);
    EXPECT_EQ(m.Get(h - 1, 8), 0);
}

TEST(VersionInformation, BitsAndPlacement) {
    // The 12-bit remainder for version 7 is 0xC94 = 110010010100, so the 18-bit word is the six
    // version bits 000111 followed by that remainder.
    EXPECT_EQ(MatrixApply::BchRemainder(7, MatrixApply::kVersionInfoGenerator), 0xC94);
    BitVector v;
    MatrixApply::BuildVersionInfoBits(7, v);
    EXPECT_EQ(BitsOf(v), "000111110010010100");
    ByteMatrix m = Patterns(7);
    MatrixApply::PlaceVersionInfo(7, m);
    // Version 7 has side 45; cells (0, 34) to (0, 36) lie in the lower-left block and (34, 0) and
    // (36, 0) in the upper-right one, each taking one bit of that word.
    EXPECT_EQ(m.Get(0, 34), 0);
    EXPECT_EQ(m.Get(0, 35), 0);
    EXPECT_EQ(m.Get(0, 36), 1);
    EXPECT_EQ(m.Get(34, 0), 0);
    EXPECT_EQ(m.Get(36, 0), 1);

    // Below version 7 PlaceVersionInfo writes nothing, and the matrix stays equal to its copy.
    ByteMatrix six = Patterns(6);
    const ByteMatrix before = six;
    MatrixApply::PlaceVersionInfo(6, six);
    EXPECT_EQ(six, before);
    for (std::int32_t version = 7; version <= 40; ++version) {
        BitVector bits;
        MatrixApply::BuildVersionInfoBits(version, bits);
        // The table of version words starts at version 7, hence the index version − 7.
        EXPECT_EQ(BitsOf(bits), std::bitset<18>(standard::kVersionWords[static_cast<std::size_t>(version - 7)]).to_string()) << version;
    }
}

TEST(DataPlacement, FillsExactlyTheDataRegion) {
    for (std::int32_t version : {1, 2, 7, 14, 21, 28, 35, 40}) {
        // Versions 1, 2, 7, 14, 21, 28, 35 and 40 are sampled across the range.
        const std::int32_t total = standard::kTotalCodewords[static_cast<std::size_t>(version - 1)];
        ByteMatrix m = Patterns(version);
        MatrixApply().PlaceTypeInfo(EcLevels().M, 0, m);
        MatrixApply::PlaceVersionInfo(version, m);
        std::int32_t empty = 0;
        // After function patterns, format and version information, the empty cells must number 8 ×
        // code words plus remainder bits: version 1 gives 8 × 26 = 208, version 2 gives 8 × 44 + 7
        // = 359.
        for (std::uint8_t c : m.Data()) empty += c == ByteMatrix::kEmpty;
        EXPECT_EQ(empty, 8 * total + standard::RemainderBits(version)) << version;
        BitVector zeros;
        for (std::int32_t i = 0; i < total; ++i) zeros.AppendBits(0, 8);
        // Only whole code words are passed, yet no cell may stay empty afterwards, so
        // PlaceDataBits fills the remainder cells on its own.
        MatrixApply::PlaceDataBits(zeros, -1, m);
        for (std::uint8_t c : m.Data()) ASSERT_NE(c, ByteMatrix::kEmpty);
    }
}

TEST(DataPlacement, ZigZagOrderAndRemainderCells) {
    ByteMatrix m = Patterns(2);
    MatrixApply().PlaceTypeInfo(EcLevels().M, 0, m);
    BitVector bits;
    // The first three bits are 1, 0, 1 and the other 349 bits are 0, so only the first three cells
    // placed are told apart.
    bits.AppendBits(0b101, 3);
    for (int i = 0; i < 349; ++i) bits.AppendBit(0);  // 352 bits: 44 code words
    MatrixApply::PlaceDataBits(bits, -1, m);
    // Placing starts in the lower-right corner: bit 0 lands at (24, 24), bit 1 to its left at (23,
    // 24), and bit 2 one row up at (24, 23); the first bit shows unchanged, so mask −1 inverts
    // nothing.
    EXPECT_EQ(m.Get(24, 24), 1);
    EXPECT_EQ(m.Get(23, 24), 0);
    EXPECT_EQ(m.Get(24, 23), 1);

    // The 7 remainder cells end up holding the mask's value.
    ByteMatrix masked = Patterns(2);
    MatrixApply().PlaceTypeInfo(EcLevels().M, 1, masked);
    BitVector none;
    for (int i = 0; i < 352; ++i) none.AppendBit(0);
    MatrixApply::PlaceDataBits(none, 1, masked);
    // Mask 1 inverts even rows (in the Masks cases (5, 0) and (5, 2) flip and (5, 1) does not), so
    // odd row 9 stays 0 across the whole width, while the data cells 9 to 16 of row 10 become 1.
    for (std::int32_t x = 0; x < 25; ++x) EXPECT_EQ(masked.Get(x, 9), 0);  // row 9: no inversion, data only
    for (std::int32_t x = 9; x < 17; ++x) EXPECT_EQ(masked.Get(x, 10), 1);

    ByteMatrix v1 = Patterns(1);
    MatrixApply().PlaceTypeInfo(EcLevels().M, 0, v1);
    BitVector tooMany;
    // Version 1 has 208 data cells, so a 209th bit is left over and placing fails, reporting n 208
    // against the vector size 209.
    for (int i = 0; i < 209; ++i) tooMany.AppendBit(0);
    EXPECT_EQ(FailureOf([&] { MatrixApply::PlaceDataBits(tooMany, -1, v1); }),
              Record("矩阵应用类", "插入数据信息位", "数据位未被全部填充，n：208；位向量大小：209"));
}

TEST(Masks, ConditionsOfTheStandard) {
    // Each case names a mask, a cell and whether DataMaskBit inverts it; for example, mask 0
    // inverts (0, 0), where x + y is even, and not (1, 0).
    const struct {
        std::int32_t mask, x, y;
        bool inverted;
    } cases[] = {
        {0, 0, 0, true}, {0, 1, 0, false}, {1, 5, 0, true}, {1, 5, 1, false}, {1, 5, 2, true},
        {2, 0, 4, true}, {2, 3, 4, true},  {2, 1, 4, false}, {4, 0, 0, true}, {4, 3, 0, false},
        {4, 0, 2, false}, {4, 3, 2, true}, {5, 9, 0, true},  {5, 0, 9, true}, {5, 1, 1, false},
        {6, 1, 1, true}, {7, 1, 1, false}, {3, 1, 2, true},  {3, 1, 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(MaskHelper::DataMaskBit(c.mask, c.x, c.y), c.inverted) << c.mask << " " << c.x << "," << c.y;
    // Mask 8 has no condition and fails with the helper's own record.
    EXPECT_EQ(FailureOf([] { MaskHelper::DataMaskBit(8, 0, 0); }), Record("掩码辅助类", "取数据掩码位", "掩图无效。"));
}

namespace {
// RowOf lays the listed values out as a single row, so each penalty rule can be checked on one
// line.
ByteMatrix RowOf(std::initializer_list<int> cells) {
    ByteMatrix m(static_cast<std::int32_t>(cells.size()), 1);
    std::int32_t x = 0;
    for (int c : cells) m.Set(x++, 0, c);
    return m;
}
}  // namespace

TEST(Penalties, RulesOnSmallFixtures) {
    // A run of seven scores 5, a run of five scores 3, and a run of four scores nothing.
    EXPECT_EQ(MaskHelper::PenaltyRunsInDirection(RowOf({1, 1, 1, 1, 1, 1, 1, 0}), true), 5);
    EXPECT_EQ(MaskHelper::PenaltyRunsInDirection(RowOf({0, 1, 1, 1, 1, 1, 0}), true), 3);
    EXPECT_EQ(MaskHelper::PenaltyRunsInDirection(RowOf({0, 1, 1, 1, 1, 0}), true), 0);
    // Row 0 ends in four dark cells and row 1 begins with four; the score of 0 shows that a run
    // stops at the end of its row and never joins the next one.
    ByteMatrix wrap(6, 2);  // four at the end of a row, four at the start of the next
    for (std::int32_t x = 0; x < 6; ++x) {
        wrap.Set(x, 0, x >= 2);
        wrap.Set(x, 1, x < 4);
    }
    EXPECT_EQ(MaskHelper::PenaltyRunsInDirection(wrap, true), 0);

    ByteMatrix square(3, 3);
    // The freshly made 3 × 3 matrix has all cells equal, so each of its four 2 × 2 blocks scores
    // 3, for 12 in total.
    EXPECT_EQ(MaskHelper::PenaltyBlocks(square), 12);

    // 1011101 with four light cells before it scores 40; in the second row a dark cell stands
    // between the pattern and the four light cells, so it scores nothing.
    EXPECT_EQ(MaskHelper::PenaltyFinderLike(RowOf({0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1})), 40);
    EXPECT_EQ(MaskHelper::PenaltyFinderLike(RowOf({1, 0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0})), 0);
    // With four light cells on both sides the pattern still scores 40 only once.
    EXPECT_EQ(MaskHelper::PenaltyFinderLike(RowOf({0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0})), 40);

    ByteMatrix dark(4, 4);
    dark.Clear(1);
    // The all-dark 4 × 4 and the uniform 3 × 3 both score 1; with one dark cell in nine the score
    // drops to 0.
    EXPECT_EQ(MaskHelper::PenaltyDarkRatio(dark), 1);
    EXPECT_EQ(MaskHelper::PenaltyDarkRatio(square), 1);
    square.Set(1, 1, 1);
    EXPECT_EQ(MaskHelper::PenaltyDarkRatio(square), 0);
}

TEST(Penalties, PackedRulesEqualThePlainRulesOnSeededMatrices) {
    const unsigned seed = 424242;
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 300; ++trial) {
        // Sides run from 1 to kMaxDimension, and every third trial is square.
        const std::int32_t w = 1 + static_cast<std::int32_t>(rng() % kMaxDimension);
        const std::int32_t h = trial % 3 == 0 ? w : 1 + static_cast<std::int32_t>(rng() % kMaxDimension);
        // Sparse, dense and striped fills give long runs and finder-like sequences.
        const unsigned density = rng() % 5;
        ByteMatrix m(w, h);
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                m.Set(x, y, density == 4 ? ((x / (1 + y % 4)) % 2) : (rng() % 4 < density ? 1 : 0));
        // rows holds one bitset per row with bit x set for each dark cell, and cols one per column
        // with bit y set, so the same packed rule rates both directions by swapping the count and
        // length arguments.
        auto rows = std::make_unique<PackedLines>();
        auto cols = std::make_unique<PackedLines>();
        std::int32_t dark = 0;
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                if (m.Get(x, y) == 1) {
                    rows->lines[static_cast<std::size_t>(y)].Set(x);
                    cols->lines[static_cast<std::size_t>(x)].Set(y);
                    ++dark;
                }
        // The seed and trial number in each message are enough to rebuild a failing matrix.
        const std::string where = "seed " + std::to_string(seed) + " trial " + std::to_string(trial);
        ASSERT_EQ(PackedRunPenalty(*rows, h, w), MaskHelper::PenaltyRunsInDirection(m, true)) << where;
        ASSERT_EQ(PackedRunPenalty(*cols, w, h), MaskHelper::PenaltyRunsInDirection(m, false)) << where;
        // The block rule is rated on rows alone, while the finder rule adds both directions to
        // match the plain rule, which rates rows and columns together.
        ASSERT_EQ(PackedBlockPenalty(*rows, h, w), MaskHelper::PenaltyBlocks(m)) << where;
        ASSERT_EQ(PackedFinderPenalty(*rows, h, w) + PackedFinderPenalty(*cols, w, h), MaskHelper::PenaltyFinderLike(m)) << where;
        ASSERT_EQ(PackedDarkCount(*rows, h), dark) << where;
    }
}

// Each build of the mask search in this program: the portable one, and on x86-64 the bit-count
// one and (outside Windows) the vector one. Each is checked against the plain procedure; a
// build this processor cannot run is skipped, saying so, never passed over in silence.
namespace {

// SearchesBuilt lists only the builds compiled in, in the order Plain, BitCount, Vector; it
// supplies the test parameters and the order checked below.
std::vector<MaskSearch> SearchesBuilt() {
    std::vector<MaskSearch> built;
    for (const MaskSearch s : {MaskSearch::Plain, MaskSearch::BitCount, MaskSearch::Vector})
        if (MaskSearchBuilt(s)) built.push_back(s);
    return built;
}

// SearchName supplies the parameter suffix in test names and messages; any value other than the
// three builds prints as Fastest.
std::string SearchName(MaskSearch s) {
    switch (s) {
        case MaskSearch::Plain: return "Plain";
        case MaskSearch::BitCount: return "BitCount";
        case MaskSearch::Vector: return "Vector";
        default: return "Fastest";
    }
}

class MaskSearchBuild : public ::testing::TestWithParam<MaskSearch> {
protected:
    // A build that is compiled but that MaskSearchRuns says this processor cannot run is skipped
    // with a message naming it.
    void SetUp() override {
        if (!MaskSearchRuns(GetParam()))
            GTEST_SKIP() << "this processor cannot run the " << SearchName(GetParam()) << " mask search";
    }
};

}  // namespace

TEST(MaskChoice, ThePortableAndBitCountSearchesAreBuilt) {
    const auto built = SearchesBuilt();
    ASSERT_FALSE(built.empty());
    // Plain must always be built, listed first and runnable on any processor.
    EXPECT_EQ(built.front(), MaskSearch::Plain);
    EXPECT_TRUE(MaskSearchRuns(MaskSearch::Plain));
#if defined(__x86_64__)
    EXPECT_TRUE(MaskSearchBuilt(MaskSearch::BitCount));
    EXPECT_TRUE(MaskSearchRuns(MaskSearch::BitCount));  // every x86-64 processor of this century
#endif
}

TEST_P(MaskSearchBuild, EachMaskPenaltyEqualsThePlainBuildAndTiesGoLow) {
    const MaskSearch search = GetParam();
    const EcLevel* levels[] = {&EcLevels().L, &EcLevels().M, &EcLevels().Q, &EcLevels().H};
    for (std::int32_t version = 1; version <= 40; ++version) {
        // The level cycles with the version: 1 is M, 2 is Q, 3 is H, 4 is L, and so on.
        const EcLevel& level = *levels[version % 4];
        // The random code words fill the version's full capacity, so every data cell gets a bit
        // and the symbols are reproducible from the version alone.
        const std::int32_t total = GetVersionByNumber(version).GetTotalCodewords();
        std::mt19937 rng(static_cast<unsigned>(version));  // the seed is the version
        BitVector bits;
        std::vector<std::uint8_t> words;
        for (std::int32_t i = 0; i < total; ++i) {
            words.push_back(static_cast<std::uint8_t>(rng()));
            bits.AppendBits(words.back(), 8);
        }
        const MatrixApply apply;
        ByteMatrix m(17 + 4 * version, 17 + 4 * version);
        std::array<std::int32_t, 8> plain{};
        for (std::int32_t mask = 0; mask < 8; ++mask) {
            apply.BuildSymbol(bits, level, version, mask, m);
            plain[static_cast<std::size_t>(mask)] = MaskHelper::MaskPenalty(m);
            // Every real symbol must score 0 on the dark-ratio rule, whatever the mask.
            EXPECT_EQ(MaskHelper::PenaltyDarkRatio(m), 0);
        }
        // std::min_element returns the first of equal minima, so ties go to the lowest mask
        // number.
        const auto lowest = std::min_element(plain.begin(), plain.end());  // the first of equal minima
        const auto plainMask = static_cast<std::int32_t>(lowest - plain.begin());
        EXPECT_EQ(Encoder::ChooseMaskPattern(bits, level, version, m), plainMask);
        // ChooseMaskPattern was handed m, and the loop above left mask 7 in it, so m is rebuilt
        // with the winning mask before it is compared with the fast build.
        apply.BuildSymbol(bits, level, version, plainMask, m);
        const std::string where = "version " + std::to_string(version) + ", " + SearchName(search) + " search";
        // AllMaskPenalties must give all eight plain ratings in mask order, not just the winner.
        const auto packed = AllMaskPenalties(words, level, version, search);
        EXPECT_TRUE(std::equal(packed.begin(), packed.end(), plain.begin(), plain.end())) << where;
        ByteMatrix fast;
        const MaskChoice choice = BuildBestSymbol(words, level, version, fast, search);
        EXPECT_EQ(choice.mask, plainMask) << where;
        EXPECT_EQ(choice.penalty, *lowest) << where;
        EXPECT_EQ(fast, m) << where;
    }
}

// Symbols of up to 64 modules a side (versions 1 to 11) rate a row and a column together and
// lay the format information of each mask over the last one's: on many seeded code words the
// mask and the matrix are the plain procedure's, which builds each masked symbol whole and
// rates it cell by cell. Runs of one byte value give long runs and finder-like sequences.
TEST_P(MaskSearchBuild, SmallSymbolsChooseThePlainProceduresMask) {
    const MaskSearch search = GetParam();
    const EcLevel* levels[] = {&EcLevels().L, &EcLevels().M, &EcLevels().Q, &EcLevels().H};
    const unsigned seed = 20261212;
    std::mt19937 rng(seed);
    const MatrixApply apply;
    std::array<int, 8> chosen{};
    for (int trial = 0; trial < 440; ++trial) {
        // 440 trials give each of versions 1 to 11 forty times.
        const std::int32_t version = 1 + trial % 11;
        const EcLevel& level = *levels[rng() % 4];
        const std::int32_t total = GetVersionByNumber(version).GetTotalCodewords();
        const bool runs = trial % 5 == 0;
        BitVector bits;
        std::vector<std::uint8_t> words;
        for (std::int32_t i = 0; i < total; ++i) {
            // In run trials byte 0 and every seventh byte come from the generator and every other
            // byte repeats the one before it.
            words.push_back(static_cast<std::uint8_t>(runs && i % 7 != 0 ? (i > 0 ? words.back() : 0) : rng()));
            bits.AppendBits(words.back(), 8);
        }
        ByteMatrix plain(17 + 4 * version, 17 + 4 * version);
        // The reference mask comes from ChooseMaskPattern; the symbol is then built whole and
        // rated, giving the matrix and penalty the fast build must equal.
        const std::int32_t mask = Encoder::ChooseMaskPattern(bits, level, version, plain);
        apply.BuildSymbol(bits, level, version, mask, plain);
        const std::int32_t penalty = MaskHelper::MaskPenalty(plain);
        const std::string where =
            "seed " + std::to_string(seed) + " trial " + std::to_string(trial) + ", " + SearchName(search) + " search";
        ByteMatrix fast;
        const MaskChoice choice = BuildBestSymbol(words, level, version, fast, search);
        // ASSERT ends the trial at the first mismatch, and the message holds the seed and trial
        // needed to rebuild it.
        ASSERT_EQ(choice.mask, mask) << where;
        ASSERT_EQ(choice.penalty, penalty) << where;
        ASSERT_EQ(fast, plain) << where;
        ++chosen[static_cast<std::size_t>(mask)];
    }
    // Every mask won somewhere, so no mask's rating went unchecked.
    for (const int n : chosen) EXPECT_GT(n, 0);
}

// Only compiled builds become instances, each test named after its build by SearchName.
INSTANTIATE_TEST_SUITE_P(Builds, MaskSearchBuild, ::testing::ValuesIn(SearchesBuilt()),
                         [](const ::testing::TestParamInfo<MaskSearch>& info) { return SearchName(info.param); });

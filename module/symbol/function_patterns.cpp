/*
 * Lays a symbol's function patterns into a ByteMatrix for MatrixApply. LoadPatternTables copies
 * the fixed tables below into the class's Table2D members. PlaceFunctionPatterns then writes the
 * finders with their separators, the dark module, the alignment patterns and the timing lines, in
 * that order. Cells are addressed (x, y), with x the column and y the row. Finders, separators and
 * alignment patterns Fail on any cell already taken, so the matrix must start empty and the tables
 * must be loaded first.
 */
#include <array>
#include <cassert>
#include <string>

#include "pixmond/failure.h"
#include "symbol/matrix_apply.h"

namespace pixmond {
namespace {

// Copies a fixed array into a Table2D row after row, so row r, column c of the array lands at
// cells[r × C + c]; kFinder gives 49 cells.
template <std::size_t R, std::size_t C>
Table2D<std::int32_t> ToTable(const std::array<std::array<std::int32_t, C>, R>& a) {
    Table2D<std::int32_t> t{static_cast<std::int32_t>(R), static_cast<std::int32_t>(C), {}};
    t.cells.reserve(R * C);
    for (const auto& row : a) t.cells.insert(t.cells.end(), row.begin(), row.end());
    return t;
}

// Position detection pattern (ISO/IEC 18004, 6.3.3, figure 10).
constexpr std::array<std::array<std::int32_t, 7>, 7> kFinder = {{
    {1, 1, 1, 1, 1, 1, 1},
    {1, 0, 0, 0, 0, 0, 1},
    {1, 0, 1, 1, 1, 0, 1},
    {1, 0, 1, 1, 1, 0, 1},
    {1, 0, 1, 1, 1, 0, 1},
    {1, 0, 0, 0, 0, 0, 1},
    {1, 1, 1, 1, 1, 1, 1},
}};
// Separators (6.3.4): one light module around each finder, on the sides facing the symbol.
constexpr std::array<std::array<std::int32_t, 8>, 1> kHorizontalSeparator = {{{0, 0, 0, 0, 0, 0, 0, 0}}};
// Seven tall, not eight: the corner cell beside each finder is already covered by the eight-wide
// horizontal separator, and a second write there would Fail.
constexpr std::array<std::array<std::int32_t, 1>, 7> kVerticalSeparator = {{{0}, {0}, {0}, {0}, {0}, {0}, {0}}};
// Alignment pattern (6.3.6, figure 11).
constexpr std::array<std::array<std::int32_t, 5>, 5> kAlignment = {{
    {1, 1, 1, 1, 1},
    {1, 0, 0, 0, 1},
    {1, 0, 1, 0, 1},
    {1, 0, 0, 0, 1},
    {1, 1, 1, 1, 1},
}};
// Row and column coordinates of the alignment pattern centres by version, filled up with -1
// (ISO/IEC 18004, annex E, table E.1).
constexpr std::array<std::array<std::int32_t, 7>, 40> kAlignmentCentres = {{
    {-1, -1, -1, -1, -1, -1, -1},    {6, 18, -1, -1, -1, -1, -1},     {6, 22, -1, -1, -1, -1, -1},
    {6, 26, -1, -1, -1, -1, -1},     {6, 30, -1, -1, -1, -1, -1},     {6, 34, -1, -1, -1, -1, -1},
    {6, 22, 38, -1, -1, -1, -1},     {6, 24, 42, -1, -1, -1, -1},     {6, 26, 46, -1, -1, -1, -1},
    {6, 28, 50, -1, -1, -1, -1},     {6, 30, 54, -1, -1, -1, -1},     {6, 32, 58, -1, -1, -1, -1},
    {6, 34, 62, -1, -1, -1, -1},     {6, 26, 46, 66, -1, -1, -1},     {6, 26, 48, 70, -1, -1, -1},
    {6, 26, 50, 74, -1, -1, -1},     {6, 30, 54, 78, -1, -1, -1},     {6, 30, 56, 82, -1, -1, -1},
    {6, 30, 58, 86, -1, -1, -1},     {6, 34, 62, 90, -1, -1, -1},     {6, 28, 50, 72, 94, -1, -1},
    {6, 26, 50, 74, 98, -1, -1},     {6, 30, 54, 78, 102, -1, -1},    {6, 28, 54, 80, 106, -1, -1},
    {6, 32, 58, 84, 110, -1, -1},    {6, 30, 58, 86, 114, -1, -1},    {6, 34, 62, 90, 118, -1, -1},
    {6, 26, 50, 74, 98, 122, -1},    {6, 30, 54, 78, 102, 126, -1},   {6, 26, 52, 78, 104, 130, -1},
    {6, 30, 56, 82, 108, 134, -1},   {6, 34, 60, 86, 112, 138, -1},   {6, 30, 58, 86, 114, 142, -1},
    {6, 34, 62, 90, 118, 146, -1},   {6, 30, 54, 78, 102, 126, 150},  {6, 24, 50, 76, 102, 128, 154},
    {6, 28, 54, 80, 106, 132, 158},  {6, 32, 58, 84, 110, 136, 162},  {6, 26, 54, 82, 110, 138, 166},
    {6, 30, 58, 86, 114, 142, 170},
}};
// Where the 15 format bits go around the top-left finder, least significant bit first
// (6.9.1, figure 25); (8, 6) and (6, 8) belong to the timing lines.
constexpr std::array<std::array<std::int32_t, 2>, 15> kTypeInfoCoordinates = {{
    {8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
    {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8},
}};

// The tables' shapes are fixed here, once; the steps below assume them.
static_assert(kFinder.size() == 7 && kFinder[0].size() == 7);
static_assert(kHorizontalSeparator.size() == 1 && kHorizontalSeparator[0].size() == 8);
static_assert(kVerticalSeparator.size() == 7 && kVerticalSeparator[0].size() == 1);
static_assert(kAlignment.size() == 5 && kAlignment[0].size() == 5);

// Used only inside assert, so it goes unused when NDEBUG removes the asserts; it checks that the
// loaded tables still have the sizes the loops hard-code.
[[maybe_unused]] bool Is(const Table2D<std::int32_t>& t, std::int32_t rows, std::int32_t cols) {
    return t.rows == rows && t.cols == cols;
}

}  // namespace

const std::string& MatrixApply::ClassName() {
    static const std::string name = "矩阵应用类";
    return name;
}

// Must run before any Place method, since their loops and PlaceFindersAndSeparators' offsets read
// these members.
void MatrixApply::LoadPatternTables() {
    finderPattern_ = ToTable(kFinder);
    horizontalSeparator_ = ToTable(kHorizontalSeparator);
    verticalSeparator_ = ToTable(kVerticalSeparator);
    alignmentPattern_ = ToTable(kAlignment);
    alignmentCentres_ = ToTable(kAlignmentCentres);
    typeInfoCoordinates_ = ToTable(kTypeInfoCoordinates);
}

// The order matters. PlaceAlignmentPatterns passes over a centre whose cell is taken, which drops
// the centres inside the finders only if the finders are already there. PlaceTimingPatterns fills
// only empty cells, so alignment patterns crossing row or column 6 keep theirs.
void MatrixApply::PlaceFunctionPatterns(std::int32_t version, ByteMatrix& matrix) const {
    PlaceFindersAndSeparators(matrix);
    PlaceDarkModule(matrix);
    PlaceAlignmentPatterns(version, matrix);
    PlaceTimingPatterns(matrix);
}

void MatrixApply::PlaceFindersAndSeparators(ByteMatrix& matrix) const {
    const std::int32_t w = matrix.GetWidth();
    const std::int32_t h = matrix.GetHeight();
    const std::int32_t finder = finderPattern_.cols;
    // For version 1, w = 21 and finder = 7, so the right and lower finders start at column or row
    // 14.
    PlaceFinderPattern(0, 0, matrix);
    PlaceFinderPattern(w - finder, 0, matrix);
    PlaceFinderPattern(0, w - finder, matrix);
    const std::int32_t hs = horizontalSeparator_.cols;
    // The separators lie along the finders' inner sides. The horizontal ones, 8 cells each, go on
    // rows 7 and w − 8; the vertical ones, 7 cells each, go on columns 7 and h − 8. With w = h =
    // 21 that is rows 7 and 13 and columns 7 and 13.
    PlaceHorizontalSeparator(0, hs - 1, matrix);
    PlaceHorizontalSeparator(w - hs, hs - 1, matrix);
    PlaceHorizontalSeparator(0, w - hs, matrix);
    const std::int32_t vs = verticalSeparator_.rows;
    PlaceVerticalSeparator(vs, 0, matrix);
    PlaceVerticalSeparator(h - vs - 1, 0, matrix);
    PlaceVerticalSeparator(vs, h - vs, matrix);
}

// The finder's top-left corner goes at column x0, row y0, and table row dy lands on matrix row y0
// + dy; the report gives 1-based coordinates.
void MatrixApply::PlaceFinderPattern(std::int32_t x0, std::int32_t y0, ByteMatrix& matrix) const {
    assert(Is(finderPattern_, 7, 7));
    // The report's wording is the module's own fixed text: it says "有空值" of a cell that is
    // already taken, and gives the column (x) as "行索引" and the row (y) as "列索引".
    for (std::int32_t dy = 0; dy < 7; ++dy)
        for (std::int32_t dx = 0; dx < 7; ++dx) {
            if (!IsEmptyCell(matrix.Get(x0 + dx, y0 + dy)))
                Fail(ClassName(), "插入位置探测图",
                     "方位检测标识异常，当前位置有空值。当前行索引：" + std::to_string(x0 + dx + 1) + "；列索引：" +
                         std::to_string(y0 + dy + 1));
            matrix.Set(x0 + dx, y0 + dy, finderPattern_.at(dy, dx));
        }
}

// The message gives the 1-based offset i and the start (x0, y0), not the cell that was taken.
void MatrixApply::PlaceHorizontalSeparator(std::int32_t x0, std::int32_t y0, ByteMatrix& matrix) const {
    assert(Is(horizontalSeparator_, 1, 8));
    for (std::int32_t dx = 0; dx < 8; ++dx) {
        if (!IsEmptyCell(matrix.Get(x0 + dx, y0)))
            Fail(ClassName(), "插入水平分割图",
                 "矩阵当前操作位数据不为空。i：" + std::to_string(dx + 1) + "；x：" + std::to_string(x0) + "；y：" +
                     std::to_string(y0));
        matrix.Set(x0 + dx, y0, horizontalSeparator_.at(0, dx));
    }
}

void MatrixApply::PlaceVerticalSeparator(std::int32_t x0, std::int32_t y0, ByteMatrix& matrix) const {
    assert(Is(verticalSeparator_, 7, 1));
    for (std::int32_t dy = 0; dy < 7; ++dy) {
        if (!IsEmptyCell(matrix.Get(x0, y0 + dy)))
            Fail(ClassName(), "插入垂直分割图",
                 "矩阵当前操作位数据不为空。i：" + std::to_string(dy + 1) + "；x：" + std::to_string(x0) + "；y：" +
                     std::to_string(y0));
        matrix.Set(x0, y0 + dy, verticalSeparator_.at(dy, 0));
    }
}

// The one dark cell sits at column 8, row h − 8, next to the bottom-left separator: row 13 for a
// 21-cell symbol.
void MatrixApply::PlaceDarkModule(ByteMatrix& matrix) {
    const std::int32_t h = matrix.GetHeight();
    if (matrix.Get(8, h - 8) == 0) Fail(ClassName(), "左下角插入黑点", "空值");
    matrix.Set(8, h - 8, 1);
}

// Version 1 has no alignment patterns. For the others, every pairing of two entries of row version
// − 1, as column x and row y, is a candidate centre, and -1 entries are skipped. A centre already
// taken lies in a finder: for version 2, centres {6, 18} give (6, 6), (18, 6) and (6, 18) inside
// finders, so only (18, 18) is placed, over columns and rows 16 to 20.
void MatrixApply::PlaceAlignmentPatterns(std::int32_t version, ByteMatrix& matrix) const {
    if (version < 2) return;
    const std::int32_t row = version - 1;
    for (std::int32_t i = 0; i < alignmentCentres_.cols; ++i) {
        const std::int32_t y = alignmentCentres_.at(row, i);
        for (std::int32_t j = 0; j < alignmentCentres_.cols; ++j) {
            const std::int32_t x = alignmentCentres_.at(row, j);
            if (x != -1 && y != -1 && IsEmptyCell(matrix.Get(x, y))) PlaceAlignmentPattern(x - 2, y - 2, matrix);
        }
    }
}

// x0, y0 is the top-left corner, two cells up and left of the centre.
void MatrixApply::PlaceAlignmentPattern(std::int32_t x0, std::int32_t y0, ByteMatrix& matrix) const {
    assert(Is(alignmentPattern_, 5, 5));
    // "值为空" (the module's own fixed text) is reported for a cell that is already taken.
    for (std::int32_t dy = 0; dy < 5; ++dy)
        for (std::int32_t dx = 0; dx < 5; ++dx) {
            if (!IsEmptyCell(matrix.Get(x0 + dx, y0 + dy))) Fail(ClassName(), "插入方位调整标识", "值为空");
            matrix.Set(x0 + dx, y0 + dy, alignmentPattern_.at(dy, dx));
        }
}

// Timing runs along row 6 and column 6 from 8 to w − 9, between the separators. The bit (i + 1) %
// 2 makes even positions dark, so cell 8 is dark. An invalid cell Fails, an empty one gets the
// bit, and any other, such as an alignment pattern's, is kept.
void MatrixApply::PlaceTimingPatterns(ByteMatrix& matrix) {
    const std::int32_t w = matrix.GetWidth();
    for (std::int32_t i = 8; i < w - 8; ++i) {
        const std::int32_t bit = (i + 1) % 2;
        if (!IsValidCell(matrix.Get(i, 6))) Fail(ClassName(), "插入定位基线", "无效值");
        if (IsEmptyCell(matrix.Get(i, 6))) matrix.Set(i, 6, bit);
        if (!IsValidCell(matrix.Get(6, i))) Fail(ClassName(), "插入定位基线", "无效值");
        if (IsEmptyCell(matrix.Get(6, i))) matrix.Set(6, i, bit);
    }
}

}  // namespace pixmond

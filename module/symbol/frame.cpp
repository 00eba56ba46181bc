#include "symbol/frame.h"

#include <memory>
#include <mutex>

#include "symbol/mask.h"
#include "symbol/matrix_apply.h"

namespace pixmond {
namespace {

struct Cell {
    std::uint8_t x, y;
};

// Every mask repeats every 12 cells along a line and every 12 lines (its terms are x and y
// modulo 2, 3 and 4), so a line of a mask is one of 12 patterns: kMaskLines[mask][i % 12] is
// line i of the mask, bit j set when the mask inverts cell j of that line; rows and columns
// get a table each, as masks 1, 2 and 4 treat x and y differently.
struct MaskLines {
    std::array<std::array<std::array<std::uint64_t, kLineWords>, 12>, 8> rows{}, cols{};
};
constexpr MaskLines kMaskLines = [] {
    MaskLines t{};
    for (std::int32_t mask = 0; mask < 8; ++mask)
        for (std::int32_t line = 0; line < 12; ++line)
            for (std::int32_t j = 0; j < 64 * kLineWords; ++j) {
                const auto m = static_cast<std::size_t>(mask), l = static_cast<std::size_t>(line);
                const auto w = static_cast<std::size_t>(j >> 6);
                const std::uint64_t bit = std::uint64_t{1} << (j & 63);
                if (MaskHelper::MaskInverts(mask, j, line)) t.rows[m][l][w] |= bit;  // row `line`, column j
                if (MaskHelper::MaskInverts(mask, line, j)) t.cols[m][l][w] |= bit;  // column `line`, row j
            }
    return t;
}();
static_assert(kMaskLines.rows[1][0][0] == ~std::uint64_t{0} && kMaskLines.rows[1][1][0] == 0);  // mask 1: even rows
static_assert(kMaskLines.cols[2][0][0] == ~std::uint64_t{0} && kMaskLines.cols[2][1][0] == 0);  // mask 2: x % 3 == 0
static_assert(kMaskLines.rows[0][0][0] == 0x5555555555555555u && kMaskLines.cols[0][1][0] == 0xAAAAAAAAAAAAAAAAu);
// Periodic in both directions: line 12 and cell 12 of each line repeat line 0 and cell 0.
static_assert([] {
    for (std::int32_t mask = 0; mask < 8; ++mask)
        for (std::int32_t a = 0; a < 24; ++a)
            for (std::int32_t b = 0; b < 24; ++b)
                if (MaskHelper::MaskInverts(mask, a, b) != MaskHelper::MaskInverts(mask, a % 12, b % 12)) return false;
    return true;
}());

// A set of cells as line-packed bits, by rows and by columns.
struct CellPlanes {
    std::vector<std::uint64_t> rows, cols;

    explicit CellPlanes(std::size_t span) : rows(span), cols(span) {}
    void Set(std::int32_t x, std::int32_t y) noexcept {
        rows[static_cast<std::size_t>(y * kLineWords + (x >> 6))] |= std::uint64_t{1} << (x & 63);
        cols[static_cast<std::size_t>(x * kLineWords + (y >> 6))] |= std::uint64_t{1} << (y & 63);
    }
};

// The function patterns and version information of a version, with the format information's
// cells claimed: laid only to claim them, as their values differ per level and mask.
ByteMatrix FunctionCells(std::int32_t version, const MatrixApply& apply) {
    const std::int32_t dim = 17 + 4 * version;
    ByteMatrix m(dim, dim);
    MatrixApply::ResetCells(m);
    apply.PlaceFunctionPatterns(version, m);
    apply.PlaceTypeInfo(EcLevel(2, 0, "M"), 0, m);
    MatrixApply::PlaceVersionInfo(version, m);
    return m;
}

// Where each format bit goes (Frame::format); the format cells come back marked 1.
ByteMatrix PlaceFormatCells(Frame& f, const MatrixApply& apply) {
    const std::int32_t dim = f.dim;
    const auto& coords = apply.TypeInfoCoordinates();
    ByteMatrix isFormat(dim, dim);
    for (std::int32_t i = 0; i < 15; ++i) {
        const Cell a{static_cast<std::uint8_t>(coords.at(i, 0)), static_cast<std::uint8_t>(coords.at(i, 1))};
        const Cell b = i < 8 ? Cell{static_cast<std::uint8_t>(dim - 1 - i), 8}
                             : Cell{8, static_cast<std::uint8_t>(dim - 7 + (i - 8))};
        for (std::size_t k = 0; k < 2; ++k) {
            const Cell c = k == 0 ? a : b;
            f.format[static_cast<std::size_t>(2 * i) + k] = {
                static_cast<std::size_t>(c.y * kLineWords + (c.x >> 6)), static_cast<std::size_t>(c.x * kLineWords + (c.y >> 6)),
                std::uint64_t{1} << (c.x & 63), std::uint64_t{1} << (c.y & 63), static_cast<std::size_t>(2 * c.y),
                static_cast<std::size_t>(2 * c.x + 1)};
        }
        isFormat.Set(a.x, a.y, 1);
        isFormat.Set(b.x, b.y, 1);
    }
    return isFormat;
}

// The dark function cells, which every mask keeps: the format cells are left to the placed bits.
CellPlanes FixedCells(const Frame& f, const ByteMatrix& m, const ByteMatrix& isFormat) {
    CellPlanes fixed(f.LineSpan());
    for (std::int32_t y = 0; y < f.dim; ++y)
        for (std::int32_t x = 0; x < f.dim; ++x)
            if (m.Get(x, y) == 1 && isFormat.Get(x, y) == 0) fixed.Set(x, y);
    return fixed;
}

// The zig-zag walk of the data region, as MatrixApply::PlaceDataBits makes it: the data cells
// in placement order (Frame::slots), and as planes. The slots are reserved once: grown by
// doubling, they would leave a trail of freed blocks that makes a program making one code touch
// several more pages.
CellPlanes WalkDataCells(Frame& f, const ByteMatrix& m) {
    const std::int32_t dim = f.dim;
    CellPlanes data(f.LineSpan());
    f.slots.reserve(static_cast<std::size_t>(dim) * static_cast<std::size_t>(dim));
    std::int32_t direction = -1;
    std::int32_t y = dim - 1;
    for (std::int32_t x = dim - 1; x > 0; x -= 2) {
        if (x == 6) x = 5;
        for (; y >= 0 && y < dim; y += direction)
            for (std::int32_t cx : {x, x - 1})
                if (m.Get(cx, y) == ByteMatrix::kEmpty) {
                    f.slots.push_back(static_cast<std::uint32_t>(((y * kLineWords + (cx >> 6)) << 6) | (cx & 63)));
                    data.Set(cx, y);
                }
        direction = -direction;
        y += direction;
    }
    return data;
}

// Per mask, the fixed cells and the data cells the mask inverts, laid out as Frame::masks says.
void MaskLines(Frame& f, const CellPlanes& fixed, const CellPlanes& data) {
    const std::size_t span = f.LineSpan();
    const auto lines = static_cast<std::size_t>(f.dim);
    f.masks.resize(f.Paired() ? 16 * lines : 16 * span);
    for (std::size_t mask = 0; mask < 8; ++mask) {
        const auto maskedRow = [&](std::size_t line, std::size_t w) {
            const std::size_t at = line * kLineWords + w;
            return fixed.rows[at] | (data.rows[at] & kMaskLines.rows[mask][line % 12][w]);
        };
        const auto maskedCol = [&](std::size_t line, std::size_t w) {
            const std::size_t at = line * kLineWords + w;
            return fixed.cols[at] | (data.cols[at] & kMaskLines.cols[mask][line % 12][w]);
        };
        if (f.Paired()) {
            std::uint64_t* pairs = f.masks.data() + mask * 2 * lines;
            for (std::size_t line = 0; line < lines; ++line) {
                pairs[2 * line] = maskedRow(line, 0);
                pairs[2 * line + 1] = maskedCol(line, 0);
            }
            continue;
        }
        std::uint64_t* rows = f.masks.data() + 2 * mask * span;
        std::uint64_t* cols = rows + span;
        for (std::size_t line = 0; line < lines; ++line)
            for (std::size_t w = 0; w < static_cast<std::size_t>(kLineWords); ++w) {
                rows[line * kLineWords + w] = maskedRow(line, w);
                cols[line * kLineWords + w] = maskedCol(line, w);
            }
    }
}

// How each whole code word of the slots lies (Frame::Lie): eight slots a code word.
std::vector<Frame::Lie> Lies(const std::vector<std::uint32_t>& slots) {
    const std::size_t whole = slots.size() / 8;
    std::vector<Frame::Lie> lies(whole);
    for (std::size_t c = 0; c < whole; ++c) {
        const std::uint32_t* s = slots.data() + 8 * c;
        // Cell b is x and cell b + 1 is x − 1 of the same row, both in one word.
        auto pair = [&](std::size_t b) { return s[b] == s[b + 1] + 1 && (s[b + 1] & 63) != 63; };
        for (const bool odd : {false, true}) {
            const std::size_t first = odd ? 1 : 0;  // the first pair
            const auto step = static_cast<std::int32_t>(s[first + 3]) - static_cast<std::int32_t>(s[first + 1]);
            if (step != 64 * kLineWords && step != -64 * kLineWords) continue;
            bool fits = true;
            for (std::size_t i = 0; i < (odd ? 3u : 4u); ++i)
                fits = fits && pair(first + 2 * i) &&
                       static_cast<std::int32_t>(s[first + 2 * i + 1]) ==
                           static_cast<std::int32_t>(s[first + 1]) + static_cast<std::int32_t>(i) * step;
            if (odd)
                fits = fits && static_cast<std::int32_t>(s[0]) == static_cast<std::int32_t>(s[2]) - step &&
                       static_cast<std::int32_t>(s[7]) == static_cast<std::int32_t>(s[5]) + step;
            if (fits) lies[c] = {static_cast<std::int8_t>(step / 64), odd};
        }
    }
    return lies;
}

std::unique_ptr<Frame> MakeFrame(std::int32_t version) {
    auto f = std::make_unique<Frame>();
    f->dim = 17 + 4 * version;
    f->words = (f->dim + 63) / 64;
    const MatrixApply apply;
    const ByteMatrix m = FunctionCells(version, apply);
    const ByteMatrix isFormat = PlaceFormatCells(*f, apply);
    const CellPlanes fixed = FixedCells(*f, m, isFormat);
    const CellPlanes data = WalkDataCells(*f, m);
    MaskLines(*f, fixed, data);
    f->lies = Lies(f->slots);
    return f;
}

}  // namespace

const Frame& FrameFor(std::int32_t version) {
    static std::array<std::once_flag, 40> once;
    static std::array<std::unique_ptr<Frame>, 40> frames;
    const auto i = static_cast<std::size_t>(version - 1);
    std::call_once(once[i], [&] { frames[i] = MakeFrame(version); });
    return *frames[i];
}

}  // namespace pixmond

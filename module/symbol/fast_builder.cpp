#include "symbol/fast_builder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

#include "symbol/mask.h"
#include "symbol/matrix_apply.h"
#include "symbol/packed_penalty.h"

// Counting bits is most of the penalty work: on x86-64 the mask search is built with and
// without the bit-count instruction, and, for symbols of up to 64 cells a side, once more for
// 256-bit vectors (AVX2) that rate two masks at once and count bits a byte at a time; the first
// search picks one by CPUID. (Compiler-made clones would pick at load time, but through the C
// runtime's full processor survey, which costs a program that makes one code more than the
// instructions save.) The vector search is left out of clang's builds (the fuzzers'), which have
// no GCC target pragma. Windows' compiler (MinGW) does not keep the stack aligned for 256-bit
// values: its builds assemble this file with every aligned vector move made an unaligned one
// (module/CMakeLists.txt), which needs no alignment.
#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#define PIXMOND_BIT_COUNT_VARIANT 1
#if !defined(__clang__)
#include <immintrin.h>
#define PIXMOND_VECTOR_VARIANT 1
#endif
#endif

namespace pixmond {
namespace {

// Lines of one orientation, each kLineWords words, flat: line i starts at word i × kLineWords.
// 192 lines, so that whole 64 × 64 blocks can be turned over.
constexpr std::int32_t kPlaneLines = 64 * kLineWords;
using Plane = std::array<std::uint64_t, static_cast<std::size_t>(kPlaneLines * kLineWords)>;

// Line `line` of lines laid out as in a Plane (only the lines read need exist).
template <std::size_t W>
Bits<W> Load(const std::uint64_t* p, std::int32_t line) noexcept {
    Bits<W> b;
    const auto at = static_cast<std::size_t>(line * kLineWords);
    for (std::size_t i = 0; i < W; ++i) b.w[i] = p[at + i];
    return b;
}

struct Cell {
    std::uint8_t x, y;
};

// Everything about a version that does not depend on the code words, level or mask.
struct Frame {
    std::int32_t dim = 0;
    std::int32_t words = 0;             // words a line needs
    // Per mask: the dark cells of the function patterns and version information, and the data
    // cells the mask inverts. Format and data cells come from the placed bits, which are 0 on
    // every other cell, so a line of the symbol is placed XOR this.
    // Only the symbol's own lines are kept (a small symbol's frame stays small, which matters
    // to a program that makes one code). A symbol of one word a line (Paired) keeps row i and
    // column i side by side, as the search reads them: row i of mask m at MaskPairs(m)[2i], its
    // column i at [2i + 1]. A wider one keeps dim row lines, then dim column lines: line i of
    // mask m at MaskRows(m) + i × kLineWords.
    std::vector<std::uint64_t> masks;
    bool Paired() const noexcept { return words == 1; }
    const std::uint64_t* MaskPairs(std::size_t mask) const noexcept { return masks.data() + mask * 2 * static_cast<std::size_t>(dim); }
    const std::uint64_t* MaskRows(std::size_t mask) const noexcept { return masks.data() + (2 * mask) * LineSpan(); }
    const std::uint64_t* MaskCols(std::size_t mask) const noexcept { return masks.data() + (2 * mask + 1) * LineSpan(); }
    std::size_t LineSpan() const noexcept { return static_cast<std::size_t>(dim) * kLineWords; }
    std::vector<std::uint32_t> slots;   // data cells in placement order: row word << 6 | bit
    // How each whole code word lies. Most lie in a column pair (x, x − 1) on rows that go up or
    // down one at a time, cells in one word, so that a row takes two bits at once: either as
    // four pairs, or, when the column pair has an odd number of cells before it, as one cell at
    // x − 1, three pairs and one cell at x. Step: words from one row to the next; 0 for any
    // other code word, which goes bit by bit.
    struct Lie {
        std::int8_t step = 0;
        bool oddStart = false;
    };
    std::vector<Lie> lies;
    // Where format bit i (from the low end) goes: cells 2i and 2i + 1, as words and bits of
    // the row and column planes, and, for a Paired symbol, as words of the side-by-side lines.
    struct FormatCell {
        std::size_t rowWord, colWord;
        std::uint64_t rowBit, colBit;
        std::size_t rowPair, colPair;
    };
    std::array<FormatCell, 30> format{};
};

// Format information for level bits and mask (ISO/IEC 18004, 7.9.1): 5 data bits, 10 BCH bits,
// XOR 101010000010010.
constexpr std::array<std::array<std::int32_t, 8>, 4> kFormatBits = [] {
    std::array<std::array<std::int32_t, 8>, 4> t{};
    for (std::int32_t bits = 0; bits < 4; ++bits)
        for (std::int32_t mask = 0; mask < 8; ++mask) {
            const std::int32_t v = (bits << 3) | mask;
            t[static_cast<std::size_t>(bits)][static_cast<std::size_t>(mask)] =
                ((v << 10) | MatrixApply::BchRemainder(v, MatrixApply::kTypeInfoGenerator)) ^ MatrixApply::kTypeInfoMask;
        }
    return t;
}();
static_assert(kFormatBits[0][0] == 0x5412);   // M, mask 0
static_assert(kFormatBits[1][0] == 0b111011111000100);  // L, mask 0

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

// The code-word bits in their cells, unmasked: rows, and the same turned into columns.
struct Placed {
    Plane rows{}, cols{};
    std::int32_t format = 0;  // the format bits laid in their cells (none, 0, after placement)
    // A Paired symbol's lines as its masks lie (row i at 2i, column i at 2i + 1), twice, so that
    // two masks can be rated at once, each over its own format information (pairFormat).
    std::array<std::array<std::uint64_t, 2 * 64>, 2> pairs{};
    std::array<std::int32_t, 2> pairFormat{};
};

void SetCell(std::uint64_t* rows, std::uint64_t* cols, std::int32_t x, std::int32_t y) noexcept {
    rows[static_cast<std::size_t>(y * kLineWords + (x >> 6))] |= std::uint64_t{1} << (x & 63);
    cols[static_cast<std::size_t>(x * kLineWords + (y >> 6))] |= std::uint64_t{1} << (y & 63);
}

std::unique_ptr<Frame> MakeFrame(std::int32_t version) {
    auto f = std::make_unique<Frame>();
    const std::int32_t dim = 17 + 4 * version;
    f->dim = dim;
    f->words = (dim + 63) / 64;
    const MatrixApply apply;
    ByteMatrix m(dim, dim);
    MatrixApply::ResetCells(m);
    apply.PlaceFunctionPatterns(version, m);
    // Lay format information only to claim its cells; their values differ per level and mask.
    apply.PlaceTypeInfo(EcLevel(2, 0, "M"), 0, m);
    MatrixApply::PlaceVersionInfo(version, m);

    const auto& coords = apply.TypeInfoCoordinates();
    ByteMatrix isFormat(dim, dim);
    for (std::int32_t i = 0; i < 15; ++i) {
        const Cell a{static_cast<std::uint8_t>(coords.at(i, 0)), static_cast<std::uint8_t>(coords.at(i, 1))};
        const Cell b = i < 8 ? Cell{static_cast<std::uint8_t>(dim - 1 - i), 8}
                             : Cell{8, static_cast<std::uint8_t>(dim - 7 + (i - 8))};
        for (std::size_t k = 0; k < 2; ++k) {
            const Cell c = k == 0 ? a : b;
            f->format[static_cast<std::size_t>(2 * i) + k] = {
                static_cast<std::size_t>(c.y * kLineWords + (c.x >> 6)), static_cast<std::size_t>(c.x * kLineWords + (c.y >> 6)),
                std::uint64_t{1} << (c.x & 63), std::uint64_t{1} << (c.y & 63), static_cast<std::size_t>(2 * c.y),
                static_cast<std::size_t>(2 * c.x + 1)};
        }
        isFormat.Set(a.x, a.y, 1);
        isFormat.Set(b.x, b.y, 1);
    }
    // The dark function cells (every mask keeps them) and the data cells (each mask inverts
    // its own share of them).
    const std::size_t span = f->LineSpan();
    std::vector<std::uint64_t> fixedRows(span), fixedCols(span), dataRows(span), dataCols(span);
    for (std::int32_t y = 0; y < dim; ++y)
        for (std::int32_t x = 0; x < dim; ++x)
            if (m.Get(x, y) == 1 && isFormat.Get(x, y) == 0) SetCell(fixedRows.data(), fixedCols.data(), x, y);

    // The zig-zag walk of the data region, as MatrixApply::PlaceDataBits makes it. Reserved
    // once: grown by doubling, the slots would leave a trail of freed blocks that makes a
    // program making one code touch several more pages.
    f->slots.reserve(static_cast<std::size_t>(dim) * static_cast<std::size_t>(dim));
    std::int32_t direction = -1;
    std::int32_t y = dim - 1;
    for (std::int32_t x = dim - 1; x > 0; x -= 2) {
        if (x == 6) x = 5;
        for (; y >= 0 && y < dim; y += direction)
            for (std::int32_t cx : {x, x - 1})
                if (m.Get(cx, y) == ByteMatrix::kEmpty) {
                    f->slots.push_back(static_cast<std::uint32_t>(((y * kLineWords + (cx >> 6)) << 6) | (cx & 63)));
                    SetCell(dataRows.data(), dataCols.data(), cx, y);
                }
        direction = -direction;
        y += direction;
    }
    const auto lines = static_cast<std::size_t>(dim);
    f->masks.resize(f->Paired() ? 16 * lines : 16 * span);
    for (std::size_t mask = 0; mask < 8; ++mask) {
        const auto maskedRow = [&](std::size_t line, std::size_t w) {
            const std::size_t at = line * kLineWords + w;
            return fixedRows[at] | (dataRows[at] & kMaskLines.rows[mask][line % 12][w]);
        };
        const auto maskedCol = [&](std::size_t line, std::size_t w) {
            const std::size_t at = line * kLineWords + w;
            return fixedCols[at] | (dataCols[at] & kMaskLines.cols[mask][line % 12][w]);
        };
        if (f->Paired()) {
            std::uint64_t* pairs = f->masks.data() + mask * 2 * lines;
            for (std::size_t line = 0; line < lines; ++line) {
                pairs[2 * line] = maskedRow(line, 0);
                pairs[2 * line + 1] = maskedCol(line, 0);
            }
            continue;
        }
        std::uint64_t* rows = f->masks.data() + 2 * mask * span;
        std::uint64_t* cols = rows + span;
        for (std::size_t line = 0; line < lines; ++line)
            for (std::size_t w = 0; w < static_cast<std::size_t>(kLineWords); ++w) {
                rows[line * kLineWords + w] = maskedRow(line, w);
                cols[line * kLineWords + w] = maskedCol(line, w);
            }
    }
    const std::size_t whole = f->slots.size() / 8;
    f->lies.resize(whole);
    for (std::size_t c = 0; c < whole; ++c) {
        const std::uint32_t* s = f->slots.data() + 8 * c;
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
            if (fits) f->lies[c] = {static_cast<std::int8_t>(step / 64), odd};
        }
    }
    return f;
}

const Frame& FrameFor(std::int32_t version) {
    static std::array<std::once_flag, 40> once;
    static std::array<std::unique_ptr<Frame>, 40> frames;
    const auto i = static_cast<std::size_t>(version - 1);
    std::call_once(once[i], [&] { frames[i] = MakeFrame(version); });
    return *frames[i];
}

// One step of Transpose64: in each pair of J × J blocks across the diagonal, the blocks swap.
// m: the low J bits of every 2J.
template <std::size_t J, std::uint64_t M>
[[gnu::always_inline]] inline void TransposeStep(std::array<std::uint64_t, 64>& a) noexcept {
    for (std::size_t base = 0; base < 64; base += 2 * J)
        for (std::size_t k = base; k < base + J; ++k) {
            const std::uint64_t t = ((a[k] >> J) ^ a[k + J]) & M;
            a[k] ^= t << J;
            a[k + J] ^= t;
        }
}

// Turns a 64 × 64 bit block over its diagonal: bit c of a[r] becomes bit r of a[c]. Halves,
// then quarters, and so on, swap across the diagonal; each step's sizes are constants, so that
// its loop unrolls.
void Transpose64(std::array<std::uint64_t, 64>& a) noexcept {
    TransposeStep<32, 0x00000000FFFFFFFFu>(a);
    TransposeStep<16, 0x0000FFFF0000FFFFu>(a);
    TransposeStep<8, 0x00FF00FF00FF00FFu>(a);
    TransposeStep<4, 0x0F0F0F0F0F0F0F0Fu>(a);
    TransposeStep<2, 0x3333333333333333u>(a);
    TransposeStep<1, 0x5555555555555555u>(a);
}


void PlaceCodewords(const Frame& f, const std::vector<std::uint8_t>& codewords, Placed& out) noexcept {
    const auto words = static_cast<std::size_t>(f.words);
    // Lines past the symbol stay 0: the turned-over blocks read them. One fill of whole lines,
    // words past `words` included, rather than one per line.
    std::fill_n(out.rows.begin(), static_cast<std::ptrdiff_t>(64 * words * kLineWords), 0);
    std::uint64_t* rows = out.rows.data();
    // Every bit is written, 0 or 1, so that no branch depends on the data bits.
    const std::size_t whole = std::min(codewords.size(), f.lies.size());
    const std::uint32_t* slot = f.slots.data();
    for (std::size_t c = 0; c < whole; ++c) {
        const std::uint64_t byte = codewords[c];
        const Frame::Lie lie = f.lies[c];
        const std::uint32_t* s = slot + 8 * c;
        if (lie.step != 0 && !lie.oddStart) {
            std::uint64_t* word = rows + (s[1] >> 6);
            const std::uint32_t shift = s[1] & 63;
            for (std::int32_t i = 0; i < 4; ++i) word[i * lie.step] |= ((byte >> (6 - 2 * i)) & 3u) << shift;
        } else if (lie.step != 0) {
            std::uint64_t* word = rows + (s[0] >> 6);
            const std::uint32_t shift = s[0] & 63;
            word[0] |= (byte >> 7) << shift;
            for (std::int32_t i = 1; i < 4; ++i) word[i * lie.step] |= ((byte >> (7 - 2 * i)) & 3u) << shift;
            word[4 * lie.step] |= (byte & 1u) << (shift + 1);
        } else {
            for (std::size_t j = 0; j < 8; ++j) rows[s[j] >> 6] |= ((byte >> (7 - j)) & 1u) << (s[j] & 63);
        }
    }
    // Code-word bits past the whole bytes of the data region: only for a short last byte.
    const std::size_t bits = std::min(codewords.size() * 8, f.slots.size());
    for (std::size_t k = whole * 8; k < bits; ++k) {
        const std::uint64_t bit = (codewords[k >> 3] >> (7 - (k & 7))) & 1u;
        rows[slot[k] >> 6] |= bit << (slot[k] & 63);
    }
    std::array<std::uint64_t, 64> block;
    for (std::size_t j = 0; j < words; ++j)
        for (std::size_t k = 0; k < words; ++k) {
            for (std::size_t r = 0; r < 64; ++r) block[r] = out.rows[(64 * j + r) * kLineWords + k];
            Transpose64(block);
            for (std::size_t c = 0; c < 64; ++c) out.cols[(64 * k + c) * kLineWords + j] = block[c];
        }
    out.format = 0;
    if (f.Paired()) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(f.dim); ++i) {
            out.pairs[0][2 * i] = out.rows[i * kLineWords];
            out.pairs[0][2 * i + 1] = out.cols[i * kLineWords];
        }
        out.pairs[1] = out.pairs[0];
        out.pairFormat = {0, 0};
    }
}

// Lays the format information of a level and mask into the placed bits: its cells are neither
// function patterns nor data, so no fixed cell or mask bit covers them. Only the cells whose
// bit differs from the format laid before are touched: about half of them from one mask to
// the next.
// `laid`: the format bits laid so far, updated; flip(cell) turns one format cell over.
template <class Flip>
[[gnu::always_inline]] inline void ChangeFormat(std::int32_t levelBits, std::int32_t mask, std::int32_t& laid,
                                                Flip flip) noexcept {
    const std::int32_t format = kFormatBits[static_cast<std::size_t>(levelBits)][static_cast<std::size_t>(mask)];
    for (auto changed = static_cast<std::uint32_t>(format ^ laid); changed != 0; changed &= changed - 1) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(changed));
        flip(2 * bit);
        flip(2 * bit + 1);
    }
    laid = format;
}

// Into one of a Paired symbol's side-by-side copies (which: 0 or 1).
void PlacePairFormat(const Frame& f, std::int32_t levelBits, std::int32_t mask, Placed& p, std::size_t which) noexcept {
    std::uint64_t* lines = p.pairs[which].data();
    ChangeFormat(levelBits, mask, p.pairFormat[which], [&](std::size_t cell) {
        const Frame::FormatCell& c = f.format[cell];
        lines[c.rowPair] ^= c.rowBit;
        lines[c.colPair] ^= c.colBit;
    });
}

// Into the lines a mask is rated and written from: a Paired symbol's first side-by-side copy,
// else the row and column planes.
void PlaceFormat(const Frame& f, std::int32_t levelBits, std::int32_t mask, Placed& p) noexcept {
    if (f.Paired()) return PlacePairFormat(f, levelBits, mask, p, 0);
    ChangeFormat(levelBits, mask, p.format, [&](std::size_t cell) {
        const Frame::FormatCell& c = f.format[cell];
        p.rows[c.rowWord] ^= c.rowBit;
        p.cols[c.colWord] ^= c.colBit;
    });
}

template <std::size_t W>
[[gnu::always_inline]] inline Bits<W> Compose(const Plane& placed, const std::uint64_t* mask, std::int32_t line) noexcept {
    return Load<W>(placed.data(), line) ^ Load<W>(mask, line);
}

// The penalty of one mask, rows and columns composed line by line and rated as they come; or,
// once the sum so far reaches `bound`, that sum (the mask can no longer win). The dark-ratio
// rule is left out: it scores only a symbol of one colour, and every symbol has the dark and
// light cells of its finder patterns, which no mask touches.
template <std::size_t W>
[[gnu::always_inline]] inline std::int32_t MaskPenalty(const Frame& f, const Placed& p, std::int32_t mask,
                                                       std::int32_t bound) noexcept {
    const std::int32_t dim = f.dim;
    const auto m = static_cast<std::size_t>(mask);
    const Bits<W> valid = Bits<W>::Ones(dim);
    const Bits<W> pairs = Bits<W>::Ones(dim - 1);
    std::int32_t runs = 0, blocks = 0, finders = 0;
    Bits<W> above = Compose<W>(p.rows, f.MaskRows(m), 0);
    Bits<W> aboveEqual = EqualToNext(above, pairs);
    runs += RunScore(aboveEqual);
    finders += FinderCount(above, valid);
    for (std::int32_t i = 1; i < dim; ++i) {
        if (i % 16 == 0 && runs + 3 * blocks + 40 * finders >= bound) return runs + 3 * blocks + 40 * finders;
        const Bits<W> d = Compose<W>(p.rows, f.MaskRows(m), i);
        const Bits<W> equal = EqualToNext(d, pairs);
        runs += RunScore(equal);
        finders += FinderCount(d, valid);
        blocks += BlockCount(above, aboveEqual, d);
        above = d;
        aboveEqual = equal;
    }
    for (std::int32_t i = 0; i < dim; ++i) {
        if (i % 16 == 0 && runs + 3 * blocks + 40 * finders >= bound) break;
        const Bits<W> d = Compose<W>(p.cols, f.MaskCols(m), i);
        runs += RunScore(EqualToNext(d, pairs));
        finders += FinderCount(d, valid);
    }
    return runs + 3 * blocks + 40 * finders;
}

// The same for a symbol of up to 64 cells a side, row i and column i rated together as a
// LinePair: half the passes of the loop above. The pairs count every 2 × 2 square twice.
[[gnu::always_inline]] inline std::int32_t MaskPenaltyPaired(const Frame& f, const Placed& p, std::int32_t mask,
                                                             std::int32_t bound) noexcept {
    const std::int32_t dim = f.dim;
    const std::uint64_t* placed = p.pairs[0].data();
    const std::uint64_t* masked = f.MaskPairs(static_cast<std::size_t>(mask));
    const auto line = [&](std::int32_t i) {
        const auto at = static_cast<std::size_t>(2 * i);
        LinePair::Lanes a, b;
        std::memcpy(&a, placed + at, sizeof a);
        std::memcpy(&b, masked + at, sizeof b);
        return LinePair{a ^ b};
    };
    const std::uint64_t ones = Bits<1>::Ones(dim).w[0], onesPairs = Bits<1>::Ones(dim - 1).w[0];
    const LinePair valid{{ones, ones}}, pairs{{onesPairs, onesPairs}};
    std::int32_t runs = 0, blocks2 = 0, finders = 0;
    LinePair above = line(0);
    LinePair aboveEqual = EqualToNext(above, pairs);
    runs += RunScore(aboveEqual);
    finders += FinderCount(above, valid);
    for (std::int32_t i = 1; i < dim; ++i) {
        if (i % 16 == 0 && runs + 3 * (blocks2 / 2) + 40 * finders >= bound) return runs + 3 * (blocks2 / 2) + 40 * finders;
        const LinePair d = line(i);
        const LinePair equal = EqualToNext(d, pairs);
        runs += RunScore(equal);
        finders += FinderCount(d, valid);
        blocks2 += BlockCount(above, aboveEqual, d);
        above = d;
        aboveEqual = equal;
    }
    return runs + 3 * (blocks2 / 2) + 40 * finders;
}

// Each mask's penalty. With `onlyBest`, a mask that cannot beat an earlier one stops early with
// a value no lower than that one's: the first lowest value and its mask stay exact.
[[gnu::always_inline]] inline void AllPenaltiesBody(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest,
                                                    std::array<std::int32_t, 8>& out) noexcept {
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t mask = 0; mask < 8; ++mask) {
        PlaceFormat(f, levelBits, mask, p);
        const std::int32_t bound = onlyBest ? best : std::numeric_limits<std::int32_t>::max();
        auto& o = out[static_cast<std::size_t>(mask)];
        switch (f.words) {
            case 1: o = MaskPenaltyPaired(f, p, mask, bound); break;
            case 2: o = MaskPenalty<2>(f, p, mask, bound); break;
            default: o = MaskPenalty<3>(f, p, mask, bound); break;
        }
        best = std::min(best, o);
    }
}

void AllPenaltiesPlain(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest,
                       std::array<std::int32_t, 8>& out) noexcept {
    AllPenaltiesBody(f, p, levelBits, onlyBest, out);
}

#ifdef PIXMOND_BIT_COUNT_VARIANT
__attribute__((target("popcnt"))) void AllPenaltiesPopcnt(const Frame& f, Placed& p, std::int32_t levelBits,
                                                          bool onlyBest, std::array<std::int32_t, 8>& out) noexcept {
    AllPenaltiesBody(f, p, levelBits, onlyBest, out);
}

bool HasPopcnt() noexcept {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_POPCNT) != 0;
}
#endif

#ifdef PIXMOND_VECTOR_VARIANT
// AVX2 and the bit count, with the system saving the 256-bit registers (XGETBV).
bool HasAvx2() noexcept {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    if ((ecx & bit_POPCNT) == 0 || (ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return false;
    unsigned xcr0 = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    if ((xcr0 & 6) != 6) return false;  // SSE and AVX state
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_AVX2) != 0;
}

#pragma GCC push_options
#pragma GCC target("avx2,popcnt")

// Bits of each byte, counted in the byte: a nibble's count from a table, twice.
inline __m256i ByteCounts(__m256i v) noexcept {
    const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,  //
                                           0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    return _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(v, nibble)),
                           _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
}

inline std::int64_t LaneCount(__m256i v, int first) noexcept {
    return std::popcount(static_cast<std::uint64_t>(first == 0 ? _mm256_extract_epi64(v, 0) : _mm256_extract_epi64(v, 2))) +
           std::popcount(static_cast<std::uint64_t>(first == 0 ? _mm256_extract_epi64(v, 1) : _mm256_extract_epi64(v, 3)));
}

// Masks `first` and first + 1 of a Paired symbol, rated together: one 256-bit line holds row i
// and column i of each (p.pairs[0] carries the first mask's format information, p.pairs[1] the
// second's). The rules are those of packed_penalty.h on four lanes. Runs and 2 × 2 blocks are
// counted a byte at a time and summed into the lanes once a line, as twice the penalty (2 × runs
// + 3 × blocks counted in rows and in columns, each block twice); finder-like sequences are rare
// and counted when a line has one. Both masks stop early once neither can reach `bound`, each
// with a value no lower than it.
inline void MaskPairPenalties(const Frame& f, const Placed& p, std::int32_t first, std::int32_t bound,
                              std::int32_t& outFirst, std::int32_t& outSecond) noexcept {
    const std::int32_t dim = f.dim;
    const auto* placedA = reinterpret_cast<const __m128i*>(p.pairs[0].data());
    const auto* placedB = reinterpret_cast<const __m128i*>(p.pairs[1].data());
    const auto* maskA = reinterpret_cast<const __m128i*>(f.MaskPairs(static_cast<std::size_t>(first)));
    const auto* maskB = reinterpret_cast<const __m128i*>(f.MaskPairs(static_cast<std::size_t>(first + 1)));
    const auto line = [&](std::int32_t i) {
        const __m128i a = _mm_xor_si128(_mm_loadu_si128(placedA + i), _mm_loadu_si128(maskA + i));
        const __m128i b = _mm_xor_si128(_mm_loadu_si128(placedB + i), _mm_loadu_si128(maskB + i));
        return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
    };
    const __m256i valid = _mm256_set1_epi64x(static_cast<long long>(Bits<1>::Ones(dim).w[0]));
    const __m256i pairs = _mm256_set1_epi64x(static_cast<long long>(Bits<1>::Ones(dim - 1).w[0]));
    const __m256i zero = _mm256_setzero_si256();
    const auto equalToNext = [&](__m256i d) { return _mm256_andnot_si256(_mm256_xor_si256(d, _mm256_srli_epi64(d, 1)), pairs); };
    // 2 × (runs' score) of a line's equal-neighbour bits, a byte at a time.
    const auto runBytes = [&](__m256i equal) {
        __m256i a = _mm256_and_si256(equal, _mm256_srli_epi64(equal, 1));
        a = _mm256_and_si256(a, _mm256_srli_epi64(a, 2));
        const __m256i starts = _mm256_andnot_si256(_mm256_slli_epi64(a, 1), a);
        const __m256i once = _mm256_add_epi8(ByteCounts(a), _mm256_add_epi8(ByteCounts(starts), ByteCounts(starts)));
        return _mm256_add_epi8(once, once);
    };
    std::int64_t findersA = 0, findersB = 0;
    const auto finders = [&](__m256i dark) {
        const __m256i light = _mm256_andnot_si256(dark, valid);
        const __m256i d2 = _mm256_and_si256(dark, _mm256_srli_epi64(dark, 1));
        __m256i pattern = _mm256_and_si256(dark, _mm256_srli_epi64(light, 1));
        pattern = _mm256_and_si256(pattern, _mm256_srli_epi64(_mm256_and_si256(d2, _mm256_srli_epi64(dark, 2)), 2));
        pattern = _mm256_and_si256(pattern, _mm256_and_si256(_mm256_srli_epi64(light, 5), _mm256_srli_epi64(dark, 6)));
        if (_mm256_testz_si256(pattern, pattern)) return;
        const __m256i l2 = _mm256_and_si256(light, _mm256_srli_epi64(light, 1));
        const __m256i l4 = _mm256_and_si256(l2, _mm256_srli_epi64(l2, 2));
        const __m256i found = _mm256_and_si256(pattern, _mm256_or_si256(_mm256_srli_epi64(l4, 7), _mm256_slli_epi64(l4, 4)));
        findersA += LaneCount(found, 0);
        findersB += LaneCount(found, 2);
    };
    // Twice each mask's penalty so far.
    __m256i twice = zero;
    const auto twiceOf = [&](int firstLane, std::int64_t finderCount) {
        return (firstLane == 0 ? _mm256_extract_epi64(twice, 0) + _mm256_extract_epi64(twice, 1)
                               : _mm256_extract_epi64(twice, 2) + _mm256_extract_epi64(twice, 3)) +
               80 * finderCount;
    };
    __m256i above = line(0);
    __m256i aboveEqual = equalToNext(above);
    twice = _mm256_add_epi64(twice, _mm256_sad_epu8(runBytes(aboveEqual), zero));
    finders(above);
    for (std::int32_t i = 1; i < dim; ++i) {
        if (i % 16 == 0) {
            const std::int64_t a = twiceOf(0, findersA), b = twiceOf(2, findersB);
            if (a >= 2 * std::int64_t{bound} && b >= 2 * std::int64_t{bound}) {
                outFirst = static_cast<std::int32_t>((a + 1) / 2);
                outSecond = static_cast<std::int32_t>((b + 1) / 2);
                return;
            }
        }
        const __m256i d = line(i);
        const __m256i equal = equalToNext(d);
        const __m256i sameDown = _mm256_xor_si256(above, d);  // 0 where one colour
        const __m256i blocks = _mm256_andnot_si256(_mm256_or_si256(sameDown, _mm256_srli_epi64(sameDown, 1)), aboveEqual);
        const __m256i blockCounts = ByteCounts(blocks);
        const __m256i bytes = _mm256_add_epi8(runBytes(equal),
                                              _mm256_add_epi8(blockCounts, _mm256_add_epi8(blockCounts, blockCounts)));
        twice = _mm256_add_epi64(twice, _mm256_sad_epu8(bytes, zero));
        finders(d);
        above = d;
        aboveEqual = equal;
    }
    // Every block has now been counted twice: the halves are exact.
    outFirst = static_cast<std::int32_t>(twiceOf(0, findersA) / 2);
    outSecond = static_cast<std::int32_t>(twiceOf(2, findersB) / 2);
}

void AllPenaltiesVector(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest,
                        std::array<std::int32_t, 8>& out) noexcept {
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t mask = 0; mask < 8; mask += 2) {
        PlacePairFormat(f, levelBits, mask, p, 0);
        PlacePairFormat(f, levelBits, mask + 1, p, 1);
        const std::int32_t bound = onlyBest ? best : std::numeric_limits<std::int32_t>::max();
        auto& a = out[static_cast<std::size_t>(mask)];
        auto& b = out[static_cast<std::size_t>(mask + 1)];
        MaskPairPenalties(f, p, mask, bound, a, b);
        best = std::min({best, a, b});
    }
}

#pragma GCC pop_options
#endif

MaskSearch FastestMaskSearch() noexcept {
#ifdef PIXMOND_VECTOR_VARIANT
    if (HasAvx2()) return MaskSearch::Vector;
#endif
#ifdef PIXMOND_BIT_COUNT_VARIANT
    if (HasPopcnt()) return MaskSearch::BitCount;
#endif
    return MaskSearch::Plain;
}

void AllPenalties(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest, MaskSearch search,
                  std::array<std::int32_t, 8>& out) noexcept {
    switch (search) {
#ifdef PIXMOND_VECTOR_VARIANT
        case MaskSearch::Vector:
            if (f.Paired()) return AllPenaltiesVector(f, p, levelBits, onlyBest, out);
            return AllPenaltiesPopcnt(f, p, levelBits, onlyBest, out);  // the vector search is for Paired symbols
#endif
#ifdef PIXMOND_BIT_COUNT_VARIANT
        case MaskSearch::BitCount: return AllPenaltiesPopcnt(f, p, levelBits, onlyBest, out);
#endif
        default: return AllPenaltiesPlain(f, p, levelBits, onlyBest, out);
    }
}

// Eight cells of 0 or 1 for each byte of bits, lowest bit first.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
    std::array<std::uint64_t, 256> t{};
    for (std::size_t b = 0; b < 256; ++b)
        for (std::size_t i = 0; i < 8; ++i)
            if ((b >> i) & 1) t[b] |= std::uint64_t{1} << (8 * i);
    return t;
}();

void WriteMatrix(const Frame& f, Placed& p, std::int32_t levelBits, std::int32_t mask, ByteMatrix& matrix) {
    const std::int32_t dim = f.dim;
    if (matrix.GetWidth() != dim || matrix.GetHeight() != dim) matrix.Init(dim, dim);
    const auto m = static_cast<std::size_t>(mask);
    PlaceFormat(f, levelBits, mask, p);
    for (std::int32_t y = 0; y < dim; ++y) {
        BitLine line;
        if (f.Paired()) {
            const auto at = static_cast<std::size_t>(2 * y);
            line.w[0] = p.pairs[0][at] ^ f.MaskPairs(m)[at];
        } else {
            line = Compose<kLineWords>(p.rows, f.MaskRows(m), y);
        }
        std::uint8_t* row = matrix.Row(y);
        std::int32_t x = 0;
        // Rows lie one after the other, so every row but the last is written in whole groups of
        // eight cells: what passes its end lands on the next row, which is written after it.
        const std::int32_t whole = y + 1 < dim ? dim : dim & ~7;
        if constexpr (std::endian::native == std::endian::little)
            for (; x < whole; x += 8) {
                const auto byte = static_cast<std::size_t>((line.w[static_cast<std::size_t>(x >> 6)] >> (x & 63)) & 0xFF);
                std::memcpy(row + x, &kSpread[byte], 8);  // the cells are bytes, lowest address first
            }
        for (; x < dim; ++x) row[x] = line.Test(x) ? 1 : 0;
    }
}

std::array<std::int32_t, 8> Penalties(const Frame& f, const std::vector<std::uint8_t>& codewords, std::int32_t levelBits,
                                      bool onlyBest, MaskSearch search, Placed& placed) {
    PlaceCodewords(f, codewords, placed);
    std::array<std::int32_t, 8> out{};
    AllPenalties(f, placed, levelBits, onlyBest, search, out);
    return out;
}

MaskSearch Resolve(MaskSearch search) noexcept {
    static const MaskSearch fastest = FastestMaskSearch();
    if (search == MaskSearch::Fastest) return fastest;
    return MaskSearchRuns(search) ? search : MaskSearch::Plain;
}

}  // namespace

bool MaskSearchRuns(MaskSearch search) noexcept {
    switch (search) {
        case MaskSearch::Fastest:
        case MaskSearch::Plain: return true;
#ifdef PIXMOND_BIT_COUNT_VARIANT
        case MaskSearch::BitCount: return HasPopcnt();
#endif
#ifdef PIXMOND_VECTOR_VARIANT
        case MaskSearch::Vector: return HasAvx2();
#endif
        default: return false;
    }
}

std::vector<std::int32_t> AllMaskPenalties(const std::vector<std::uint8_t>& codewords, const EcLevel& level,
                                           std::int32_t version, MaskSearch search) {
    auto placed = std::make_unique<Placed>();
    const auto penalties = Penalties(FrameFor(version), codewords, level.GetBits(), false, Resolve(search), *placed);
    return {penalties.begin(), penalties.end()};
}

// The lines a caller keeps between builds (see fast_builder.h).
struct PlacedLines {
    Placed lines;
};

void PlacedLinesDeleter::operator()(PlacedLines* p) const noexcept { delete p; }

PlacedLinesPtr MakePlacedLines() { return PlacedLinesPtr(new PlacedLines); }

MaskChoice BuildBestSymbol(const std::vector<std::uint8_t>& codewords, const EcLevel& level, std::int32_t version,
                           ByteMatrix& matrix, PlacedLines& placed, MaskSearch search) {
    const Frame& f = FrameFor(version);
    const auto penalties = Penalties(f, codewords, level.GetBits(), true, Resolve(search), placed.lines);
    const auto best = std::min_element(penalties.begin(), penalties.end());  // ties keep the lower mask
    const auto mask = static_cast<std::int32_t>(best - penalties.begin());
    WriteMatrix(f, placed.lines, level.GetBits(), mask, matrix);
    return {mask, *best};
}

MaskChoice BuildBestSymbol(const std::vector<std::uint8_t>& codewords, const EcLevel& level, std::int32_t version,
                           ByteMatrix& matrix, MaskSearch search) {
    return BuildBestSymbol(codewords, level, version, matrix, *MakePlacedLines(), search);
}

}  // namespace pixmond

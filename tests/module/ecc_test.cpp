// GF(256), polynomials over it, and Reed–Solomon: the plain procedure against the standard's
// numbers, and the fast shift register against the plain procedure.
#include <gtest/gtest.h>

#include <random>

#include "arithmetic/gf256.h"
#include "reference/polynomial.h"
#include "arithmetic/reed_solomon.h"
#include "reference/rs_encoder.h"
#include "support/failure_of.h"

using namespace pixmond;
using testsupport::FailureOf;
using testsupport::Record;

namespace {
using List = std::vector<std::int32_t>;
// P builds a polynomial over the shared QR field from coefficients listed highest degree first, so
// P({1, 3, 2}) is x² + 3x + 2; Coefficient(0) of P({5, 1}) is 1, the last entry.
Polynomial P(const List& l) { return Polynomial(QrField(), l); }
// A field initialised with 301 instead of the shared field's value; its Identity differs, so any
// operation that mixes its polynomials with the shared field's must be refused.
FieldPtr OtherField() {
    auto f = std::make_shared<GF256>();
    f->Init(301);
    return f;
}
}  // namespace

// Powers of 2 double up to 128; the ninth, 256, is reduced by 285 (256 XOR 285 = 29), and 58 is 29
// doubled.
TEST(GF256, TablesOfPrimitive285) {
    const GF256& f = *QrField();
    const List first{1, 2, 4, 8, 16, 32, 64, 128, 29, 58};
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(f.Exp(static_cast<std::int32_t>(i)), first[i]);
    EXPECT_EQ(f.Exp(254), 142);
    // The nonzero elements form a group of order 255, so Exp wraps: Exp(255) is Exp(0), which is
    // 1.
    EXPECT_EQ(f.Exp(255), 1);
    // Slot 0 of the log table only holds 0; asking Log(0) itself is refused, as a later test
    // checks.
    EXPECT_EQ(f.LogTable()[0], 0);
    EXPECT_EQ(f.Log(1), 0);
    EXPECT_EQ(f.Log(2), 1);
    EXPECT_EQ(f.Log(29), 8);
    EXPECT_EQ(f.Identity(), "GF256:285");
    EXPECT_EQ(f.ZeroCoefficients(), List{0});
    // The compile-time tables must agree with the runtime field; exp[255] is compared with Exp(0)
    // through i % 255, and log[0] is skipped because zero has no logarithm.
    for (std::int32_t i = 0; i < 256; ++i) {
        EXPECT_EQ(gf::kTables.exp[static_cast<std::size_t>(i)], f.Exp(i % 255));
        if (i > 0) {
            EXPECT_EQ(gf::kTables.log[static_cast<std::size_t>(i)], f.Log(i));
        }
    }
}

TEST(GF256, MultiplyAndInverse) {
    const GF256& f = *QrField();
    // 2·128 is 256 reduced to 29. 3·7 is 7 XOR 14 = 9 with no reduction needed. Inverse(2) = 142
    // matches Exp(254), since 2·2^254 = 2^255 = 1.
    EXPECT_EQ(f.Multiply(2, 128), 29);
    EXPECT_EQ(f.Multiply(3, 7), 9);
    EXPECT_EQ(f.Multiply(255, 255), 226);
    EXPECT_EQ(f.Inverse(1), 1);
    EXPECT_EQ(f.Inverse(2), 142);
    EXPECT_EQ(f.Inverse(142), 2);
    // Zero absorbs, one is the identity, addition is XOR so a + a = 0, and each nonzero a has an
    // inverse; gf::Mul is sampled against Multiply with b stepping 0, 17, …, 255.
    for (std::int32_t a = 0; a < 256; ++a) {
        EXPECT_EQ(f.Multiply(a, 0), 0);
        EXPECT_EQ(f.Multiply(0, a), 0);
        EXPECT_EQ(f.Multiply(1, a), a);
        EXPECT_EQ(GF256::AddOrSubtract(a, a), 0);
        if (a > 0) {
            EXPECT_EQ(f.Multiply(a, f.Inverse(a)), 1) << a;
        }
        for (std::int32_t b = 0; b < 256; b += 17) EXPECT_EQ(f.Multiply(a, b), gf::Mul(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)));
    }
}

// Log and Inverse refuse zero. A copied field keeps the same Identity, so copies still count as
// the same field.
TEST(GF256, LogAndInverseOfZeroReportWithoutARecord) {
    EXPECT_EQ(FailureOf([] { QrField()->Log(0); }), Record("无", "无", "无"));
    EXPECT_EQ(FailureOf([] { QrField()->Inverse(0); }), Record("无", "无", "无"));
    const GF256 copy = *QrField();
    EXPECT_EQ(copy.Identity(), QrField()->Identity());
}

// Leading zeros are stripped until one term is left: an all-zero list becomes {0}, and an empty
// list is refused.
TEST(Polynomial, InitDropsLeadingZeros) {
    EXPECT_EQ(P({0, 0, 5, 1}).GetCoefficients(), (List{5, 1}));
    EXPECT_EQ(P({0, 0, 5, 1}).Degree(), 1);
    EXPECT_EQ(P({0, 0, 0}).GetCoefficients(), List{0});
    EXPECT_EQ(P({0}).GetCoefficients(), List{0});
    EXPECT_EQ(P({7}).GetCoefficients(), List{7});
    EXPECT_EQ(FailureOf([] { P({}); }), Record("无", "无", "无"));
    EXPECT_TRUE(P({0}).IsZero());
    EXPECT_FALSE(P({5, 1}).IsZero());
    EXPECT_EQ(P({5, 1}).Coefficient(0), 1);
    EXPECT_EQ(P({5, 1}).Coefficient(1), 5);
}

// A GFP holds an operand set by SetOperand and combines it with each argument. The lambda returns
// a fresh GFP for each check, so no result carries over into the next.
TEST(Polynomial, Arithmetic) {
    auto ops = [](const List& l) {
        GFP g;
        g.SetOperand(P(l));
        return g;
    };
    // Addition is XOR of terms of equal degree, aligned from the constant term: {1, 0, 3} + {5}
    // gives 3 XOR 5 = 6 in the last place. Either order gives the same sum, and equal polynomials
    // cancel to zero.
    EXPECT_EQ(ops({1, 2}).AddOrSubtract(P({1, 2})), P({0}));
    EXPECT_EQ(ops({1, 0, 3}).AddOrSubtract(P({5})), P({1, 0, 6}));
    EXPECT_EQ(ops({5}).AddOrSubtract(P({1, 0, 3})), P({1, 0, 6}));
    // (x + 1)(x + 2) = x² + (1 XOR 2)x + 2 = x² + 3x + 2.
    EXPECT_EQ(ops({1, 1}).Multiply(P({1, 2})), P({1, 3, 2}));
    EXPECT_EQ(ops({1, 1}).Multiply(P({0})), P({0}));
    // MultiplyByMonomial(degree, coefficient): (x + 1)·3x² = 3x³ + 3x². A zero coefficient yields
    // the zero polynomial, not a list of zeros.
    EXPECT_EQ(ops({1, 1}).MultiplyByMonomial(2, 3), P({3, 3, 0, 0}));
    EXPECT_EQ(ops({1, 1}).MultiplyByMonomial(2, 0), P({0}));
    EXPECT_EQ(ops({1, 1}).MultiplyScalar(3), P({3, 3}));
    EXPECT_EQ(ops({1, 1}).MultiplyScalar(0), P({0}));
    EXPECT_EQ(ops({1}).BuildMonomial(3, 7), P({7, 0, 0, 0}));
    EXPECT_EQ(ops({1}).BuildMonomial(0, 5), P({5}));
    EXPECT_EQ(ops({1}).BuildMonomial(2, 0), P({0}));
    // A negative degree is refused by both MultiplyByMonomial and BuildMonomial.
    EXPECT_EQ(FailureOf([&] { ops({1, 1}).MultiplyByMonomial(-1, 1); }), Record("GFP", "叠加单项式", "维度小于0"));
    EXPECT_EQ(FailureOf([&] { ops({1, 1}).BuildMonomial(-1, 1); }), Record("GFP", "构造单项式", "度小于0"));

    // Its roots are 1 and 2: p(2) = 4 XOR 6 XOR 2 = 0, and p(3) = 5 XOR 5 XOR 2 = 2, since 3·3 =
    // 5.
    const Polynomial p = P({1, 3, 2});
    const List at{2, 0, 0, 2};
    for (std::int32_t a = 0; a < 4; ++a) EXPECT_EQ(p.Evaluate(a), at[static_cast<std::size_t>(a)]) << a;
}

// Divide appends the quotient and then the remainder without clearing the vector; the P({9})
// placed first must stay at index 0.
TEST(Polynomial, DivisionAppendsQuotientThenRemainder) {
    const struct {
        List dividend, divisor, quotient, remainder;
    } cases[] = {
        {{1, 3, 2}, {1, 1}, {1, 2}, {0}},
        {{1, 0, 0}, {1, 1}, {1, 1}, {1}},
        {{5, 1}, {1, 0, 0}, {0}, {5, 1}},
    };
    // x² / (x + 1) gives x + 1 with remainder 1, since (x + 1)² = x² + 1. A dividend of lower
    // degree than the divisor gives quotient 0 and is itself the remainder.
    for (const auto& c : cases) {
        GFP dividend;
        dividend.SetOperand(P(c.dividend));
        GFPP d;
        d.SetDivider(dividend);
        std::vector<Polynomial> results{P({9})};
        d.Divide(P(c.divisor), results);
        ASSERT_EQ(results.size(), 3u);
        EXPECT_EQ(results[0], P({9}));
        EXPECT_EQ(results[1], P(c.quotient));
        EXPECT_EQ(results[2], P(c.remainder));
    }
}

// Polynomials from different fields are refused by add, multiply and divide, and a zero divisor is
// refused. Multiply's refusal carries the same record as AddOrSubtract's.
TEST(Polynomial, FieldMismatchAndZeroDivisor) {
    const Polynomial other(OtherField(), {1, 1});
    GFP g;
    g.SetOperand(P({1, 1}));
    EXPECT_EQ(FailureOf([&] { g.AddOrSubtract(other); }), Record("GFP", "加或减", "GF256信息不相同"));
    EXPECT_EQ(FailureOf([&] { g.Multiply(other); }), Record("GFP", "加或减", "GF256信息不相同"));
    GFPP d;
    d.SetDivider(g);
    std::vector<Polynomial> results;
    EXPECT_EQ(FailureOf([&] { d.Divide(other, results); }), Record("GFPP", "分离", "GF256不同"));
    EXPECT_EQ(FailureOf([&] { d.Divide(P({0}), results); }), Record("GFPP", "分离", "除数为0"));
}

// Degree d's generator has d + 1 coefficients, leading 1; degree 2 is (x + 1)(x + 2).
TEST(RsEncoder, GeneratorsOfTheStandard) {
    RsEncoder rs;
    rs.Init(QrField());
    EXPECT_EQ(rs.BuildGenerator(0), P({1}));
    EXPECT_EQ(rs.BuildGenerator(1), P({1, 1}));
    EXPECT_EQ(rs.BuildGenerator(2), P({1, 3, 2}));
    EXPECT_EQ(rs.BuildGenerator(7), P({1, 127, 122, 154, 164, 11, 68, 117}));
    const Polynomial ten = rs.BuildGenerator(10);
    // A fresh encoder must build the same degree-10 generator as one that built smaller generators
    // first, so earlier calls cannot change a later result.
    RsEncoder fresh;
    fresh.Init(QrField());
    EXPECT_EQ(fresh.BuildGenerator(10), ten);
    EXPECT_EQ(ten, P({1, 216, 194, 159, 111, 199, 94, 95, 113, 157, 193}));
    // FastGenerator must equal the plain generator for every degree from 0 through
    // kMaxEcCodewords.
    for (std::int32_t d = 0; d <= kMaxEcCodewords; ++d) EXPECT_EQ(FastGenerator(d), fresh.BuildGenerator(d).GetCoefficients()) << d;
}

TEST(RsEncoder, WorkedExamplesAndEdgeCases) {
    const struct {
        List data;
        std::int32_t ec;
        List want;
    } cases[] = {
        // The standard's worked example: 01234567 at version 1-M.
        {{16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17}, 10, {165, 36, 212, 193, 237, 54, 199, 135, 44, 85}},
        {{32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236, 17, 236, 17}, 10, {196, 35, 39, 119, 235, 215, 231, 226, 93, 23}},
        {{0, 0, 0, 0}, 7, {0, 0, 0, 0, 0, 0, 0}},
    };
    // Encode works in place: the data comes first, then ec slots, here filled with 99 to show they
    // are overwritten while the data is untouched. ComputeEcCodewords writes the same EC bytes to
    // a separate buffer. All-zero data gives all-zero EC bytes.
    for (const auto& c : cases) {
        List words = c.data;
        words.resize(words.size() + static_cast<std::size_t>(c.ec), 99);
        RsEncoder rs;
        rs.Init(QrField());
        rs.Encode(words, c.ec);
        EXPECT_EQ(List(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(c.data.size())), c.data);
        EXPECT_EQ(List(words.begin() + static_cast<std::ptrdiff_t>(c.data.size()), words.end()), c.want);

        std::vector<std::uint8_t> data(c.data.begin(), c.data.end()), ec(static_cast<std::size_t>(c.ec));
        ComputeEcCodewords(data.data(), static_cast<std::int32_t>(data.size()), c.ec, ec.data());
        EXPECT_EQ(List(ec.begin(), ec.end()), c.want);
    }
}

// Init refuses a field with another identity. Encode refuses zero EC words, and also ec equal to
// the vector's length, which leaves no data words.
TEST(RsEncoder, Failures) {
    RsEncoder rs;
    EXPECT_EQ(FailureOf([&] { rs.Init(OtherField()); }), Record("RS编码器类", "RS编码器", "GF标识不相同"));
    rs.Init(QrField());
    List words{1, 2, 3};
    EXPECT_EQ(FailureOf([&] { rs.Encode(words, 0); }), Record("RS编码器类", "编码", "没有容错字节"));
    EXPECT_EQ(FailureOf([&] { rs.Encode(words, 3); }), Record("RS编码器类", "编码", "未提供数据字节"));
}

// A fixed seed makes any failure repeatable from the printed seed and trial. ec ranges over
// 1..kMaxEcCodewords and n over 1..160; every fifth trial makes about two bytes in three zero, to
// cover runs of zero data.
TEST(RsEncoder, FastPathEqualsThePlainProcedureOnSeededBlocks) {
    const unsigned seed = 18004;
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 400; ++trial) {
        const std::int32_t ec = 1 + static_cast<std::int32_t>(rng() % kMaxEcCodewords);
        const std::int32_t n = 1 + static_cast<std::int32_t>(rng() % 160);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(n));
        for (auto& b : data) b = static_cast<std::uint8_t>(trial % 5 == 0 ? (rng() % 3 == 0 ? rng() : 0) : rng());
        List words(data.begin(), data.end());
        words.resize(words.size() + static_cast<std::size_t>(ec), 0);
        RsEncoder rs;
        rs.Init(QrField());
        rs.Encode(words, ec);
        std::vector<std::uint8_t> fast(static_cast<std::size_t>(ec));
        ComputeEcCodewords(data.data(), n, ec, fast.data());
        ASSERT_EQ(List(fast.begin(), fast.end()), List(words.begin() + n, words.end()))
            << "seed " << seed << " trial " << trial << " ec " << ec << " n " << n;
    }
}

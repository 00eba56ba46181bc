// The byte matrix, the bit vector and the QR code record.
#include <gtest/gtest.h>

#include "base/byte_matrix.h"
#include "codewords/qr_code.h"
#include "support/failure_of.h"
#include "base/bit_vector.h"

using namespace pixmond;
using testsupport::FailureOf;
using testsupport::Record;

TEST(ByteMatrix, InitGetSetAndClear) {
    ByteMatrix m(21, 21);
    EXPECT_EQ(m.GetWidth(), 21);
    EXPECT_EQ(m.GetHeight(), 21);
    for (std::uint8_t c : m.Data()) ASSERT_EQ(c, 0);

    ByteMatrix r(3, 2);  // 2 rows of 3 columns
    r.Set(2, 1, 1);
    EXPECT_EQ(r.Get(2, 1), 1);
    // Cells are stored row by row, so (x 2, y 1) lands at 1 × 3 + 2 = 5.
    EXPECT_EQ(r.GetCells().cells, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1}));
    // Both 511 and −1 read back as 255, the largest value a cell holds.
    r.Set(0, 0, 511);
    EXPECT_EQ(r.Get(0, 0), 255);
    r.Set(1, 0, -1);
    EXPECT_EQ(r.Get(1, 0), 255);
    // Clear fills every cell with its argument, or with zero when none is given.
    r.Clear(255);
    for (std::uint8_t c : r.Data()) EXPECT_EQ(c, 255);
    r.Clear();
    for (std::uint8_t c : r.Data()) EXPECT_EQ(c, 0);
}

TEST(ByteMatrix, CellsAreCopiesBothWays) {
    ByteMatrix m(3, 2);
    // GetCells hands back a separate table: writing into it leaves the matrix at 0, and a copied
    // matrix keeps its cells when the first is cleared.
    auto cells = m.GetCells();
    cells.at(0, 0) = 1;
    EXPECT_EQ(m.Get(0, 0), 0);
    // Table2D takes rows, then columns, then the cells row by row: here one row of two cells.
    m.SetCells(Table2D<std::uint8_t>{1, 2, {1, 1}});  // a smaller table fills the top-left corner
    EXPECT_EQ(m.GetCells().cells, (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0}));
    ByteMatrix copy = m;
    m.Clear(7);
    EXPECT_EQ(copy.Get(0, 0), 1);
}

TEST(ByteMatrix, SetCellsWithoutRowsOrColumnsIsNotAMatrix) {
    ByteMatrix m(3, 2);
    // A table with zero rows or zero columns is refused whatever cells it holds.
    for (const Table2D<std::uint8_t>& t : {Table2D<std::uint8_t>{0, 3, {}}, Table2D<std::uint8_t>{3, 0, {}}})
        EXPECT_EQ(FailureOf([&] { m.SetCells(t); }), Record("字节矩阵类", "置字节矩阵()", "不是矩阵"));
}

// A table that does not fit is refused before a cell is written: once it wrote past the end.
TEST(ByteMatrix, SetCellsRefusesATableThatDoesNotFit) {
    struct Case {
        Table2D<std::uint8_t> table;
        const char* message;
    };
    // Tables are rows by columns, as the messages print them: 3 rows overflow the 2-row matrix, 4
    // columns overflow its 3, and 5 cells fall short of 2 × 3 = 6; each time the matrix must still
    // be all zero afterwards.
    const Case cases[] = {
        {{3, 3, std::vector<std::uint8_t>(9, 1)}, "表格大于矩阵。表格：3行3列；矩阵：2行3列"},
        {{2, 4, std::vector<std::uint8_t>(8, 1)}, "表格大于矩阵。表格：2行4列；矩阵：2行3列"},
        {{2, 3, std::vector<std::uint8_t>(5, 1)}, "表格的单元数少于行数乘列数"},
    };
    for (const Case& c : cases) {
        ByteMatrix m(3, 2);
        EXPECT_EQ(FailureOf([&] { m.SetCells(c.table); }), Record("字节矩阵类", "置字节矩阵()", c.message));
        EXPECT_EQ(m.Data(), std::vector<std::uint8_t>(6, 0));
    }
}

TEST(BitVector, NewVectorIsEmptyWithThirtyTwoBytes) {
    BitVector v;
    EXPECT_EQ(v.Size(), 0);
    EXPECT_EQ(v.SizeInBytes(), 0);
    // Storage starts at 32 bytes even with no bits, and ToBytes returns all of it, not only the
    // bytes in use.
    EXPECT_EQ(v.ToBytes(), std::vector<std::uint8_t>(32, 0));
    EXPECT_EQ(v.ToText(), "");
}

TEST(BitVector, AppendsMostSignificantFirst) {
    BitVector v;
    // Bits go in most significant first: 101 then 1 makes 1011, so the first byte is 10110000 =
    // 176.
    v.AppendBits(5, 3);
    v.AppendBits(1, 1);
    EXPECT_EQ(v.ToText(), "1,0,1,1");
    EXPECT_EQ(v.ToBytes()[0], 176);

    BitVector w;
    // The low 15 bits of 0x5412 are 101010000010010: bytes 10101000 = 0xA8 and 0010010 plus a zero
    // = 0x24. SizeInBytes rounds up, so 15 and 16 bits take 2 bytes and 17 take 3.
    w.AppendBits(0x5412, 15);
    EXPECT_EQ(w.ToBytes()[0], 0xA8);
    EXPECT_EQ(w.ToBytes()[1], 0x24);
    EXPECT_EQ(w.SizeInBytes(), 2);
    w.AppendBit(1);
    EXPECT_EQ(w.SizeInBytes(), 2);
    w.AppendBit(0);
    EXPECT_EQ(w.SizeInBytes(), 3);

    BitVector x;
    // Counts run from 0 to 32: 32 ones are taken, while 33 and −1 append nothing and leave the
    // size at 32.
    x.AppendBits(-1, 32);
    x.AppendBits(0x1234, 33);
    x.AppendBits(0x1234, -1);
    EXPECT_EQ(x.Size(), 32);
    EXPECT_EQ(x.ToBytes()[3], 0xFF);
}

TEST(BitVector, MatchesBitByBitAppendingOnSeededInput) {
    const unsigned seed = 20261211;
    std::srand(seed);
    BitVector fast, slow;
    for (int i = 0; i < 2000; ++i) {
        // n ranges over 0 to 32, every count AppendBits must take; slow appends the same low n
        // bits one at a time from the top.
        const std::int32_t n = std::rand() % 33;
        const auto value = static_cast<std::int32_t>(std::rand() * 65599u + std::rand());
        fast.AppendBits(value, n);
        for (std::int32_t k = n - 1; k >= 0; --k) slow.AppendBit((static_cast<std::uint32_t>(value) >> k) & 1);
        // Now and then a run of whole bytes, at whatever offset the bits left.
        if (i % 7 == 0) {
            // AppendBytes gets 0 to 39 bytes whether or not the vector sits on a byte boundary.
            std::vector<std::uint8_t> run(static_cast<std::size_t>(std::rand() % 40));
            for (auto& b : run) b = static_cast<std::uint8_t>(std::rand());
            fast.AppendBytes(run);
            for (const std::uint8_t b : run)
                for (int k = 7; k >= 0; --k) slow.AppendBit((b >> k) & 1);
        }
    }
    // The seed is printed so a failing run can be repeated.
    ASSERT_EQ(fast.Size(), slow.Size()) << "seed " << seed;
    EXPECT_EQ(fast.ToBytes(), slow.ToBytes()) << "seed " << seed;
}

TEST(BitVector, StorageDoublesWhenFull) {
    BitVector v;
    // 256 bits fill the first 32 bytes exactly; the 257th doubles storage to 64, and Clear goes
    // back to 32 zero bytes.
    for (int i = 0; i < 256; ++i) v.AppendBit(1);
    EXPECT_EQ(v.ToBytes().size(), 32u);
    v.AppendBit(1);
    EXPECT_EQ(v.ToBytes().size(), 64u);
    v.Clear();
    EXPECT_EQ(v.Size(), 0);
    EXPECT_EQ(v.ToBytes(), std::vector<std::uint8_t>(32, 0));
}

TEST(BitVector, Failures) {
    BitVector v;
    v.AppendBits(3, 2);
    // Valid indexes run from 0 to Size() − 1, so 2 is one past the end of this two-bit vector.
    EXPECT_EQ(FailureOf([&] { v.GetBit(2); }), Record("位向量类", "取位值", "索引超限"));
    EXPECT_EQ(FailureOf([&] { v.GetBit(-1); }), Record("位向量类", "取位值", "索引超限"));
    EXPECT_EQ(FailureOf([&] { v.AppendBit(2); }), Record("位向量类", "追加位", "位数据只能是0或1"));
    BitVector a, b;
    // 15 and 14 bits both take 2 bytes, so the XOR is refused on bit length, not byte length.
    a.AppendBits(0, 15);
    b.AppendBits(0, 14);
    BitVectorSub sub;
    sub.SetInner(a);
    EXPECT_EQ(FailureOf([&] { sub.XorWith(b); }),
              Record("位向量子类", "异或", "两个位向量长度不同，不能做异或运算。"));
}

TEST(BitVectorSub, AppendsVectorsAndXorsWholeBytes) {
    BitVector a, b;
    a.AppendBits(0b1010, 4);
    b.AppendBits(0b0110, 4);
    BitVectorSub sub;
    sub.SetInner(a);
    // 1010 XOR 0110 is 1100; XorWith also leaves that result as the inner vector, so the append
    // below starts from 1100.
    const BitVector x = sub.XorWith(b);
    EXPECT_EQ(x.ToText(), "1,1,0,0");
    sub.AppendVector(b);
    EXPECT_EQ(sub.GetInner().ToText(), "1,1,0,0,0,1,1,0");
}

TEST(QrCodeRecord, ValidOnlyWithEveryIntegerSet) {
    // Every setter is needed: with only the mask still unset the record stays invalid.
    QrCode r;
    EXPECT_FALSE(r.IsValid());
    r.SetVersion(99);
    r.SetDimension(1);
    r.SetTotalCodewords(1);
    r.SetDataCodewords(1);
    r.SetEcCodewords(1);
    r.SetBlockCount(1);
    EXPECT_FALSE(r.IsValid());  // mask still −1
    r.SetMaskPattern(0);
    EXPECT_TRUE(r.IsValid());   // no range checks
    r.ResetFields();
    EXPECT_FALSE(r.IsValid());
    EXPECT_EQ(r.GetVersion(), -1);
    // Mask patterns are valid from 0 to 7 inclusive.
    EXPECT_TRUE(QrCode::IsValidMaskPattern(0));
    EXPECT_TRUE(QrCode::IsValidMaskPattern(7));
    EXPECT_FALSE(QrCode::IsValidMaskPattern(-1));
    EXPECT_FALSE(QrCode::IsValidMaskPattern(8));
}

TEST(QrCodeRecord, MatrixValueMustBeLightOrDark) {
    QrCode r;
    ByteMatrix m(2, 1);
    m.Set(0, 0, 1);
    m.Set(1, 0, 255);
    r.SetMatrix(m);
    EXPECT_EQ(r.GetMatrixValue(0, 0), 1);
    // GetMatrixValue gives back a stored 1 but refuses 255, naming the value in its message.
    EXPECT_EQ(FailureOf([&] { r.GetMatrixValue(1, 0); }), Record("二维码类", "矩阵取值", "值异常，当前值为：255"));
}

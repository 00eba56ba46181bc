/*
 * Turns a level and mask, or a version, into BCH-coded bit strings and writes them into a matrix.
 * The Build methods make the bits and the Place methods write each bit into two cells. The static
 * asserts check the generator widths and one version remainder at compile time.
 */
#include <cassert>

#include "pixmond/failure.h"
#include "symbol/matrix_apply.h"

namespace pixmond {

static_assert(MatrixApply::BitLength(0) == 0 && MatrixApply::BitLength(1) == 1);
static_assert(MatrixApply::BitLength(MatrixApply::kTypeInfoGenerator) == 11);
static_assert(MatrixApply::BitLength(MatrixApply::kVersionInfoGenerator) == 13);
static_assert(MatrixApply::BchRemainder(7, MatrixApply::kVersionInfoGenerator) == 0xC94);

void MatrixApply::BuildTypeInfoBits(const EcLevel& level, std::int32_t mask, BitVector& bits) {
    if (mask < 0 || mask > 7) Fail(ClassName(), "标记类型信息位", "掩图无效");
    // Five data bits: the level bits above the three mask bits.
    const std::int32_t t = (level.GetBits() << 3) | mask;
    bits.AppendBits(t, 5);
    bits.AppendBits(BchRemainder(t, kTypeInfoGenerator), 10);
    BitVector maskBits;
    maskBits.AppendBits(kTypeInfoMask, 15);
    BitVectorSub sub;
    sub.SetInner(bits);
    bits = sub.XorWith(maskBits);
    assert(bits.Size() == 15);  // 5 data bits and 10 BCH bits, XOR a mask of the same length
}

void MatrixApply::PlaceTypeInfo(const EcLevel& level, std::int32_t mask, ByteMatrix& matrix) const {
    const std::int32_t w = matrix.GetWidth();
    const std::int32_t h = matrix.GetHeight();
    BitVector bits;
    BuildTypeInfoBits(level, mask, bits);
    for (std::int32_t i = 0; i < 15; ++i) {
        const std::int32_t bit = bits.GetBit(14 - i);
        // Each bit goes in twice. Bits 0 to 7 go leftward along row 8 from the right edge, and
        // bits 8 to 14 go down column 8, so bit 14 lands at h - 1.
        matrix.Set(typeInfoCoordinates_.at(i, 0), typeInfoCoordinates_.at(i, 1), bit);
        if (i < 8)
            matrix.Set(w - 1 - i, 8, bit);
        else
            matrix.Set(8, h - 7 + (i - 8), bit);
    }
}

void MatrixApply::BuildVersionInfoBits(std::int32_t version, BitVector& bits) {
    bits.AppendBits(version, 6);
    bits.AppendBits(BchRemainder(version, kVersionInfoGenerator), 12);
    assert(bits.Size() == 18);  // 6 version bits and 12 BCH bits into a vector empty on entry
}

void MatrixApply::PlaceVersionInfo(std::int32_t version, ByteMatrix& matrix) {
    // Versions 1 to 6 carry no version information.
    if (version < 7) return;
    const std::int32_t h = matrix.GetHeight();
    BitVector bits;
    BuildVersionInfoBits(version, bits);
    std::int32_t k = 17;
    for (std::int32_t i = 0; i < 6; ++i)
        for (std::int32_t j = 0; j < 3; ++j) {
            // k counts down from 17, so the 18 bits go out last bit first. Each bit fills a 6×3
            // block and its transpose, with h used for both axes.
            const std::int32_t bit = bits.GetBit(k--);
            matrix.Set(i, h - 11 + j, bit);
            matrix.Set(h - 11 + j, i, bit);
        }
}

}  // namespace pixmond

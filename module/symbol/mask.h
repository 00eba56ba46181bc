#pragma once
// The eight data masks (ISO/IEC 18004, 7.8.2 table 10) and the penalty rules that choose
// between them. The rules score runs (N1 = 3), 2 × 2 blocks (N2 = 3) and finder-like
// sequences (N3 = 40) as the standard does; the dark-ratio rule scores 1 only for a matrix of
// one colour, so it never separates two real symbols.

#include <cstdint>
#include <string>

#include "base/byte_matrix.h"
#include "pixmond/failure.h"

namespace pixmond {

class MaskHelper {
public:
    // True when the mask inverts the cell (x, y), x the column and y the row. Fails (source
    // "掩码辅助类", method "取数据掩码位", message "掩图无效。") for a mask outside 0..7.
    // Precondition (not checked): x, y >= 0.
    static bool DataMaskBit(std::int32_t mask, std::int32_t x, std::int32_t y) {
        if (mask < 0 || mask > 7) FailBadMask();
        return MaskInverts(mask, x, y);
    }
    // The same for a mask known to be 0..7 (not checked): inline, for building tables.
    static constexpr bool MaskInverts(std::int32_t mask, std::int32_t x, std::int32_t y) noexcept {
        const std::int32_t p = x * y;
        switch (mask) {
            case 0: return ((x + y) & 1) == 0;
            case 1: return (y & 1) == 0;
            case 2: return x % 3 == 0;
            case 3: return (x + y) % 3 == 0;
            case 4: return (((y >> 1) + x / 3) & 1) == 0;
            case 5: return (p & 1) + (p % 3) == 0;
            case 6: return (((p & 1) + (p % 3)) & 1) == 0;
            default: return (((p % 3) + ((x + y) & 1)) & 1) == 0;
        }
    }
    // The four rules cell by cell: the reference the packed rules of the encoder are checked
    // against. Defined in module/reference/mask_penalty.cpp, outside libpixmond.a.
    static std::int32_t PenaltyRuns(const ByteMatrix& matrix);
    static std::int32_t PenaltyBlocks(const ByteMatrix& matrix);
    static std::int32_t PenaltyFinderLike(const ByteMatrix& matrix);
    static std::int32_t PenaltyDarkRatio(const ByteMatrix& matrix);
    static std::int32_t PenaltyRunsInDirection(const ByteMatrix& matrix, bool alongRows);
    // The dark-ratio rule from a count of dark cells among total cells.
    static std::int32_t DarkRatioScore(std::int64_t dark, std::int64_t total) noexcept;
    // The sum of the four rules, in that order.
    static std::int32_t MaskPenalty(const ByteMatrix& matrix);

    static const std::string& ClassName() {
        static const std::string name = "掩码辅助类";
        return name;
    }

private:
    [[noreturn]] static void FailBadMask() { Fail(ClassName(), "取数据掩码位", "掩图无效。"); }
};

}  // namespace pixmond

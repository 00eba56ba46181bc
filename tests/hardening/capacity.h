#pragma once
// How much text each level holds, worked by hand from the data code words of version 40
// (ISO/IEC 18004 table 7, typed in support/qr_standard.h) and the encoder's rule that the data
// bits, rounded up to whole bytes, leave three code words free for the header.

#include <array>
#include <cstddef>
#include <cstdint>

#include "support/qr_standard.h"

namespace hardening {

enum class Level { L, M, Q, H };
inline constexpr std::array<Level, 4> kLevels{Level::L, Level::M, Level::Q, Level::H};
inline constexpr std::array<const char*, 4> kLevelNames{"L", "M", "Q", "H"};

inline const char* Name(Level level) { return kLevelNames[static_cast<std::size_t>(level)]; }

// The longest text of each mode that fits, in characters; Chinese characters are three UTF-8
// bytes each.
struct Capacity {
    std::int32_t numeric, alphanumeric, bytes, chinese;
};

// Version 40 has 2956, 2334, 1666 and 1276 data code words at L, M, Q and H: 2953, 2331, 1663
// and 1273 bytes (23624, 18648, 13304 and 10184 bits) for the data.
//  L: 7087 digits = 2362 × 10 + 4 = 23624 bits, 7088 = 23627; 4295 characters = 2147 × 11 + 6
//     = 23623, 4296 = 2148 × 11 = 23628; 984 Chinese characters = 2952 bytes, 985 = 2955.
//  M: 5594 = 1864 × 10 + 7 = 18647, 5595 = 18650; 3390 = 1695 × 11 = 18645, 3391 = 18651;
//     777 = 2331 bytes, 778 = 2334.
//  Q: 3991 = 1330 × 10 + 4 = 13304, 3992 = 13307; 2418 = 1209 × 11 = 13299, 2419 = 13305;
//     554 = 1662 bytes, 555 = 1665.
//  H: 3055 = 1018 × 10 + 4 = 10184, 3056 = 10187; 1851 = 925 × 11 + 6 = 10181, 1852 = 10186;
//     424 = 1272 bytes, 425 = 1275.
inline constexpr std::array<Capacity, 4> kCapacities = {{
    {7087, 4295, 2953, 984},
    {5594, 3390, 2331, 777},
    {3991, 2418, 1663, 554},
    {3055, 1851, 1273, 424},
}};

namespace worked {
// The sums above once more, so that a slip in them cannot pass.
constexpr std::int32_t NumericBits(std::int32_t digits) {
    return digits / 3 * 10 + (digits % 3 == 1 ? 4 : digits % 3 == 2 ? 7 : 0);
}
constexpr std::int32_t AlphanumericBits(std::int32_t characters) { return characters / 2 * 11 + characters % 2 * 6; }
constexpr bool FitsExactly(std::int32_t longestBits, std::int32_t nextBits, std::size_t level) {
    const std::int32_t room = standard::kDataCodewords[39][level] - 3;
    return (longestBits + 7) / 8 <= room && (nextBits + 7) / 8 > room;
}
constexpr bool Capacities() {
    for (std::size_t l = 0; l < 4; ++l) {
        const Capacity& c = kCapacities[l];
        if (!FitsExactly(NumericBits(c.numeric), NumericBits(c.numeric + 1), l) ||
            !FitsExactly(AlphanumericBits(c.alphanumeric), AlphanumericBits(c.alphanumeric + 1), l) ||
            !FitsExactly(8 * c.bytes, 8 * (c.bytes + 1), l) || !FitsExactly(24 * c.chinese, 24 * (c.chinese + 1), l))
            return false;
    }
    return true;
}
static_assert(Capacities());
}  // namespace worked

inline const Capacity& CapacityAt(Level level) { return kCapacities[static_cast<std::size_t>(level)]; }
// The most UTF-8 bytes a byte-mode text may have.
inline std::int32_t ByteCapacity(Level level) { return CapacityAt(level).bytes; }
inline std::int32_t NumericCapacity(Level level) { return CapacityAt(level).numeric; }
inline std::int32_t AlphanumericCapacity(Level level) { return CapacityAt(level).alphanumeric; }

}  // namespace hardening

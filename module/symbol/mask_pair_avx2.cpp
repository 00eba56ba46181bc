// Built for AVX2 and the bit count (-mavx2 -mpopcnt, this file alone: module/CMakeLists.txt).
// The compiler may use those instructions anywhere in this file, so it holds nothing but the
// one function below and what only it calls, all of it its own: no inline function or template
// of another header, whose copy made here could stand in for the portable one elsewhere in the
// program (a test reads this file's object and finds no such copy). It runs only once the
// processor is known to have the instructions.
#include "symbol/mask_pair_avx2.h"

#include <immintrin.h>

namespace pixmond {
namespace {

// The lowest n bits set (0 <= n <= 64).
std::uint64_t LowBits(std::int32_t n) noexcept { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// Bits of each byte, counted in the byte: a nibble's count from a table, twice.
__m256i ByteCounts(__m256i v) noexcept {
    const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,  //
                                           0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    return _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(v, nibble)),
                           _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
}

std::int64_t LaneCount(__m256i v, int first) noexcept {
    return __builtin_popcountll(static_cast<unsigned long long>(first == 0 ? _mm256_extract_epi64(v, 0) : _mm256_extract_epi64(v, 2))) +
           __builtin_popcountll(static_cast<unsigned long long>(first == 0 ? _mm256_extract_epi64(v, 1) : _mm256_extract_epi64(v, 3)));
}

}  // namespace

void MaskPairPenaltiesAvx2(const MaskPairLines& lines, std::int32_t bound, std::int32_t& outFirst,
                           std::int32_t& outSecond) noexcept {
    const std::int32_t dim = lines.dim;
    const auto* placedA = reinterpret_cast<const __m128i*>(lines.placedFirst);
    const auto* placedB = reinterpret_cast<const __m128i*>(lines.placedSecond);
    const auto* maskA = reinterpret_cast<const __m128i*>(lines.maskFirst);
    const auto* maskB = reinterpret_cast<const __m128i*>(lines.maskSecond);
    const auto line = [&](std::int32_t i) {
        const __m128i a = _mm_xor_si128(_mm_loadu_si128(placedA + i), _mm_loadu_si128(maskA + i));
        const __m128i b = _mm_xor_si128(_mm_loadu_si128(placedB + i), _mm_loadu_si128(maskB + i));
        return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
    };
    const __m256i valid = _mm256_set1_epi64x(static_cast<long long>(LowBits(dim)));
    const __m256i pairs = _mm256_set1_epi64x(static_cast<long long>(LowBits(dim - 1)));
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

}  // namespace pixmond

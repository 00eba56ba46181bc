#include "symbol/mask_search.h"

#include "symbol/frame.h"
#include "symbol/mask_penalties.h"
#include "symbol/placement.h"

// Counting bits is most of the penalty work: on x86-64 the mask search is built with and
// without the bit-count instruction, and, for symbols of up to 64 cells a side, once more for
// 256-bit vectors (AVX2) that rate two masks at once and count bits a byte at a time; the first
// search picks one by CPUID. (Compiler-made clones would pick at load time, but through the C
// runtime's full processor survey, which costs a program that makes one code more than the
// instructions save.) module/CMakeLists.txt says where the vector search is built.
#ifdef PIXMOND_BIT_COUNT_SEARCH
#include <cpuid.h>
#endif

namespace pixmond {
namespace {

#ifdef PIXMOND_BIT_COUNT_SEARCH
bool HasPopcnt() noexcept {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_POPCNT) != 0;
}
#endif

#ifdef PIXMOND_VECTOR_SEARCH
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
#endif

MaskSearch FastestMaskSearch() noexcept {
#ifdef PIXMOND_VECTOR_SEARCH
    if (HasAvx2()) return MaskSearch::Vector;
#endif
#ifdef PIXMOND_BIT_COUNT_SEARCH
    if (HasPopcnt()) return MaskSearch::BitCount;
#endif
    return MaskSearch::Plain;
}

}  // namespace

bool MaskSearchBuilt(MaskSearch search) noexcept {
    switch (search) {
        case MaskSearch::Plain: return true;
#ifdef PIXMOND_BIT_COUNT_SEARCH
        case MaskSearch::BitCount: return true;
#endif
#ifdef PIXMOND_VECTOR_SEARCH
        case MaskSearch::Vector: return true;
#endif
        default: return false;
    }
}

bool MaskSearchRuns(MaskSearch search) noexcept {
    switch (search) {
        case MaskSearch::Fastest:
        case MaskSearch::Plain: return true;
#ifdef PIXMOND_BIT_COUNT_SEARCH
        case MaskSearch::BitCount: return HasPopcnt();
#endif
#ifdef PIXMOND_VECTOR_SEARCH
        case MaskSearch::Vector: return HasAvx2();
#endif
        default: return false;
    }
}

MaskSearch ResolveMaskSearch(MaskSearch search) noexcept {
    static const MaskSearch fastest = FastestMaskSearch();
    if (search == MaskSearch::Fastest) return fastest;
    return MaskSearchRuns(search) ? search : MaskSearch::Plain;
}

void AllPenalties(const Frame& f, Placed& p, std::int32_t levelBits, bool onlyBest, MaskSearch search,
                  std::array<std::int32_t, 8>& out) noexcept {
    switch (search) {
#ifdef PIXMOND_VECTOR_SEARCH
        case MaskSearch::Vector:
            if (f.Paired()) return AllPenaltiesVector(f, p, levelBits, onlyBest, out);
            return AllPenaltiesBitCount(f, p, levelBits, onlyBest, out);  // the vector search is for Paired symbols
#endif
#ifdef PIXMOND_BIT_COUNT_SEARCH
        case MaskSearch::BitCount: return AllPenaltiesBitCount(f, p, levelBits, onlyBest, out);
#endif
        default: return AllPenaltiesPlain(f, p, levelBits, onlyBest, out);
    }
}

}  // namespace pixmond

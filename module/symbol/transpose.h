#pragma once
// Turning a 64 × 64 block of bits over its diagonal, which makes the column lines of a symbol
// from its row lines.

#include <array>
#include <cstddef>
#include <cstdint>

namespace pixmond {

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
inline void Transpose64(std::array<std::uint64_t, 64>& a) noexcept {
    TransposeStep<32, 0x00000000FFFFFFFFu>(a);
    TransposeStep<16, 0x0000FFFF0000FFFFu>(a);
    TransposeStep<8, 0x00FF00FF00FF00FFu>(a);
    TransposeStep<4, 0x0F0F0F0F0F0F0F0Fu>(a);
    TransposeStep<2, 0x3333333333333333u>(a);
    TransposeStep<1, 0x5555555555555555u>(a);
}

}  // namespace pixmond

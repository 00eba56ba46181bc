// The UTF-8 entry called from several threads at once: each caller gets its own symbol.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "pixmond/qr.h"

namespace {

// Sizes and masks are checked before the rows, so std::equal never reads past the end of a shorter
// row of b; the first differing row ends the comparison.
bool SameModules(const pixmond::Symbol& a, const pixmond::Symbol& b) {
    if (a.size() != b.size() || a.mask() != b.mask()) return false;
    for (int y = 0; y < a.size(); ++y)
        if (!std::equal(a.row(y).begin(), a.row(y).end(), b.row(y).begin())) return false;
    return true;
}

}  // namespace

TEST(EncodeThreads, CallersAtOnceGetTheirOwnSymbols) {
    // Different versions and modes, so the per-thread buffers change size between calls.
    std::vector<std::pair<std::string, pixmond::Level>> requests;
    for (int i = 0; i < 4; ++i) {
        requests.emplace_back("线程" + std::to_string(i) + "：你好，二维码", pixmond::Level::H);
        requests.emplace_back(std::string(100 + 300 * i, static_cast<char>('0' + i)), pixmond::Level::M);
        requests.emplace_back("HTTPS://EXAMPLE.COM/" + std::to_string(i), pixmond::Level::Q);
    }
    std::vector<pixmond::Symbol> expected;
    // The reference symbols are built on this thread before any worker starts, so each worker's
    // result is checked against an encode that ran alone.
    for (const auto& [text, level] : requests) expected.push_back(pixmond::Encode(text, level));

    constexpr int kThreads = 4, kCalls = 60;
    // Each thread increments only its own slot, so the counters need no lock; they are read only
    // after the jthreads join at the end of the block.
    std::vector<int> mismatches(kThreads, 0);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int k = 0; k < kCalls; ++k) {
                    // With 12 requests, thread 1 starts at request 7 and thread 2 at 14 mod 12 =
                    // 2, so the threads are usually encoding different texts at the same moment.
                    const std::size_t i = static_cast<std::size_t>(t * 7 + k) % requests.size();
                    if (!SameModules(pixmond::Encode(requests[i].first, requests[i].second), expected[i]))
                        ++mismatches[static_cast<std::size_t>(t)];
                }
            });
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

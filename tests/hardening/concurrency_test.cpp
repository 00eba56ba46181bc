// Calls at once from several threads; run under ThreadSanitizer as well as normally.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pixmond/failure.h"
#include "pixmond/gb18030.h"
#include "pixmond/qr.h"

namespace {

// Four threads, and Requests makes three texts for each, so every test here works over 12
// requests.
constexpr int kThreads = 4;
constexpr int kCallsPerThread = 20;

// One encode input. The text is already GB18030, the encoding CreateQrCode takes. No two requests
// share a colour pair, so the colours left behind by the last call identify which request it was.
struct Request {
    std::string text;  // GB18030
    pixmond::Colour background;
    pixmond::Colour foreground;
};

// Byte mode with Chinese (the converter runs in every thread), alphanumeric and numeric.
std::vector<Request> Requests() {
    std::vector<Request> out;
    for (int t = 0; t < kThreads; ++t) {
        const auto n = static_cast<std::uint32_t>(t);
        // Colours shift by n per thread, so all 12 background and foreground pairs differ. The
        // Chinese text also makes every thread run the converter.
        out.push_back({pixmond::FromUtf8("线程" + std::to_string(t) + "：你好，二维码"), 0xFFFFF0 - n, 0x000010 + n});
        out.push_back({"THREAD " + std::to_string(t), 0xF0F0F0 + n, 0x100000 + n});
        // 200 + t copies of one digit: numeric mode, with a different length in each thread.
        out.push_back({std::string(200 + t, static_cast<char>('0' + t)), 0xEEEEEE - n, 0x202020 + n});
    }
    return out;
}

TEST(Concurrency, CreateQrCodeCalledAtOnceGivesEveryCallerItsOwnPicture) {
    // The single-threaded results made first are the reference that every threaded call must match
    // byte for byte.
    const auto requests = Requests();
    std::vector<std::vector<std::uint8_t>> expected;
    std::vector<pixmond::ByteMatrix> matrices;
    for (const Request& r : requests) {
        expected.push_back(pixmond::CreateQrCode(r.text, "M", 150, 120, r.background, r.foreground));
        // The matrix is read from the process-wide record straight after each sequential call, so
        // the last-call check below has the symbol each request leaves behind.
        matrices.push_back(pixmond::SharedQrCode().GetMatrix());
    }

    // Each thread counts only in its own element, so no two threads write the same int.
    std::vector<int> mismatches(kThreads, 0);
    {
        // The jthreads join when this block ends, so the counts are read only after every thread
        // has finished.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int k = 0; k < kCallsPerThread; ++k) {
                    // Index (t + k) mod 12 starts each thread on a different request. Twenty calls
                    // wrap past the 12 requests, so each thread repeats some of them.
                    const std::size_t i = static_cast<std::size_t>((t + k) % static_cast<int>(requests.size()));
                    const Request& r = requests[i];
                    if (pixmond::CreateQrCode(r.text, "M", 150, 120, r.background, r.foreground) != expected[i])
                        ++mismatches[static_cast<std::size_t>(t)];
                    // Readers of the process-wide record run beside the writers.
                    (void)pixmond::SharedQrCode();
                    (void)pixmond::ForegroundColour();
                }
            });
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0) << "thread " << t;

    // The record and the two colours left behind all come from the same, last, call.
    const auto last = std::find_if(requests.begin(), requests.end(), [](const Request& r) {
        // Which thread wrote last is unknown. Because colour pairs are unique, at most one request
        // can match both colours.
        return r.background == pixmond::BackgroundColour() && r.foreground == pixmond::ForegroundColour();
    });
    ASSERT_NE(last, requests.end());
    // The shared matrix must be the one that same request produced, which catches a record and
    // colours written by different calls.
    EXPECT_EQ(pixmond::SharedQrCode().GetMatrix(), matrices[static_cast<std::size_t>(last - requests.begin())]);
}

// Each thread writes only into its own record, so nothing process-wide is involved.
TEST(Concurrency, CreateQrCodeIntoOnManyThreadsMatchesOneThread) {
    const auto requests = Requests();
    std::vector<std::vector<std::uint8_t>> expected;
    for (const Request& r : requests) {
        // A fresh record for each reference, so every expected picture comes from a clean start.
        pixmond::QrCode record;
        expected.push_back(pixmond::CreateQrCodeInto(record, r.text, "Q", 90, 90, r.background, r.foreground));
    }
    std::vector<int> mismatches(kThreads, 0);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // One record per thread is reused across 20 calls of different modes and lengths,
                // so a call must not be affected by what the previous call left in it.
                pixmond::QrCode record;
                for (int k = 0; k < kCallsPerThread; ++k) {
                    // t * 5 starts the threads at requests 0, 5, 10 and 3 (15 mod 12).
                    const std::size_t i = static_cast<std::size_t>((t * 5 + k) % static_cast<int>(requests.size()));
                    const Request& r = requests[i];
                    if (pixmond::CreateQrCodeInto(record, r.text, "Q", 90, 90, r.background, r.foreground) !=
                        expected[i])
                        ++mismatches[static_cast<std::size_t>(t)];
                }
            });
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

// Every call passes the same 777, so the seeds can only differ through NextColourSeed itself.
TEST(Concurrency, ColourSeedsTakenAtOnceInTheSameMillisecondAllDiffer) {
    constexpr int kDraws = 2000;
    std::vector<std::vector<std::uint32_t>> seeds(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Each thread appends only to its own vector.
                for (int k = 0; k < kDraws; ++k) seeds[static_cast<std::size_t>(t)].push_back(pixmond::NextColourSeed(777));
                (void)pixmond::RandomColour();
            });
    }
    std::set<std::uint32_t> all;
    for (const auto& s : seeds) all.insert(s.begin(), s.end());
    // The set drops repeats, so a size of 4 × 2000 = 8000 means no seed came up twice, within a
    // thread or across threads.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kDraws));
}

}  // namespace

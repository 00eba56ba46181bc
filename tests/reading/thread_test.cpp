// Reading from several threads at once, as the window does off its own thread: each thread's
// codes come back whole and its own.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <thread>
#include <vector>

#include "pictures.h"
#include "pixmond/reading/read_codes.h"

using namespace readingtest;

TEST(ReadingThreads, EachThreadReadsItsOwnCodes) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 8;
    // Made before the threads start: Qt's painting is not what is under test.
    std::vector<QImage> pictures;
    std::vector<std::string> texts;
    for (int t = 0; t < kThreads; ++t) {
        texts.push_back("线程 " + std::to_string(t) + " https://example.com/" + std::string(static_cast<std::size_t>(t) * 7, 'x'));
        // Inverted, so every read goes past zbar's plain look to a copy.
        pictures.push_back(Inverted(Turned(Draw(SymbolOf(texts.back(), "LMQH"[t]), 3), 12.0 * t)));
    }
    std::vector<int> right(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                const auto found = pixmond::reading::ReadCodes(View(pictures[static_cast<std::size_t>(t)]));
                if (found.size() == 1 && found[0].bytes == texts[static_cast<std::size_t>(t)]) ++right[static_cast<std::size_t>(t)];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(right[static_cast<std::size_t>(t)], kRounds) << "thread " << t;
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

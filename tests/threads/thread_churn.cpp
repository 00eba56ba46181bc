// Starts and ends threads over and over, each making symbols and PNG pictures, so that whatever a
// thread leaves behind at its end is met by the next ones. Where a thread's objects are destroyed
// after their storage is freed, this crashes the process (at once where freed memory is filled,
// as under Wine's heap checking); ctest runs it as several processes, each of which must end
// with status 0 having checked every picture.
//   thread_churn ROUNDS THREADS
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "pixmond/qr.h"
#include "pixmond/render/png.h"
#include "pixmond/workspace.h"

namespace {

struct Work {
    std::string text;
    pixmond::Level level;
};

bool SameModules(const pixmond::Symbol& a, const pixmond::Symbol& b) {
    if (a.size() != b.size() || a.mask() != b.mask()) return false;
    for (int y = 0; y < a.size(); ++y)
        for (int x = 0; x < a.size(); ++x)
            if (a.dark(x, y) != b.dark(x, y)) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: thread_churn ROUNDS THREADS\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]), threads = std::atoi(argv[2]);
    if (rounds < 1 || threads < 1) {
        std::fprintf(stderr, "thread_churn: ROUNDS and THREADS are whole numbers of at least 1\n");
        return 2;
    }
    // Different modes and versions, so buffers grow and shrink from one call to the next.
    const std::vector<Work> work = {{"线程：你好，二维码", pixmond::Level::H},
                                    {std::string(700, '7'), pixmond::Level::M},
                                    {"HTTPS://EXAMPLE.COM/PIXMOND", pixmond::Level::Q},
                                    {std::string(300, 'x'), pixmond::Level::L}};
    std::vector<pixmond::Symbol> expected;
    std::vector<std::vector<std::uint8_t>> expectedPng;
    for (const Work& w : work) {
        expected.push_back(pixmond::Encode(w.text, w.level));
        expectedPng.push_back(pixmond::render::Png(expected.back(), {120, 120}));
    }

    long checked = 0, wrong = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<long> done(static_cast<std::size_t>(threads)), bad(static_cast<std::size_t>(threads));
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&, t] {
                const auto i = static_cast<std::size_t>(round + t) % work.size();
                const auto u = static_cast<std::size_t>(t);
                // The calls that make their own scratch, then a workspace and a writer of the
                // thread's own, ended with it.
                bad[u] += !SameModules(pixmond::Encode(work[i].text, work[i].level), expected[i]);
                bad[u] += pixmond::render::Png(expected[i], {120, 120}) != expectedPng[i];
                pixmond::Workspace workspace;
                pixmond::render::PngWriter writer;
                for (std::size_t k = 0; k < work.size(); ++k) {
                    bad[u] += !SameModules(pixmond::Encode(work[k].text, work[k].level, {}, workspace), expected[k]);
                    std::vector<std::uint8_t> png;
                    writer.Write(expected[k], {120, 120},
                                 [&](std::span<const std::uint8_t> b) { png.insert(png.end(), b.begin(), b.end()); });
                    bad[u] += png != expectedPng[k];
                }
                done[u] = 2 + 2 * static_cast<long>(work.size());
            });
        for (std::thread& t : pool) t.join();
        for (int t = 0; t < threads; ++t) {
            checked += done[static_cast<std::size_t>(t)];
            wrong += bad[static_cast<std::size_t>(t)];
        }
    }
    const long want = static_cast<long>(rounds) * threads * (2 + 2 * static_cast<long>(work.size()));
    std::printf("thread_churn: %d rounds of %d threads, %ld results checked, %ld wrong\n", rounds, threads, checked,
                wrong);
    return checked == want && wrong == 0 ? 0 : 1;
}

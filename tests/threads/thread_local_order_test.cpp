// A check of the toolchain, not of Pixmond: does a thread's thread_local storage outlive the
// destructors of its thread_local objects? The C++ standard says it must. MinGW-w64's emulated
// TLS (winpthreads) frees the storage first, so a destructor that touches another thread_local
// of its thread meets a new, zeroed copy, and one that frees a buffer frees memory that may
// already belong to someone else.
//
// Where the toolchain has that fault, the project must keep no object in thread_local storage:
// the second half checks our own sources (listed at configure time, see CMakeLists.txt) for any.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "thread_local_sources.h"  // kThreadLocalLines: each "file:line: text" that declares one

namespace {

struct Partner {
    int value = 0;
    ~Partner() { value = -1; }  // a destructor, so that its storage is released at thread exit
};

thread_local Partner partner;

// What the last observer saw of its thread's partner as it was destroyed. Not a member: where the
// storage is freed first, the observer's own members are freed memory by then too.
std::atomic<int> g_seenAtExit{0};

struct Observer {
    // The partner was made before the observer, so it is destroyed after it: its value must still
    // be the one set on this thread.
    ~Observer() { g_seenAtExit = partner.value; }
    void Arm() { g_seenAtExit = 0; }  // makes the thread construct its observer
};

thread_local Observer observer;

// What an observer's destructor saw of its partner, on one thread that ends.
int SeenAtThreadExit() {
    std::thread([] {
        partner.value = 42;
        observer.Arm();
    }).join();
    return g_seenAtExit;
}

bool ToolchainFreesThreadLocalsFirst() {
    for (int i = 0; i < 20; ++i)
        if (SeenAtThreadExit() != 42) return true;
    return false;
}

}  // namespace

TEST(ThreadLocalOrder, NoThreadLocalObjectsWhereTheToolchainFreesTheirStorageFirst) {
    const bool faulty = ToolchainFreesThreadLocalsFirst();
    std::string found;
    for (const char* line : kThreadLocalLines) found += std::string("\n  ") + line;
    std::printf("this toolchain %s a thread's thread_local storage before the destructors run\n",
                faulty ? "FREES" : "keeps");
    EXPECT_TRUE(!faulty || found.empty())
        << "This toolchain frees a thread's thread_local storage before running the destructors of its "
           "thread_local objects, so the project must not keep objects in thread_local storage; these "
           "lines do:"
        << found;
}

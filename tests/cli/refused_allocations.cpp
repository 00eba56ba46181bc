// operator new that refuses every allocation once a count runs out, for internal_error_test.cpp.
// A file of its own, so that the compiler sees no caller pair this new with free.
#include <atomic>
#include <cstdlib>
#include <new>

std::atomic<long> g_allocationsLeft{-1};

void* operator new(std::size_t size) {
    for (long left = g_allocationsLeft.load(); left >= 0; left = g_allocationsLeft.load()) {
        if (left == 0) throw std::bad_alloc();
        if (g_allocationsLeft.compare_exchange_weak(left, left - 1)) break;
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

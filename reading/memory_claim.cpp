#include <condition_variable>
#include <mutex>
#include <new>

#include "memory_headroom.h"

namespace pixmond::reading::detail {
namespace {

std::mutex claimsMutex;
std::condition_variable claimsReleased;
std::uint64_t claimed = 0;  // guarded by claimsMutex

}  // namespace

MemoryClaim::MemoryClaim(std::uint64_t bytes) : bytes_(bytes) {
    std::unique_lock lock(claimsMutex);
    // A claim that does not fit beside the others waits for them to go (no claim is held while
    // another is made, so they do go), and is refused only when it does not fit alone.
    for (;;) {
        const std::optional<std::uint64_t> room = MemoryHeadroom();
        if (!room || (*room >= claimed && *room - claimed >= bytes)) break;
        if (claimed == 0) throw std::bad_alloc();
        claimsReleased.wait(lock);
    }
    claimed += bytes;
}

MemoryClaim::~MemoryClaim() {
    {
        const std::scoped_lock lock(claimsMutex);
        claimed -= bytes_;
    }
    claimsReleased.notify_all();
}

}  // namespace pixmond::reading::detail

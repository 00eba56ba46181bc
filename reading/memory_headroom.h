#pragma once
// How much more memory this process may take before a limit set on it refuses an allocation,
// and claims on that room for code that cannot survive a refusal. zbar does not check its own
// allocations: a scan that runs out of memory inside it ends the process. So what a scan may
// take is claimed before zbar is called, and a claim that does not fit is refused as
// std::bad_alloc, which every face reports as running out of memory.

#include <cstdint>
#include <optional>

namespace pixmond::reading::detail {

// Bytes the process may still take: on Linux the smaller room under its address-space and data
// limits (RLIMIT_AS, RLIMIT_DATA) at its current use; on Windows under its job's memory limits
// and the system's commit limit. nullopt when no limit is set (Linux) or the room cannot be
// told.
std::optional<std::uint64_t> MemoryHeadroom() noexcept;

// Room for `bytes` more, held until the claim goes. Claims held at the same time, on any
// thread, are added up: a claim that does not fit beside those held waits until they go. Throws
// std::bad_alloc when the bytes do not fit the headroom with no other claim held; never when no
// limit is set. A thread holding a claim must not make another.
class MemoryClaim {
public:
    explicit MemoryClaim(std::uint64_t bytes);
    ~MemoryClaim();
    MemoryClaim(const MemoryClaim&) = delete;
    MemoryClaim& operator=(const MemoryClaim&) = delete;

private:
    std::uint64_t bytes_;
};

}  // namespace pixmond::reading::detail

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "memory_headroom.h"

namespace pixmond::reading::detail {
namespace {

// The soft limit, or nullopt when there is none.
std::optional<std::uint64_t> Limit(int resource) noexcept {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace

std::optional<std::uint64_t> MemoryHeadroom() noexcept {
    const std::optional<std::uint64_t> addressLimit = Limit(RLIMIT_AS), dataLimit = Limit(RLIMIT_DATA);
    if (!addressLimit && !dataLimit) return std::nullopt;
    // The process's address space and its data (data and stack, a little more than the data
    // limit counts), in pages. Unreadable: assume nothing is left rather than crash in zbar.
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    const int fields = std::fscanf(statm, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text, &library, &data);
    std::fclose(statm);
    if (fields != 6) return 0;
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const auto roomUnder = [](std::optional<std::uint64_t> limit, std::uint64_t used) {
        return !limit ? UINT64_MAX : *limit > used ? *limit - used : 0;
    };
    return std::min(roomUnder(addressLimit, size * page), roomUnder(dataLimit, data * page));
}

}  // namespace pixmond::reading::detail

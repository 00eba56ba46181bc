#include <windows.h>
#include <psapi.h>

#include <algorithm>

#include "memory_headroom.h"

namespace pixmond::reading::detail {

std::optional<std::uint64_t> MemoryHeadroom() noexcept {
    // The system's commit limit binds every process; a job may bind this one more tightly.
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) return std::nullopt;
    std::uint64_t room = std::min<std::uint64_t>(status.ullAvailPageFile, status.ullAvailVirtual);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION job{};
    // Fails when the process is in no job: then no job's limit binds it.
    if (::QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof job, nullptr)) {
        const DWORD flags = job.BasicLimitInformation.LimitFlags;
        if (flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) {
            PROCESS_MEMORY_COUNTERS_EX counters{};
            counters.cb = sizeof counters;
            if (!::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                        sizeof counters))
                return 0;
            const std::uint64_t limit = job.ProcessMemoryLimit, used = counters.PrivateUsage;
            room = std::min<std::uint64_t>(room, limit > used ? limit - used : 0);
        }
        if (flags & JOB_OBJECT_LIMIT_JOB_MEMORY) {
            // The job's use now is at most its peak: the room is at least this.
            const std::uint64_t limit = job.JobMemoryLimit, used = job.PeakJobMemoryUsed;
            room = std::min<std::uint64_t>(room, limit > used ? limit - used : 0);
        }
    }
    return room;
}

}  // namespace pixmond::reading::detail

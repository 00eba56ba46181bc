#include "core/batch_page.h"

#include <system_error>

#include "core/paths.h"
#include "core/settings.h"

namespace pixmond::app {

std::string FileAddress(const std::filesystem::path& absolute) {
    const std::u8string generic = absolute.generic_u8string();
    const std::string path(generic.begin(), generic.end());
    return std::string(path.starts_with('/') ? "file://" : "file:///") + PercentEncode(path, "/:");
}

std::string BatchPageAddress(std::string_view configured, std::string_view programFolder) {
    if (!configured.empty()) return std::string(configured);
    if (programFolder.empty()) return {};
    const std::filesystem::path folder = PathFromUtf8(programFolder);
    std::string_view candidates = PIXMOND_BATCH_PAGE_PATHS;
    while (!candidates.empty()) {
        const auto bar = candidates.find('|');
        const std::string_view relative = candidates.substr(0, bar);
        candidates = bar == std::string_view::npos ? std::string_view() : candidates.substr(bar + 1);
        std::error_code error;
        const std::filesystem::path page = folder / PathFromUtf8(relative);
        // Filesystem errors land in error instead of throwing, so a candidate that is missing or
        // cannot be resolved is skipped and the next one is tried.
        if (!std::filesystem::is_regular_file(page, error)) continue;
        const std::filesystem::path canonical = std::filesystem::canonical(page, error);
        if (!error) return FileAddress(canonical);
    }
    return {};
}

}  // namespace pixmond::app

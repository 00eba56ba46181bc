/*
 * Replaces through std::rename; on failure, errno is returned at once as a generic_category code.
 */
#include "pixmond/files/replace.h"

#include <cerrno>
#include <cstdio>

namespace pixmond::files {

std::error_code AtomicReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return {};
    return {errno, std::generic_category()};
}

}  // namespace pixmond::files

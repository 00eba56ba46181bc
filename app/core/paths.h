#pragma once
// Paths from and to UTF-8 texts, so that the windows hand paths around as text on every system
// (Windows paths are wide strings underneath).

#include <filesystem>
#include <string>
#include <string_view>

namespace pixmond::app {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace pixmond::app

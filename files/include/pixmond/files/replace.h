#pragma once
// Replacing a file in one step: the command line and the window put a finished picture in
// place of the old one with it, so a reader sees the old file or the new one, never neither.

#include <filesystem>
#include <system_error>

namespace pixmond::files {

// Puts the file `from` in place of `to` in one step (a missing `to` is simply made): rename on
// POSIX systems, MoveFileExW replacing and writing through on Windows. When it fails, both files
// are as they were, and the reason is an errno value (std::generic_category), so that a message
// reads the same on both systems; a folder at `to` is EISDIR.
std::error_code AtomicReplace(const std::filesystem::path& from, const std::filesystem::path& to);

#ifdef _WIN32
// The errno value that says what a Windows error (GetLastError) means; EIO for the others.
int ErrnoOfSystemError(unsigned long error);
#endif

}  // namespace pixmond::files

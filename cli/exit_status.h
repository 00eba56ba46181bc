#pragma once
// The command line's exit statuses, for every part of it (--decode gives 1 and 2 meanings of
// its own: see decode.cpp).

namespace pixmond::cli {

inline constexpr int kWritten = 0;
// The module refused the text (too long, nothing to encode, a size it does not draw).
inline constexpr int kRefused = 1;
// A usage or input error: an option, a text that is not UTF-8, a file that cannot be written.
inline constexpr int kUsageError = 2;
// The program could not go on for a reason of its own: out of memory, or a fault in it.
inline constexpr int kInternalError = 3;
// Standard output's reader closed it before the end (`| head -c 2`): nothing is said, as a
// reader that has read enough is no fault. 128 + SIGPIPE, the status a shell shows for a program
// that SIGPIPE ended, on Windows too.
inline constexpr int kReaderGone = 141;

}  // namespace pixmond::cli

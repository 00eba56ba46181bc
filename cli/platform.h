#pragma once
// What the command line needs from the system, one implementation for POSIX systems
// (platform_posix.cpp) and one for Windows (platform_windows.cpp). Everything else in cli/ is
// the same on both. Paths are UTF-8 strings everywhere; errors are errno values, so that a
// message reads the same on both systems.

#include <sys/types.h>
#ifndef _WIN32
#include <signal.h>
#endif

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pixmond::cli {

// The program's arguments as UTF-8, without the program's name. Windows reads them from the
// wide command line, so that a Chinese text or file name arrives whole whatever the code page.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Made ready before anything is read or written: a closed pipe becomes a write error instead of
// a silent death; on Windows standard input and output carry bytes unchanged (no text mode), a
// console shows UTF-8 and ANSI colours, and Ctrl+C acts as SIGINT does (see the classes below).
void PrepareProcess();

// Writes up to size bytes, as write(2): the count written, or -1 with errno set. A pipe whose
// reader has closed it is EPIPE on every system, and a short write is one on every system.
long WriteSome(int fd, const void* data, std::size_t size);
// Closes a descriptor of the program's own; 0 or an errno.
int CloseFile(int fd);

// Whether the stream is an interactive terminal (on Windows, a console).
bool IsTerminal(std::FILE* stream);
// Whether a terminal acts on the escape sequences of colours and line clearing, rather than
// showing them as text: always on POSIX systems (TERM and NO_COLOR are asked elsewhere); on
// Windows, whether the console took virtual-terminal mode in PrepareProcess, which Wine's
// console and consoles before Windows 10 refuse. False for a stream that is no terminal.
bool TerminalTakesEscapes(std::FILE* stream);

// Whether the program was started with a console of its own and nothing else in it, as a double
// click in Explorer starts it: standard input is that console, and no shell shares it. Never on
// POSIX systems.
bool StartedInOwnConsole();
// Waits until a key is pressed in the console (Windows; returns at once elsewhere).
void WaitForKeyPress();

// The width of the terminal (console window) the stream shows on, in columns; 0 when it is none
// or does not say.
int TerminalColumns(std::FILE* stream);

// A path from UTF-8 and back, the same bytes on every system.
inline std::filesystem::path Utf8Path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

// fopen by a UTF-8 path; the descriptor is not inherited by child processes.
std::FILE* OpenFile(const std::string& path, const char* mode);

// A new file of that name, open for reading and writing and private to the user; -1 with errno
// set when it exists or cannot be made.
int CreateNewFile(const std::string& path);
// Gives a finished file the permissions the umask allows (POSIX), 0 or an errno.
int MakeReadable(int fd);
// Renames a file over another, replacing it in one step; 0 or an errno.
int RenameOver(const std::string& from, const std::string& to);
void RemoveFile(const std::string& path);
// Fills with random bytes; false with errno set when the system gives none.
bool RandomBytes(void* buffer, std::size_t size);
// A descriptor of its own for standard input, or -1 with errno set.
int DuplicateStdin();
// A temporary file nobody else sees and nothing is left of however the program ends, in
// TemporaryFolder(); -1 with errno set.
int OpenUnnamedTemporaryFile();
std::string TemporaryFolder();

// While alive, the calling thread holds the termination signals back (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT; on Windows Ctrl+C, Ctrl+Break and the console closing): one that arrives meanwhile
// ends the program when the blocker goes (status 128 + its number), after the file is complete.
class TerminationSignalsBlocked {
public:
    TerminationSignalsBlocked();
    ~TerminationSignalsBlocked();
    TerminationSignalsBlocked(const TerminationSignalsBlocked&) = delete;
    TerminationSignalsBlocked& operator=(const TerminationSignalsBlocked&) = delete;

private:
#ifndef _WIN32
    sigset_t previous_;  // the thread's signal mask before
#endif
};

// While alive, termination signals do not end the program but wait to be taken by Take; made
// before any thread starts, it covers every thread.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld();
    ~TerminationSignalsHeld();
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;
    // The number of a signal that came, waiting up to `wait` for one; 0 when none did.
    int Take(std::chrono::milliseconds wait);

private:
#ifndef _WIN32
    sigset_t previous_;
#endif
};

}  // namespace pixmond::cli

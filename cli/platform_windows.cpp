// rand_s, the C runtime's random numbers from the system, is declared only when asked for.
#define _CRT_RAND_S
#include "cli/platform.h"

#include "pixmond/files/replace.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace pixmond::cli {
namespace {

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string Utf8(const wchar_t* wide, std::size_t length) {
    if (length == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// Ctrl+C and its kin, as signals: the console calls the handler on a thread of its own. While
// files are being finished (g_blocking) it waits for them; while a batch holds the signals
// (g_held) it leaves the signal to the batch; otherwise the program ends at once with the
// status a shell gives a program that SIGINT ended on Linux.
std::atomic<int> g_blocking{0};
// Whether standard output and standard error, consoles, took virtual-terminal mode.
bool g_escapesOut = false;
bool g_escapesErr = false;
std::atomic<bool> g_held{false};
std::atomic<int> g_pending{0};

int SignalOf(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            return SIGINT;
        default:  // the console closing, the user logging off, the system shutting down
            return SIGTERM;
    }
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    const int signal = SignalOf(event);
    g_pending = signal;
    if (g_held) return TRUE;
    while (g_blocking > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::fflush(stdout);
    ExitProcess(128 + static_cast<UINT>(signal));
}

}  // namespace

std::vector<std::string> Utf8Arguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i) args.push_back(Utf8(wide[i], wcslen(wide[i])));
    LocalFree(wide);
    return args;
}

void PrepareProcess() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A console shows our UTF-8 as UTF-8 and our colour sequences as colours. A redirected
    // stream gets the bytes as they are, as on Linux.
    if (IsTerminal(stdout) || IsTerminal(stderr)) SetConsoleOutputCP(CP_UTF8);
    // A console that refuses the mode (Wine's, and those before Windows 10) would show the
    // sequences as text: then none are written.
    const auto takeEscapes = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        DWORD mode = 0;
        if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return false;
        if (!SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
        // Wine's console window takes the mode and still shows the sequences as text. A
        // sequence that does nothing tells: a console that acts on it leaves the cursor where it
        // was; one that shows it moves on, and the text is wiped again.
        CONSOLE_SCREEN_BUFFER_INFO before{}, after{};
        if (!GetConsoleScreenBufferInfo(handle, &before)) return false;
        DWORD written = 0;
        if (!WriteConsoleA(handle, "\x1b[0m", 4, &written, nullptr)) return false;
        if (!GetConsoleScreenBufferInfo(handle, &after)) return false;
        if (after.dwCursorPosition.X == before.dwCursorPosition.X && after.dwCursorPosition.Y == before.dwCursorPosition.Y)
            return true;
        FillConsoleOutputCharacterW(handle, L' ', written, before.dwCursorPosition, &written);
        SetConsoleCursorPosition(handle, before.dwCursorPosition);
        return false;
    };
    g_escapesOut = takeEscapes(STD_OUTPUT_HANDLE);
    g_escapesErr = takeEscapes(STD_ERROR_HANDLE);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

// WriteFile rather than the C runtime's write: that one calls a short write (a pipe whose
// reader goes halfway) a failure with EINVAL, and a pipe without a reader EINVAL too.
long WriteSome(int fd, const void* data, std::size_t size) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    DWORD written = 0;
    const auto ask = static_cast<DWORD>(std::min<std::size_t>(size, DWORD{1} << 30));
    if (!WriteFile(handle, data, ask, &written, nullptr)) {
        errno = files::ErrnoOfSystemError(GetLastError());
        return -1;
    }
    return static_cast<long>(written);
}

int CloseFile(int fd) { return _close(fd) == 0 ? 0 : errno; }

bool IsTerminal(std::FILE* stream) {
    // _isatty also says yes for NUL and other character devices: only a console is a terminal.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool TerminalTakesEscapes(std::FILE* stream) {
    if (!IsTerminal(stream)) return false;
    return stream == stderr ? g_escapesErr : stream == stdout ? g_escapesOut : false;
}

bool StartedInOwnConsole() {
    // Explorer gives a console program a new console; a shell's program shares the shell's.
    DWORD processes[2];
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    return input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode) && GetConsoleProcessList(processes, 2) == 1;
}

void WaitForKeyPress() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record{};
    DWORD read = 0;
    while (ReadConsoleInputW(input, &record, 1, &read)) {
        if (read == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
}

int TerminalColumns(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(handle, &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    // N: not inherited by child processes.
    return _wfopen(Wide(path).c_str(), Wide(std::string(mode) + "N").c_str());
}

int CreateNewFile(const std::string& path) {
    return _wopen(Wide(path).c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int MakeReadable(int) { return 0; }  // a new file already has its folder's permissions

int RenameOver(const std::string& from, const std::string& to) {
    return files::AtomicReplace(Utf8Path(from), Utf8Path(to)).value();
}

void RemoveFile(const std::string& path) { DeleteFileW(Wide(path).c_str()); }

bool RandomBytes(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (std::size_t i = 0; i < size; ++i) {
        unsigned int r = 0;
        if (rand_s(&r) != 0) {
            errno = EIO;
            return false;
        }
        bytes[i] = static_cast<unsigned char>(r);
    }
    return true;
}

int DuplicateStdin() {
    const int fd = _dup(_fileno(stdin));
    if (fd >= 0) _setmode(fd, _O_BINARY);
    return fd;
}

std::string TemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    return n ? Utf8(folder, n) : std::string(".");
}

// Deleted by the system when its last handle closes, however the program ends.
int OpenUnnamedTemporaryFile() {
    const std::string folder = TemporaryFolder();
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[8];
        if (!RandomBytes(random, sizeof random)) return -1;
        std::string name = folder + "pixmond-list.";
        for (const unsigned char r : random) name += static_cast<char>('a' + r % 26);
        const HANDLE handle = CreateFileW(Wide(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            errno = files::ErrnoOfSystemError(GetLastError());
            return -1;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
        if (fd < 0) CloseHandle(handle);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

TerminationSignalsBlocked::TerminationSignalsBlocked() { ++g_blocking; }
TerminationSignalsBlocked::~TerminationSignalsBlocked() { --g_blocking; }

TerminationSignalsHeld::TerminationSignalsHeld() { g_held = true; }
TerminationSignalsHeld::~TerminationSignalsHeld() { g_held = false; }

int TerminationSignalsHeld::Take(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (true) {
        if (const int signal = g_pending.exchange(0)) return signal;
        if (std::chrono::steady_clock::now() >= until) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace pixmond::cli

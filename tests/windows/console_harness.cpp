// Runs pixmond-cli.exe in a console of Wine's own window, as a user would see it, and writes
// what the console shows to a file (UTF-8), for console.sh:
//   console_harness colour OUT CLI       CLI "你好" in a new console shared with the harness
//   console_harness alone OUT CLI        CLI with no arguments in a console of its own, as a
//                                        double click in Explorer starts it; then a key pressed
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Wide(const char* utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
    out.pop_back();
    return out;
}

// The console's rows up to the cursor, trailing spaces dropped.
std::string Screen() {
    const HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(out, &info)) return "(no console)\n";
    std::string text;
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(out, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &read);
        row.resize(read);
        while (!row.empty() && row.back() == L' ') row.pop_back();
        text += Utf8(row) + "\n";
    }
    CloseHandle(out);
    return text;
}

void Write(const char* path, const std::string& text) {
    if (std::FILE* f = std::fopen(path, "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

PROCESS_INFORMATION Start(const std::wstring& commandLine, DWORD flags = 0) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &process))
        process.hProcess = nullptr;
    return process;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string mode = argv[1];
    const char* result = argv[2];
    const std::wstring cli = L"\"" + Wide(argv[3]) + L"\"";
    FreeConsole();
    if (mode == "colour") {
        if (!AllocConsole()) return 3;
        const PROCESS_INFORMATION p = Start(cli + L" \u4f60\u597d");
        if (!p.hProcess) return 4;
        WaitForSingleObject(p.hProcess, 60000);
        Write(result, Screen());
        return 0;
    }
    if (mode == "alone") {
        // What the report says: whether the program still ran a second after its console showed
        // the word on the key (a machine under load prints slowly, and a key pressed before the
        // program waits for one is flushed away), its console's rows then, and whether a key
        // ended it and with which status.
        const PROCESS_INFORMATION p = Start(cli, CREATE_NEW_CONSOLE);
        if (!p.hProcess) return 4;
        // Not attached to its console before it has settled: it tells a double click by being
        // alone in its console. Settled: no CPU time taken for a second.
        std::uint64_t last = 0;
        for (int i = 0, still = 0; i < 240 && still < 4 && WaitForSingleObject(p.hProcess, 250) == WAIT_TIMEOUT; ++i) {
            FILETIME created, exited, kernel, user;
            GetProcessTimes(p.hProcess, &created, &exited, &kernel, &user);
            const std::uint64_t used = (std::uint64_t{kernel.dwHighDateTime} << 32 | kernel.dwLowDateTime) +
                                       (std::uint64_t{user.dwHighDateTime} << 32 | user.dwLowDateTime);
            still = used == last ? still + 1 : 0;
            last = used;
        }
        std::string screen = "(not attached)\n";
        const bool attached = AttachConsole(p.dwProcessId);
        for (int i = 0; attached && i < 300 && WaitForSingleObject(p.hProcess, 100) == WAIT_TIMEOUT; ++i) {
            screen = Screen();
            if (screen.find("Press any key") != std::string::npos) break;
        }
        const bool waited = attached && WaitForSingleObject(p.hProcess, 1000) == WAIT_TIMEOUT;
        if (waited) {
            screen = Screen();
            const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, 0, nullptr);
            INPUT_RECORD keys[2]{};
            for (int i = 0; i < 2; ++i) {
                keys[i].EventType = KEY_EVENT;
                keys[i].Event.KeyEvent.bKeyDown = i == 0;
                keys[i].Event.KeyEvent.wRepeatCount = 1;
                keys[i].Event.KeyEvent.wVirtualKeyCode = VK_SPACE;
                keys[i].Event.KeyEvent.uChar.UnicodeChar = L' ';
            }
            DWORD written = 0;
            WriteConsoleInputW(input, keys, 2, &written);
            CloseHandle(input);
        }
        const bool ended = WaitForSingleObject(p.hProcess, 10000) == WAIT_OBJECT_0;
        DWORD status = 259;
        GetExitCodeProcess(p.hProcess, &status);
        if (!ended) TerminateProcess(p.hProcess, 99);
        Write(result, std::string("waited ") + (waited ? "yes" : "no") + "\nended by a key " + (ended ? "yes" : "no") +
                          "\nstatus " + std::to_string(status) + "\n" + screen);
        return 0;
    }
    return 2;
}

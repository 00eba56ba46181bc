// pixmond.exe: the window on Windows.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "core/build_settings.h"
#include "core/messages.h"
#include "core/user_settings.h"
#include "main_window.h"
#include "picture_accessible.h"
#include "platform.h"
#include "pixmond/qr.h"
#include "text.h"

namespace {

// A failure no window could take (the first window could not be made, say on a desktop with no
// display): told in a message box, and on standard error for a console that started us.
void TellStartFailure(pixmond::app::Platform& platform) noexcept {
    try {
        const pixmond::app::Message message = pixmond::app::FailureMessage(std::current_exception());
        std::fprintf(stderr, "pixmond: %s\n", message.text.c_str());
        std::fflush(stderr);
        platform.ShowMessage(message);
    } catch (...) {
        // Nothing is left to tell the user with; the status still says it failed.
    }
}

}  // namespace

// No exception leaves this function: a failure ends the program with status 1, after a message.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Held until the process ends: while it exists, the installer and the uninstaller ask the
    // user to close the program before they touch its files.
    [[maybe_unused]] const HANDLE running = CreateMutexW(nullptr, FALSE, PIXMOND_RUNNING_MUTEX);
    // For as long as the window lives: a screen reader's questions about the picture come through COM.
    const pixmond::app::win32::ComApartment com;
    pixmond::app::win32::SystemPlatform platform;
    try {
        pixmond::ModuleInit();
        pixmond::app::win32::Window::RegisterClasses(instance);
        pixmond::app::win32::MainWindow window(platform, pixmond::app::BuildSettings());
        platform.SetOwner(window.Handle());
        // %APPDATA% read as UTF-16, so that a user's folder of any name holds the settings.
        const bool maximised = window.UseSettingsFile(pixmond::app::SettingsPath(
            [](const char* name) -> std::optional<std::string> {
                const wchar_t* value = _wgetenv(pixmond::app::win32::Wide(name).c_str());
                return value ? std::optional<std::string>(pixmond::app::win32::Utf8(value)) : std::nullopt;
            },
            true));
        ShowWindow(window.Handle(), maximised && (show == SW_SHOWNORMAL || show == SW_SHOWDEFAULT) ? SW_SHOWMAXIMIZED : show);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) pixmond::app::win32::Deliver(message);
        return static_cast<int>(message.wParam);
    } catch (...) {
        TellStartFailure(platform);
        return 1;
    }
}

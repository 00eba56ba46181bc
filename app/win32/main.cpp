// pixmond.exe: the window on Windows.
#include <windows.h>

#include "core/build_settings.h"
#include "main_window.h"
#include "platform.h"
#include "pixmond/qr.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    pixmond::ModuleInit();
    pixmond::app::win32::Window::RegisterClasses(instance);
    pixmond::app::win32::SystemPlatform platform;
    pixmond::app::win32::MainWindow window(platform, pixmond::app::BuildSettings());
    ShowWindow(window.Handle(), show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) pixmond::app::win32::Deliver(message);
    return static_cast<int>(message.wParam);
}

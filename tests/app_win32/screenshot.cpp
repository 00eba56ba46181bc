// Not a test: shows the main window, generates a code of a Chinese text, and writes what the
// screen then shows of the window as a 24-bit BMP file (bmp_to_png.py makes the PNG of docs/).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "main_window.h"
#include "platform.h"
#include "pixmond/qr.h"
#include "text.h"

using namespace pixmond::app::win32;

namespace {

void Pump(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Deliver(message);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: app_win32_screenshot OUTPUT.bmp\n");
        return 2;
    }
    pixmond::ModuleInit();
    Window::RegisterClasses(GetModuleHandleW(nullptr));
    SystemPlatform platform;
    MainWindow window(platform, {});
    ShowWindow(window.Handle(), SW_SHOW);
    SetForegroundWindow(window.Handle());
    window.SetEditText("你好，Pixmond！扫一扫就能读到这段中文。");
    SendMessageW(window.ControlNamed("按钮3"), BM_CLICK, 0, 0);
    while (window.IsGenerating()) Pump(std::chrono::milliseconds(50));
    Pump(std::chrono::milliseconds(1500));

    RECT place;
    GetWindowRect(window.Handle(), &place);
    const int width = place.right - place.left, height = place.bottom - place.top;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
    GdiFlush();
    const std::size_t stride = ((static_cast<std::size_t>(width) * 3 + 3) / 4) * 4;
    const std::size_t size = stride * static_cast<std::size_t>(height);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(54 + size), 0, 0, 54};
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(size));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return out ? 0 : 1;
}

// Not a test: shows the main window, generates a code of a Chinese text, and writes what the
// screen then shows of the window as a 24-bit BMP file (bmp_to_png.py makes the PNG of docs/).
// With --context-menu, the picture's context menu is open too (Shift+right click); with --focus,
// the focus has gone from the text box to the picture by Shift+Tab, its focus mark showing; with
// --settings, the form "生成设置" alone; with --grown, the window at 900 × 700 inside.
//   app_win32_screenshot [--context-menu | --focus | --settings | --grown] OUTPUT.bmp
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include "main_window.h"
#include "platform.h"
#include "press_key.h"
#include "pixmond/qr.h"
#include "text.h"

using namespace pixmond::app::win32;

namespace {

const wchar_t* output = nullptr;
HWND shown = nullptr;

// The screen's pixels of an area as a 24-bit BMP file.
bool WriteScreen(const RECT& place, const wchar_t* path) {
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
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(size));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return static_cast<bool>(out);
}

bool menuShot = false;

// Runs inside the menu's own loop: the window and the open menu (a window of class #32768).
void CALLBACK ShootMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    RECT area;
    GetWindowRect(shown, &area);
    if (HWND menu = FindWindowW(L"#32768", nullptr)) {
        RECT place;
        GetWindowRect(menu, &place);
        UnionRect(&area, &area, &place);
        menuShot = WriteScreen(area, output);
    }
    EndMenu();
}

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
    const bool menu = argc == 3 && std::wstring_view(argv[1]) == L"--context-menu";
    const bool focus = argc == 3 && std::wstring_view(argv[1]) == L"--focus";
    const bool settings = argc == 3 && std::wstring_view(argv[1]) == L"--settings";
    const bool grown = argc == 3 && std::wstring_view(argv[1]) == L"--grown";
    if (argc != 2 && !menu && !focus && !settings && !grown) {
        std::fprintf(stderr, "usage: app_win32_screenshot [--context-menu | --focus | --settings | --grown] OUTPUT.bmp\n");
        return 2;
    }
    output = argv[argc - 1];
    pixmond::ModuleInit();
    Window::RegisterClasses(GetModuleHandleW(nullptr));
    SystemPlatform platform;
    MainWindow window(platform, {});
    shown = window.Handle();
    ShowWindow(window.Handle(), SW_SHOW);
    SetForegroundWindow(window.Handle());
    if (grown) {
        RECT frame{0, 0, 900, 700};
        AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongW(shown, GWL_STYLE)), TRUE,
                                 static_cast<DWORD>(GetWindowLongW(shown, GWL_EXSTYLE)), GetDpiForWindow(shown));
        SetWindowPos(shown, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        SetCursorPos(1279, 1023);  // off the window: no tooltip in the picture
        Pump(std::chrono::milliseconds(300));
    }
    window.SetEditText("你好，Pixmond！扫一扫就能读到这段中文。");
    SendMessageW(window.ControlNamed("按钮3"), BM_CLICK, 0, 0);
    while (window.IsGenerating()) Pump(std::chrono::milliseconds(50));
    Pump(std::chrono::milliseconds(1500));

    if (menu) {
        HWND box = window.ControlNamed("图片框1");
        POINT at{130, 120};
        ClientToScreen(box, &at);
        SetCursorPos(at.x, at.y);
        SetTimer(nullptr, 0, 800, ShootMenu);
        SendMessageW(box, WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(130, 120));
        return menuShot ? 0 : 1;
    }
    if (focus) {
        HWND box = window.ControlNamed("图片框1");
        SetFocus(window.ControlNamed("编辑框1"));
        PressKey(VK_TAB, pixmond::app::kShift);
        if (GetFocus() != box) {
            std::fprintf(stderr, "app_win32_screenshot: Shift+Tab did not reach the picture\n");
            return 1;
        }
        Pump(std::chrono::milliseconds(500));
    }
    if (settings) {
        SendMessageW(window.Handle(), WM_COMMAND, pixmond::app::win32::MenuCommand(pixmond::app::Role::Settings), 0);
        Window* form = window.OpenWindow(pixmond::app::kSettingsForm);
        if (!form) {
            std::fprintf(stderr, "app_win32_screenshot: the settings form did not open\n");
            return 1;
        }
        shown = form->Handle();
        Pump(std::chrono::milliseconds(800));
    }
    RECT place;
    GetWindowRect(shown, &place);
    return WriteScreen(place, output) ? 0 : 1;
}

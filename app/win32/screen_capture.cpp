/*
 * Copies the whole virtual screen once into a BgraPicture through a top-down 32-bit DIB section,
 * then covers the virtual screen with a topmost popup that paints that capture dimmed, with the
 * dragged rectangle at full brightness and a hint on the primary monitor. The popup's mouse and
 * key messages go to a CaptureSelection held in a Chooser. The Chooser's address travels through
 * CreateWindowExW's creation parameter into GWLP_USERDATA. ChooseOnCapture runs its own message
 * loop until Chooser::Choose records a choice that is not Waiting, then destroys the window and
 * its GDI objects. Pixel (0, 0) of the capture and of the window are both the virtual screen's
 * top-left corner, so selection coordinates index the capture directly.
 */
#include "screen_capture.h"

#include <cstring>
#include <string>

#include "text.h"
#include "window.h"

namespace pixmond::app::win32 {
namespace {

constexpr wchar_t kCaptureClass[] = L"PixmondCapture";

// A 32-bit top-down DIB section of width by height, and its pixels.
struct Dib {
    HBITMAP bitmap = nullptr;
    std::uint8_t* pixels = nullptr;

    // If CreateDIBSection fails, both bitmap and pixels stay null, and callers test for that.
    Dib(HDC dc, int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes rows top-down, the same order BgraPicture is painted with.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<std::uint8_t*>(bits);
    }
    // The bitmap must not be selected into any DC when it is deleted, so ChooseOnCapture selects
    // the old objects back before its Dibs are destroyed.
    ~Dib() {
        if (bitmap) DeleteObject(bitmap);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
};

// The window's state while the user chooses.
struct Chooser {
    // This is a reference, so the capture must outlive the window.
    const BgraPicture& capture;
    // These are memory DCs that hold the two Dib bitmaps, for Paint to copy from.
    HDC bright = nullptr, dim = nullptr;  // the capture as it is, and dimmed
    CaptureSelection selection;
    std::optional<CaptureChoice> choice;

    // A Waiting answer is dropped, so the message loop keeps running.
    void Choose(CaptureChoice made) {
        if (made.what != CaptureChoice::What::Waiting) choice = made;
    }
};

void Paint(HWND window, const Chooser& chooser) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    const int width = chooser.capture.width, height = chooser.capture.height;
    // The whole capture is drawn dimmed first; the selection is then copied over it from the
    // bright copy, so it alone looks undimmed.
    BitBlt(dc, 0, 0, width, height, chooser.dim, 0, 0, SRCCOPY);
    if (const auto dragged = chooser.selection.Dragged()) {
        const RECT area{dragged->left, dragged->top, dragged->right, dragged->bottom};
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, chooser.bright, area.left,
               area.top, SRCCOPY);
        // FrameRect draws a one-pixel blue border around the selection.
        HBRUSH frame = CreateSolidBrush(RGB(0x2F, 0x8F, 0xFF));
        FrameRect(dc, &area, frame);
        DeleteObject(frame);
    }
    // The hint at the top of the primary monitor, which lies at (0, 0) of the desktop.
    const std::wstring hint = Wide(kCaptureHint);
    // The font is scaled from the window's DPI: 96 gives 120, 144 gives 180.
    HFONT font = MakeUiFont(static_cast<int>(GetDpiForWindow(window)) * 5 / 4);
    HGDIOBJ old = SelectObject(dc, font);
    RECT box{0, 0, 0, 0};
    // DT_CALCRECT only measures, leaving the text's width and height in box.right and box.bottom.
    DrawTextW(dc, hint.c_str(), static_cast<int>(hint.size()), &box, DT_CALCRECT | DT_SINGLELINE);
    // The window's origin is the virtual screen's corner, so the primary monitor's (0, 0) lies at
    // minus that corner. With a monitor left of the primary, SM_XVIRTUALSCREEN is -1920 and the
    // primary starts at x = 1920.
    const int left = -GetSystemMetrics(SM_XVIRTUALSCREEN), top = -GetSystemMetrics(SM_YVIRTUALSCREEN);
    const ScreenArea place = CaptureHintBox(box.right, box.bottom, {left, top, left + GetSystemMetrics(SM_CXSCREEN),
                                                                    top + GetSystemMetrics(SM_CYSCREEN)});
    box = {place.left, place.top, place.right, place.bottom};
    HBRUSH back = CreateSolidBrush(RGB(0x20, 0x20, 0x20));
    FillRect(dc, &box, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    DrawTextW(dc, hint.c_str(), static_cast<int>(hint.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The old font is selected back before the new one is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    EndPaint(window, &paint);
}

LRESULT CALLBACK CaptureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that come before WM_NCCREATE find no Chooser and go to DefWindowProcW.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* chooser = reinterpret_cast<Chooser*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!chooser) return DefWindowProcW(window, message, wParam, lParam);
    // Signed shorts keep positions left of or above the window negative while the mouse is
    // captured: 0xFFF6 becomes -10.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
        case WM_PAINT: Paint(window, *chooser); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
            // With the mouse captured, the release arrives even outside the window, so a drag
            // always ends.
            SetCapture(window);
            chooser->selection.Press(x, y);
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_MOUSEMOVE:
            // Moves count only once a drag has begun.
            if (!chooser->selection.Dragged()) return 0;
            chooser->selection.Move(x, y);
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP:
            ReleaseCapture();
            chooser->Choose(chooser->selection.Release(x, y));
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        // Double clicks arrive only because the class has CS_DBLCLKS.
        case WM_LBUTTONDBLCLK: chooser->Choose(chooser->selection.DoubleClick()); return 0;
        case WM_RBUTTONUP: chooser->Choose(chooser->selection.RightClick()); return 0;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) chooser->Choose(chooser->selection.KeyPressed(Key::Enter));
            if (wParam == VK_ESCAPE) chooser->Choose(chooser->selection.KeyPressed(Key::Escape));
            return 0;
        // Closing counts as a right click, and DefWindowProcW is not called, so the window is not
        // destroyed here; ChooseOnCapture destroys it after the loop.
        case WM_CLOSE: chooser->Choose(chooser->selection.RightClick()); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

BgraPicture CaptureDesktop() {
    BgraPicture capture;
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    capture.width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    capture.height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
    bool ok = memory && capture.width > 0 && capture.height > 0;
    if (ok) {
        Dib dib(screen, capture.width, capture.height);
        ok = dib.bitmap != nullptr;
        if (ok) {
            HGDIOBJ old = SelectObject(memory, dib.bitmap);
            // The source origin is the virtual screen's corner; CAPTUREBLT includes layered
            // windows in the copy.
            ok = BitBlt(memory, 0, 0, capture.width, capture.height, screen, left, top, SRCCOPY | CAPTUREBLT) != FALSE;
            SelectObject(memory, old);
            // GdiFlush makes sure GDI has written the DIB before its bytes are read.
            GdiFlush();
            if (ok)
                capture.pixels.assign(dib.pixels, dib.pixels + static_cast<std::size_t>(capture.width) *
                                                                  static_cast<std::size_t>(capture.height) * 4);
        }
    }
    if (memory) DeleteDC(memory);
    if (screen) ReleaseDC(nullptr, screen);
    // Any failure, including a zero-sized virtual screen, gives an empty picture that carries
    // kCaptureRefused.
    if (!ok) capture = BgraPicture{0, 0, {}, true, std::string(kCaptureRefused)};
    return capture;
}

CaptureChoice ChooseOnCapture(const BgraPicture& capture) {
    // The class is registered only on the first call; a failed registration makes CreateWindowExW
    // fail, and the result is then Nothing.
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = CaptureProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_CROSS);
        windowClass.lpszClassName = kCaptureClass;
        return RegisterClassExW(&windowClass);
    }();
    (void)registered;

    HDC screen = GetDC(nullptr);
    // There are two DIB sections the size of the capture: one kept as it is, one dimmed.
    Dib bright(screen, capture.width, capture.height), dim(screen, capture.width, capture.height);
    Chooser chooser{capture, CreateCompatibleDC(screen), CreateCompatibleDC(screen),
                    CaptureSelection(capture.width, capture.height), std::nullopt};
    // The screen DC is needed only to create the compatible bitmaps and DCs.
    ReleaseDC(nullptr, screen);
    const std::size_t bytes = capture.pixels.size();
    if (bright.pixels && dim.pixels) {
        std::memcpy(bright.pixels, capture.pixels.data(), bytes);
        for (std::size_t i = 0; i < bytes; ++i)
            dim.pixels[i] = static_cast<std::uint8_t>(capture.pixels[i] * (255 - kCaptureDimming) / 255);
    }
    // The old objects are kept so they can be selected back before the DCs and bitmaps are freed.
    HGDIOBJ oldBright = SelectObject(chooser.bright, bright.bitmap);
    HGDIOBJ oldDim = SelectObject(chooser.dim, dim.bitmap);

    // WS_EX_TOOLWINDOW keeps the popup off the taskbar. It is placed at the virtual screen's
    // corner at the capture's size, and &chooser reaches WM_NCCREATE as the creation parameter.
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kCaptureClass, L"屏幕截图", WS_POPUP,
                                  GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                  capture.width, capture.height, nullptr, nullptr, GetModuleHandleW(nullptr), &chooser);
    if (window) {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetFocus(window);
        MSG message{};
        // The loop ends once a choice is recorded, or when GetMessageW returns 0 for WM_QUIT or -1
        // on error.
        while (!chooser.choice && GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // A WM_QUIT taken by this loop is posted again, so the program's main loop also ends.
        if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
        // The window holds a pointer to the stack Chooser, so it is destroyed before this function
        // returns.
        DestroyWindow(window);
    }
    SelectObject(chooser.bright, oldBright);
    SelectObject(chooser.dim, oldDim);
    DeleteDC(chooser.bright);
    DeleteDC(chooser.dim);
    // With no choice made (no window, or a quit), the answer is Nothing, never Waiting.
    return chooser.choice.value_or(CaptureChoice{CaptureChoice::What::Nothing, {}});
}

}  // namespace pixmond::app::win32

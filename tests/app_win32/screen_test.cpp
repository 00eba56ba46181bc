// "识别屏幕二维码" in the Win32 window on a real screen (Wine's X11 display under Xvfb, see
// screen_reading.sh): a window of the test shows two known codes at known places, away from the
// main window; Ctrl+Shift+Q captures the desktop, and the keyboard and the mouse, through the
// system's input queue, choose on the frozen capture: Enter reads both codes (the chooser), a
// drag around one reads that one, Esc reads nothing and leaves the window as it was.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/edit_text.h"
#include "core/generation.h"
#include "core/keys.h"
#include "core/layout.h"
#include "main_window.h"
#include "press_key.h"
#include "test_platform.h"
#include "text.h"

namespace pixmond::app::win32 {
namespace {

constexpr char kFirst[] = "屏幕上的第一个码 https://example.com/1";
constexpr char kSecond[] = "屏幕上的第二个码 二维码";
// The codes' window, right of the main window (which opens at 50, 50 and is 547 pixels wide),
// and the codes' places in the screen's pixels.
constexpr int kCodesLeft = 700, kCodesTop = 40, kCodesWidth = 520, kCodesHeight = 940;
constexpr POINT kFirstAt{kCodesLeft + 60, kCodesTop + 60}, kSecondAt{kCodesLeft + 60, kCodesTop + 560};

struct CodePicture {
    std::vector<std::uint8_t> bmp;  // the window's own BMP: 24 bits, bottom-up
    int side = 0;
};

CodePicture MakeCode(const char* text) {
    GenerationRequest request;
    request.moduleText = ModuleBytes(text);
    const GenerationResult made = app::Generate(request);
    CodePicture code{made.picture, 0};
    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(code.bmp.data() + sizeof(BITMAPFILEHEADER));
    code.side = info->biWidth;
    return code;
}

LRESULT CALLBACK CodesProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    static const CodePicture first = MakeCode(kFirst), second = MakeCode(kSecond);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT all{0, 0, kCodesWidth, kCodesHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (const auto& [code, at] : {std::pair{&first, kFirstAt}, std::pair{&second, kSecondAt}}) {
        const auto* info = reinterpret_cast<const BITMAPINFO*>(code->bmp.data() + sizeof(BITMAPFILEHEADER));
        const auto* file = reinterpret_cast<const BITMAPFILEHEADER*>(code->bmp.data());
        SetDIBitsToDevice(dc, at.x - kCodesLeft, at.y - kCodesTop, code->side, code->side, 0, 0, 0, code->side,
                          code->bmp.data() + file->bfOffBits, info, DIB_RGB_COLORS);
    }
    EndPaint(window, &paint);
    return 0;
}

// Input as the keyboard and the mouse give it, into the system's queue.
void SendKey(WORD key) {
    INPUT keys[2]{};
    for (int i = 0; i < 2; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = key;
        keys[i].ki.dwFlags = i == 0 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(2, keys, sizeof(INPUT));
}

void SendMouse(int x, int y, DWORD button) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
    SendInput(1, &input, sizeof(INPUT));
    Sleep(30);
}

void Drag(POINT from, POINT to) {
    SendMouse(from.x, from.y, 0);
    SendMouse(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 4; ++step)
        SendMouse(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4, 0);
    SendMouse(to.x, to.y, MOUSEEVENTF_LEFTUP);
}

class ChoicePlatform : public TestPlatform {
public:
    std::vector<Choice> choices;
    std::optional<int> ChooseOne(const Choice& choice) override {
        choices.push_back(choice);
        return 1;  // the second entry
    }
};

class ScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Window::RegisterClasses(GetModuleHandleW(nullptr));
        WNDCLASSW codes{};
        codes.lpfnWndProc = CodesProcedure;
        codes.hInstance = GetModuleHandleW(nullptr);
        codes.lpszClassName = L"PixmondTestCodes";
        RegisterClassW(&codes);
    }
    void SetUp() override {
        codes_ = CreateWindowExW(0, L"PixmondTestCodes", L"codes", WS_POPUP | WS_VISIBLE, kCodesLeft, kCodesTop,
                                 kCodesWidth, kCodesHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(codes_);
        window_ = std::make_unique<MainWindow>(platform_, settings_);
        ShowWindow(window_->Handle(), SW_SHOW);
        SetForegroundWindow(window_->Handle());
        PumpFor(500);
    }
    void TearDown() override {
        window_.reset();
        DestroyWindow(codes_);
    }
    static void PumpFor(int milliseconds) {
        const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
        PumpUntil([end] { return static_cast<int>(GetTickCount() - end) >= 0; });
    }
    // Ctrl+Shift+Q in the main window; once the capture's window is up, `choose` acts on it from
    // another thread, as a user would, while the capture runs its own loop. Returns whether the
    // capture came up, waited for the choice and went with it; then waits for the read.
    bool CaptureAndChoose(const std::function<void()>& choose) {
        std::atomic<bool> shown = false, up = false;
        std::thread user([&] {
            for (int i = 0; i < 200 && !shown; ++i) {
                if (FindWindowW(L"PixmondCapture", nullptr)) shown = true;
                Sleep(50);
            }
            if (!shown) return;
            Sleep(300);
            // The capture waits for the user: still up when the choice is made, gone after it.
            up = FindWindowW(L"PixmondCapture", nullptr) != nullptr;
            choose();
            for (int i = 0; i < 200 && FindWindowW(L"PixmondCapture", nullptr); ++i) Sleep(50);
        });
        SetFocus(window_->ControlNamed(FormName(Role::EditBox)));
        PressKey('Q', kCtrl | kShift);
        user.join();
        PumpUntil([this] { return !window_->IsReading(); });
        return shown && up && !FindWindowW(L"PixmondCapture", nullptr);
    }
    Window* Result() const { return window_->OpenWindow(kResultWindow); }
    std::string ResultText() const {
        Window* result = Result();
        return result ? WindowText(result->ControlNamed(result_window::kText)) : std::string("(no result window)");
    }

    HWND codes_ = nullptr;
    ChoicePlatform platform_;
    AppSettings settings_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(ScreenTest, EnterReadsTheWholeScreen) {
    ASSERT_TRUE(CaptureAndChoose([] { SendKey(VK_RETURN); }));
    ASSERT_EQ(platform_.choices.size(), 1u);
    EXPECT_EQ(platform_.choices[0].entries.size(), 2u);
    EXPECT_TRUE(IsWindowVisible(window_->Handle()));
    // The second entry was chosen; which code is second is the reader's order.
    const std::string text = ResultText();
    EXPECT_TRUE(text == AsEditBoxText(kFirst) || text == AsEditBoxText(kSecond)) << text;
}

TEST_F(ScreenTest, ADraggedRegionReadsTheCodeInIt) {
    const POINT from{kSecondAt.x - 40, kSecondAt.y - 40};
    const POINT to{kSecondAt.x + 240, kSecondAt.y + 240};
    ASSERT_TRUE(CaptureAndChoose([&] { Drag(from, to); }));
    EXPECT_TRUE(platform_.choices.empty());
    EXPECT_EQ(ResultText(), AsEditBoxText(kSecond));
}

TEST_F(ScreenTest, EscapeReadsNothingAndLeavesTheWindowAsItWas) {
    window_->SetEditText("留下的文字");
    ASSERT_TRUE(CaptureAndChoose([] { SendKey(VK_ESCAPE); }));
    EXPECT_TRUE(platform_.choices.empty());
    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(window_->EditText(), "留下的文字");
    EXPECT_TRUE(IsWindowVisible(window_->Handle()));
    EXPECT_TRUE(platform_.messages.empty());
}

}  // namespace
}  // namespace pixmond::app::win32

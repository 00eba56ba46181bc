// The Win32 window, driven in this process through its window messages: the layout, generations
// compared module by module with the module's own symbol, the random colour, the business card,
// saving into a desktop of the test's, a text the code page cannot hold, the keyboard, and a
// code read from a dropped file. Message boxes, addresses and the desktop go to a test platform.

#include <windows.h>
#include <oleacc.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "core/dib.h"
#include "core/edit_text.h"
#include "core/keys.h"
#include "core/picture_out.h"
#include "core/generation.h"
#include "choose_one.h"
#include "core/layout.h"
#include "core/user_settings.h"
#include "core/window_growth.h"
#include "main_window.h"
#include "picture_accessible.h"
#include "picture_box.h"
#include "platform.h"
#include "press_key.h"
#include "test_platform.h"
#include "pixmond/qr.h"
#include "pixmond/colour.h"
#include "support/bmp.h"
#include "support/module_grid.h"
#include "support/png.h"
#include "support/scratch_dir.h"
#include "support/symbol_reader.h"
#include "support/zbar_reader.h"
#include "text.h"

namespace pixmond::app::win32 {
namespace {

namespace fs = std::filesystem;


// The picture box as it is drawn, into a 32-bit picture of its size; each pixel 0x00RRGGBB.
std::vector<std::uint32_t> Drawn(HWND box, int& width, int& height) {
    RECT client;
    GetClientRect(box, &client);
    width = client.right;
    height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    std::vector<std::uint32_t> pixels(static_cast<const std::uint32_t*>(bits),
                                      static_cast<const std::uint32_t*>(bits) + width * height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    for (auto& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// Every module of the symbol, read at its middle in the drawn picture: a whole number of pixels
// a module, the symbol and its quiet zone of 2 centred (an odd pixel left over on the right and
// at the bottom). The ink found, or nullopt where a module differs from the symbol.
std::optional<std::uint32_t> ModulesMatch(const std::vector<std::uint32_t>& pixels, int side, const Symbol& symbol) {
    const int n = symbol.size();
    const int scale = side / (n + 4);
    const int origin = (side - n * scale) / 2;
    std::optional<std::uint32_t> ink;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const std::uint32_t p =
                pixels[static_cast<std::size_t>((origin + y * scale + scale / 2) * side + origin + x * scale + scale / 2)];
            if (symbol.dark(x, y)) {
                if (ink && *ink != p) return std::nullopt;
                ink = p;
            } else if (p != 0xFFFFFF) {
                return std::nullopt;
            }
        }
    return ink;
}

std::string ColourName(std::uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c));
    return text;
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Window::RegisterClasses(GetModuleHandleW(nullptr));
        ModuleInit();
    }
    void SetUp() override {
        platform_.desktop = Utf8FromPath(scratch_.path() / u8"桌面");
        window_ = std::make_unique<MainWindow>(platform_, settings_);
        ShowWindow(window_->Handle(), SW_SHOW);
    }
    static std::string Utf8FromPath(const fs::path& path) {
        const auto text = path.u8string();
        return {text.begin(), text.end()};
    }
    HWND Control(std::string_view name) const { return window_->ControlNamed(name); }
    // After a code was read: the result window shows its text, and its 放入文本框 puts the text
    // into the (empty) edit box and closes it.
    void PutResultInEditBox(const std::string& text) {
        Window* result = window_->OpenWindow(kResultWindow);
        ASSERT_TRUE(result);
        EXPECT_EQ(WindowText(result->ControlNamed("编辑框1")), AsEditBoxText(text));
        EXPECT_EQ(window_->EditText(), "");
        Click(result->ControlNamed("按钮1"));
        EXPECT_FALSE(result->IsOpen());
        EXPECT_EQ(window_->EditText(), text);
    }
    bool Generate(const char* button) {
        Click(Control(button));
        return PumpUntil([this] { return !window_->IsGenerating(); });
    }

    testsupport::ScratchDir scratch_{"pixmond-window"};
    TestPlatform platform_;
    AppSettings settings_;
    std::unique_ptr<MainWindow> window_;
};

// The controls of the main window where the layout puts them, those in the group box moved by
// its place, at 96 DPI, with their captions; the menu bar's three entries.
TEST_F(WindowTest, ControlsSitWhereTheyBelong) {
    ASSERT_EQ(window_->Dpi(), 96);
    RECT client;
    GetClientRect(window_->Handle(), &client);
    EXPECT_EQ(client.right, 541);
    EXPECT_EQ(client.bottom, 456);
    EXPECT_EQ(WindowText(window_->Handle()), "Pixmond");
    const struct {
        const char* name;
        RECT place;  // left, top, right, bottom in the client area
        const char* caption;
    } expected[] = {
        {"图片框1", {92, 16, 292, 216}, ""},         {"标签1", {8, 232, 119, 256}, "输入文本"},
        {"编辑框1", {8, 259, 376, 408}, ""},         {"按钮3", {16, 416, 367, 448}, "生成"},
        {"分组框1", {384, 7, 533, 448}, "额外的功能"}, {"按钮1", {401, 35, 516, 67}, "取剪切板文本"},
        {"按钮6", {401, 207, 516, 239}, "识别二维码"},
    };
    for (const auto& c : expected) {
        SCOPED_TRACE(c.name);
        HWND control = Control(c.name);
        ASSERT_TRUE(control);
        RECT place;
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, window_->Handle(), reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.left, c.place.left);
        EXPECT_EQ(place.top, c.place.top);
        EXPECT_EQ(place.right, c.place.right);
        EXPECT_EQ(place.bottom, c.place.bottom);
        // The picture's text is its name for assistive technology.
        EXPECT_EQ(WindowText(control), c.name == std::string_view("图片框1") ? "Pixmond 标志" : c.caption);
    }
    EXPECT_FALSE(IsWindowVisible(Control("标签2")));
    HMENU menu = GetMenu(window_->Handle());
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    std::vector<std::string> entries;
    for (int i = 0; i < 3; ++i) {
        wchar_t text[32] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 32, MF_BYPOSITION);
        entries.push_back(Utf8(text));
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"程序相关", "其他版本", "关于"}));
    EXPECT_FALSE(window_->Presenter().PictureFile());
}

// "生成": the buttons wait and "Loading..." shows while the worker runs; the picture box then
// shows the module's own symbol of the text, black on white.
TEST_F(WindowTest, GenerationShowsTheModulesSymbol) {
    const std::string text = "Pixmond on Windows, 2026-12-12";
    window_->SetEditText(text);
    EXPECT_EQ(WindowText(Control("标签1")), "输入文本 - 30");
    Click(Control("按钮3"));
    ASSERT_TRUE(window_->IsGenerating());
    EXPECT_FALSE(IsWindowEnabled(Control("按钮3")));
    EXPECT_FALSE(IsWindowEnabled(Control("按钮2")));
    EXPECT_TRUE(IsWindowVisible(Control("标签2")));
    ASSERT_TRUE(PumpUntil([this] { return !window_->IsGenerating(); }));
    EXPECT_TRUE(IsWindowEnabled(Control("按钮3")));
    EXPECT_FALSE(IsWindowVisible(Control("标签2")));
    EXPECT_TRUE(platform_.messages.empty());

    int width = 0, height = 0;
    const auto pixels = Drawn(Control("图片框1"), width, height);
    ASSERT_EQ(width, 200);
    ASSERT_EQ(height, 200);
    EXPECT_EQ(ModulesMatch(pixels, 200, Encode(text)), std::optional<std::uint32_t>(0x000000));
    EXPECT_EQ(std::set<std::uint32_t>(pixels.begin(), pixels.end()), (std::set<std::uint32_t>{0, 0xFFFFFF}));
}

// Two presses in one millisecond: the second seed is the first plus (first mod 256) + 100, and
// the symbol is drawn in red, green and blue from the low bytes of three draws of the generator.
TEST_F(WindowTest, RandomColour) {
    window_->SetEditText("random colour");
    std::vector<std::uint32_t> seeds;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Generate("按钮2"));
        ASSERT_TRUE(window_->LastColourSeed());
        const std::uint32_t seed = *window_->LastColourSeed();
        seeds.push_back(seed);
        std::uint32_t state = seed, rgb = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            state = state * 214013u + 2531011u;
            rgb |= ((state >> 16) & 0xFF) << shift;  // red in the low byte
        }
        const std::uint32_t shown = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        int width = 0, height = 0;
        const auto pixels = Drawn(Control("图片框1"), width, height);
        const auto ink = ModulesMatch(pixels, width, Encode("random colour"));
        ASSERT_TRUE(ink);
        EXPECT_EQ(ColourName(*ink), ColourName(shown));
    }
    EXPECT_EQ(seeds[1], seeds[0] + seeds[0] % 256 + 100);
}

// Empty: the length message and no worker.
TEST_F(WindowTest, EmptyTextIsRefused) {
    Click(Control("按钮3"));
    EXPECT_FALSE(window_->IsGenerating());
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0], (Message{" 文本不能超过800字且不为0", "提示", BoxIcon::None}));
}

// The card writes the escaped vCard into the main edit box and goes; without a name or a
// number it says so and stays.
TEST_F(WindowTest, BusinessCard) {
    Click(Control("按钮5"));
    Window* card = window_->OpenWindow(kBusinessCard);
    ASSERT_TRUE(card);
    EXPECT_TRUE(IsWindowEnabled(window_->Handle()));  // modeless
    SetWindowText(card->ControlNamed("编辑框3"), "a;b");
    Click(card->ControlNamed("按钮1"));
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text, "姓名和手机都没有填写：请至少填写一项");
    EXPECT_EQ(window_->EditText(), "");
    ASSERT_EQ(window_->OpenWindow(kBusinessCard), card);
    SetWindowText(card->ControlNamed("编辑框1"), "ABC");
    SetWindowText(card->ControlNamed("编辑框2"), "123");
    SetWindowText(card->ControlNamed("编辑框3"), "a;b");
    Click(card->ControlNamed("按钮1"));
    const std::string expected = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:ABC\r\nFN:ABC\r\nTEL:123\r\nNOTE:a\\;b\r\nEND:VCARD";
    EXPECT_EQ(window_->EditText(), expected);
    EXPECT_EQ(WindowText(Control("标签1")), "输入文本 - " + std::to_string(expected.size()));
    EXPECT_FALSE(window_->OpenWindow(kBusinessCard));
}

// A right click saves the module's bytes into the desktop's folder, made on the spot.
TEST_F(WindowTest, RightClickSavesIntoTheDesktopFolder) {
    window_->SetEditText("保存我");
    ASSERT_TRUE(Generate("按钮3"));
    SendMessageW(Control("图片框1"), WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    const fs::path file = scratch_.path() / u8"桌面" / u8"Pixmond保存的二维码" / u8"2019年7月3日12时5分9秒.bmp";
    std::ifstream saved(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(saved), {}};
    ASSERT_TRUE(window_->Presenter().PictureFile());
    EXPECT_EQ(bytes, *window_->Presenter().PictureFile());
    EXPECT_EQ(bytes.size(), 54u + 200 * 200 * 3);
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text, "输出图片到" + Utf8FromPath(file) + "成功");
}

// Two private-use characters GB18030 has no form for, pasted from the clipboard: the counter
// says so in place with no box; each press shows the module's report in a message box; the text
// stays and the window goes on to generate once the text is mended.
TEST_F(WindowTest, UnholdableTextIsReportedAndTheWindowLivesOn) {
    const std::wstring text = L"\xE78D\xE78E";
    ASSERT_TRUE(OpenClipboard(window_->Handle()));
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(data), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();

    Click(Control("按钮1"));
    EXPECT_EQ(window_->EditText(), Utf8(text));
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(WindowText(Control("标签1")), "输入文本 - 含无法转换的字符");
    Click(Control("按钮3"));
    Click(Control("按钮2"));
    EXPECT_FALSE(window_->IsGenerating());
    ASSERT_EQ(platform_.messages.size(), 2u);
    for (const Message& shown : platform_.messages) {
        // The plain sentence first, then the module's report as it stands.
        EXPECT_EQ(shown.text, "文本中有 GB18030 无法表示的字符：字节偏移 0。\r\n\r\n"
                              "异常来源：[文本转换]\r\n方法名称：FromUtf8()\r\n"
                              "异常信息：文本含有无法用GB18030表示的字符。字节偏移：0");
        EXPECT_EQ(shown.title, "程序运行异常提示");
        EXPECT_EQ(shown.icon, BoxIcon::Error);
    }
    EXPECT_TRUE(IsWindow(window_->Handle()));
    EXPECT_EQ(window_->EditText(), Utf8(text));

    window_->SetEditText("好ok");
    ASSERT_TRUE(Generate("按钮3"));
    EXPECT_EQ(platform_.messages.size(), 2u);
    EXPECT_TRUE(window_->Presenter().PictureFile());
}

// "取剪切板文本" with a clipboard that holds no text empties the box, and the edit box's undo
// brings the typed text back.
TEST_F(WindowTest, TakingTheClipboardsTextCanBeUndone) {
    window_->SetEditText("typed 文字");
    ASSERT_TRUE(OpenClipboard(window_->Handle()));
    EmptyClipboard();
    CloseClipboard();
    Click(Control("按钮1"));
    EXPECT_EQ(window_->EditText(), "");
    EXPECT_EQ(WindowText(Control("标签1")), "输入文本 - 0");
    SendMessageW(Control("编辑框1"), EM_UNDO, 0, 0);
    EXPECT_EQ(window_->EditText(), "typed 文字");
    EXPECT_EQ(WindowText(Control("标签1")), "输入文本 - 10");
}

// A left click with text opens the large view, modal: a square the screen's height less 100 at
// left half its side, no larger than the work area of the main window's monitor and moved into
// it, its picture 50 smaller (the screen is Wine's). "关于" sends the feedback percent-encoded; "其他版本" without an
// address says so.
TEST_F(WindowTest, SecondaryWindows) {
    SendMessageW(Control("图片框1"), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_FALSE(window_->OpenWindow(kLargeView));  // no text, no view
    window_->SetEditText("看大图");
    ASSERT_TRUE(Generate("按钮3"));
    SendMessageW(Control("图片框1"), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    Window* view = window_->OpenWindow(kLargeView);
    ASSERT_TRUE(view);
    EXPECT_FALSE(IsWindowEnabled(window_->Handle()));
    RECT place, picture;
    GetWindowRect(view->Handle(), &place);
    GetWindowRect(view->ControlNamed("图片框1"), &picture);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window_->Handle(), MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    const int side = std::min({GetSystemMetrics(SM_CYSCREEN) - 100, static_cast<int>(work.right - work.left),
                               static_cast<int>(work.bottom - work.top)});
    ASSERT_GT(side, 300);
    EXPECT_EQ(place.left, std::min(work.left + side / 2, work.right - side));
    EXPECT_EQ(place.top, work.top);
    EXPECT_EQ(place.right - place.left, side);
    EXPECT_EQ(place.bottom - place.top, side);
    EXPECT_LE(place.right, work.right);
    EXPECT_LE(place.bottom, work.bottom);
    EXPECT_EQ(picture.right - picture.left, side - 50);
    EXPECT_EQ(picture.bottom - picture.top, side - 50);
    ASSERT_TRUE(ShownPicture(view->ControlNamed("图片框1")));
    EXPECT_EQ(ShownPicture(view->ControlNamed("图片框1"))->width, 200);
    EXPECT_EQ(ShownPicture(view->ControlNamed("图片框1"))->pixels, ShownPicture(Control("图片框1"))->pixels);
    SendMessageW(view->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(window_->Handle()));

    window_.reset();
    settings_ = {"https://push.example.com/", std::string(54, 'k'), "", ""};
    window_ = std::make_unique<MainWindow>(platform_, settings_);
    SendMessageW(window_->Handle(), WM_COMMAND, MenuCommand(Role::About), 0);
    Window* about = window_->OpenWindow(kAboutWindow);
    ASSERT_TRUE(about);
    EXPECT_EQ(WindowText(about->Handle()), "关于");
    SetWindowText(about->ControlNamed("编辑框1"), "a & b\r\n中");
    Click(about->ControlNamed("按钮1"));
    EXPECT_EQ(platform_.opened, (std::vector<std::string>{"https://push.example.com/" + std::string(54, 'k') +
                                                          ".send?text=%E6%9D%A5%E8%87%AAPixmond%20Windows%E7%89%88%E6%9C%AC"
                                                          "%E7%9A%84%E5%8F%8D%E9%A6%88&desp=a%20%26%20b%0D%0A%E4%B8%AD"}));
    SendMessageW(about->Handle(), WM_CLOSE, 0, 0);

    SendMessageW(window_->Handle(), WM_COMMAND, MenuCommand(Role::OtherVersions), 0);
    EXPECT_FALSE(window_->OpenWindow(kOtherVersions));
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text, "这个版本的程序没有设置手机版的下载地址。");
}

// Enter on a focused button presses it.
TEST_F(WindowTest, EnterPressesTheFocusedButton) {
    window_->SetEditText("回车");
    SetFocus(Control("按钮3"));
    MSG enter{Control("按钮3"), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    Deliver(enter);
    EXPECT_TRUE(window_->IsGenerating());
    ASSERT_TRUE(PumpUntil([this] { return !window_->IsGenerating(); }));
    EXPECT_TRUE(window_->Presenter().PictureFile());
}

// Escape and Enter where no control takes them come to the window as IDCANCEL and IDOK from the
// dialog manager: neither is a menu item. The menu's items still work.
TEST_F(WindowTest, EscapeAndEnterPressNoMenuItem) {
    settings_ = {"https://push.example.com/", std::string(54, 'k'), "", ""};
    window_ = std::make_unique<MainWindow>(platform_, settings_);
    for (const char* control : {"按钮3", "图片框1"}) {
        SetFocus(Control(control));
        for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
            MSG press{Control(control), WM_KEYDOWN, key, 0, 0, {}};
            if (key == VK_RETURN && std::string_view(control) == "按钮3") continue;  // presses 生成
            Deliver(press);
        }
    }
    ASSERT_TRUE(PumpUntil([] { return true; }));
    EXPECT_TRUE(platform_.messages.empty()) << platform_.messages[0].text;
    for (const WindowLayout* layout : {&kAboutWindow, &kOtherVersions, &kBusinessCard})
        EXPECT_FALSE(window_->OpenWindow(*layout));
    SendMessageW(window_->Handle(), WM_COMMAND, MenuCommand(Role::About), 0);
    EXPECT_TRUE(window_->OpenWindow(kAboutWindow));
}

// The choice among several codes: picked with 确定 or a double click, or cancelled with 取消 or
// Escape, each through the window's own messages while it waits.
TEST_F(WindowTest, ChooseOneAmongCodes) {
    const Choice choice{"选一个", "找到了多个二维码，请选择一个：", {"1. 甲", "2. 乙", "3. 丙"}};
    struct Case {
        const char* what;
        std::function<void(HWND chooser)> act;
        std::optional<int> picked;
    };
    const auto control = [](HWND chooser, int index) { return GetDlgItem(chooser, 100 + index); };
    const auto select = [&](HWND chooser, int entry) { SendMessageW(control(chooser, 1), LB_SETCURSEL, entry, 0); };
    const Case cases[] = {
        {"确定", [&](HWND c) { select(c, 1); Click(control(c, 2)); }, 1},
        {"double click", [&](HWND c) {
             select(c, 2);
             SendMessageW(c, WM_COMMAND, MAKEWPARAM(100 + 1, LBN_DBLCLK), reinterpret_cast<LPARAM>(control(c, 1)));
         }, 2},
        {"取消", [&](HWND c) { select(c, 1); Click(control(c, 3)); }, std::nullopt},
        {"Escape", [&](HWND c) {
             MSG escape{control(c, 1), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
             Deliver(escape);
         }, std::nullopt},
        {"Enter", [&](HWND c) {
             select(c, 0);
             MSG enter{control(c, 1), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
             Deliver(enter);
         }, 0},
        {"closed", [&](HWND c) { SendMessageW(c, WM_CLOSE, 0, 0); }, std::nullopt},
    };
    static const Case* current = nullptr;
    static std::vector<std::string> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        current = &c;
        seen.clear();
        // Acts once the list is up, from inside its wait.
        SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            HWND chooser = FindWindowW(nullptr, L"选一个");
            if (!chooser) return;
            for (int i = 0; i < 3; ++i) {
                wchar_t entry[16] = {};
                SendMessageW(GetDlgItem(chooser, 101), LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry));
                seen.push_back(Utf8(entry));
            }
            seen.push_back(WindowText(GetDlgItem(chooser, 100)));
            current->act(chooser);
        });
        EXPECT_EQ(AskToChoose(platform_, window_->Handle(), choice), c.picked);
        EXPECT_EQ(seen, (std::vector<std::string>{"1. 甲", "2. 乙", "3. 丙", "找到了多个二维码，请选择一个："}));
        EXPECT_TRUE(IsWindowEnabled(window_->Handle()));
        EXPECT_FALSE(FindWindowW(nullptr, L"选一个"));
    }
    EXPECT_TRUE(platform_.messages.empty());
}

// A picture on the clipboard (a DIB: the module's BMP without its file header) is read first.
TEST_F(WindowTest, ClipboardPictureIsRead) {
    const std::string text = "剪贴板里的图片 12345";
    GenerationRequest request;
    request.moduleText = ModuleBytes(text);
    const GenerationResult made = app::Generate(request);
    ASSERT_FALSE(made.failure);
    const std::size_t dibSize = made.picture.size() - sizeof(BITMAPFILEHEADER);
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, dibSize);
    std::memcpy(GlobalLock(dib), made.picture.data() + sizeof(BITMAPFILEHEADER), dibSize);
    GlobalUnlock(dib);
    ASSERT_TRUE(OpenClipboard(window_->Handle()));
    EmptyClipboard();
    SetClipboardData(CF_DIB, dib);
    CloseClipboard();

    Click(Control("按钮6"));
    ASSERT_TRUE(window_->IsReading());
    EXPECT_FALSE(IsWindowEnabled(Control("按钮6")));
    ASSERT_TRUE(PumpUntil([this] { return !window_->IsReading(); }));
    // Ctrl+C with the focus on its buttons copies the whole text, and the window stays.
    Window* result = window_->OpenWindow(kResultWindow);
    ASSERT_TRUE(result);
    ASSERT_EQ(GetFocus(), result->ControlNamed("按钮1"));
    PressKey('C', kCtrl);
    EXPECT_EQ(platform_.ClipboardText(), text);
    EXPECT_TRUE(result->IsOpen());
    // A plain text: its kind, no fields, so 复制此项 greyed saying why, and 打开链接 hidden; the
    // text read-only, and 放入文本框 alone framed as the default button.
    EXPECT_EQ(WindowText(result->ControlNamed("标签1")), "类型：文本");
    EXPECT_EQ(WindowText(result->ControlNamed("标签2")), "各项：");
    EXPECT_EQ(SendMessageW(result->ControlNamed("列表框1"), LB_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(result->ControlNamed("按钮3")));
    EXPECT_EQ(result->Tooltip("按钮3"), "这段文字没有可以单独复制的项");
    EXPECT_FALSE(IsWindowVisible(result->ControlNamed("按钮4")));
    EXPECT_TRUE(IsWindowVisible(result->ControlNamed("按钮2")));
    EXPECT_TRUE(GetWindowLongPtrW(result->ControlNamed("编辑框1"), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(GetWindowLongPtrW(result->ControlNamed("按钮1"), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongPtrW(result->ControlNamed("按钮2"), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    // Enter in the list presses 放入文本框.
    SetFocus(result->ControlNamed("列表框1"));
    PressKey(VK_RETURN);
    EXPECT_FALSE(result->IsOpen());
    EXPECT_EQ(window_->EditText(), text);
    EXPECT_TRUE(IsWindowEnabled(Control("按钮6")));
    EXPECT_TRUE(platform_.messages.empty()) << platform_.messages[0].text;
}

// A picture on the clipboard in a form the window cannot take (8 bits a pixel, with a palette)
// is said, in Chinese: neither a bare code nor a file dialog instead.
TEST_F(WindowTest, ClipboardPictureOfAnotherFormIsSaid) {
    const std::size_t size = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + 8 * 8;
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = 8;
    header->biHeight = 8;
    header->biPlanes = 1;
    header->biBitCount = 8;
    header->biCompression = BI_RGB;
    GlobalUnlock(dib);
    ASSERT_TRUE(OpenClipboard(window_->Handle()));
    EmptyClipboard();
    SetClipboardData(CF_DIB, dib);
    CloseClipboard();

    window_->SetEditText("原来的字");
    Click(Control("按钮6"));
    ASSERT_TRUE(PumpUntil([this] { return !window_->IsReading(); }));
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text,
              "无法读取剪贴板中的图片：它是不能识别的一种，只能识别每像素24位或32位、未压缩的图片。");
    EXPECT_EQ(window_->EditText(), "原来的字");
}

// A picture file dropped on the window: its code's text goes into the edit box.
TEST_F(WindowTest, DroppedFileIsRead) {
    const std::string text = "拖进来的二维码 https://example.com/拖";
    GenerationRequest request;
    request.moduleText = ModuleBytes(text);
    request.width = request.height = 300;
    const GenerationResult made = app::Generate(request);
    ASSERT_FALSE(made.failure);
    const fs::path file = scratch_.path() / u8"拖入 的码.bmp";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(made.picture.data()),
                                                static_cast<std::streamsize>(made.picture.size()));

    const std::wstring path = file.wstring();
    const std::size_t size = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<std::uint8_t*>(files) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
    GlobalUnlock(drop);
    SendMessageW(window_->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    ASSERT_TRUE(window_->IsReading());
    ASSERT_TRUE(PumpUntil([this] { return !window_->IsReading(); }));
    PutResultInEditBox(text);
    EXPECT_TRUE(platform_.messages.empty()) << platform_.messages[0].text;
}

// A format's bytes on the real clipboard, as another program reads them; empty when it has none.
std::vector<std::uint8_t> ClipboardBytes(UINT format) {
    std::vector<std::uint8_t> bytes;
    if (!OpenClipboard(nullptr)) return bytes;
    if (HANDLE data = GetClipboardData(format)) {
        if (const auto* at = static_cast<const std::uint8_t*>(GlobalLock(data))) {
            bytes.assign(at, at + GlobalSize(data));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return bytes;
}

// Ctrl+C pressed on a control that has the focus.
void CtrlC(HWND control) {
    SetFocus(control);
    PressKey('C', kCtrl);
}

// The clipboard's picture, as a DIB and as "PNG": the same pixels, side × side, showing the
// library's modules of the text, dark ones in the ink, on white.
void ExpectCodeOnClipboard(int side, std::string_view text, Colour ink) {
    std::vector<std::uint8_t> bmp = ClipboardBytes(CF_DIB);
    ASSERT_GE(bmp.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bmp.data(), sizeof header);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + bmp.size()), 0, 0,
                          static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + header.biSize)};
    bmp.insert(bmp.begin(), reinterpret_cast<const std::uint8_t*>(&file),
               reinterpret_cast<const std::uint8_t*>(&file) + sizeof file);
    const auto dib = testsupport::ReadBmp(bmp);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, side);
    EXPECT_EQ(dib->height, side);
    const auto png = testsupport::ReadPng(ClipboardBytes(RegisterClipboardFormatW(L"PNG")));
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->width == dib->width && png->height == dib->height && png->pixels == dib->pixels);

    const Symbol symbol = Encode(text);
    std::vector<std::uint8_t> modules;
    for (int y = 0; y < symbol.size(); ++y) modules.insert(modules.end(), symbol.row(y).begin(), symbol.row(y).end());
    const auto grid = testsupport::ReadModuleGrid(*dib, symbol.size());
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->dark == modules);
    EXPECT_EQ(grid->ink, (testsupport::Rgb{static_cast<std::uint8_t>(ink), static_cast<std::uint8_t>(ink >> 8),
                                           static_cast<std::uint8_t>(ink >> 16)}));
    EXPECT_EQ(grid->light, (testsupport::Rgb{255, 255, 255}));
}

// Ctrl+C on the picture, in the main window and in the large view, puts the shown code on the
// real clipboard at the box's size; in the text box it copies the text.
TEST_F(WindowTest, CtrlCCopiesThePictureAsDibAndPng) {
    window_->SetEditText("剪贴板 Pixmond");
    ASSERT_TRUE(Generate("按钮2"));
    const Colour ink = ColourFromSeed(*window_->LastColourSeed());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    CtrlC(Control("图片框1"));
    ExpectCodeOnClipboard(200, "剪贴板 Pixmond", ink);

    SendMessageW(Control("图片框1"), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    Window* view = window_->OpenWindow(kLargeView);
    ASSERT_TRUE(view);
    HWND large = view->ControlNamed("图片框1");
    EXPECT_EQ(GetFocus(), large);
    ASSERT_GT(PictureSide(large), 300);
    CtrlC(large);
    ExpectCodeOnClipboard(PictureSide(large), "剪贴板 Pixmond", ink);
    SendMessageW(view->Handle(), WM_CLOSE, 0, 0);

    HWND edit = Control("编辑框1");
    SendMessageW(edit, EM_SETSEL, 0, -1);
    CtrlC(edit);
    EXPECT_EQ(platform_.ClipboardText(), "剪贴板 Pixmond");
    EXPECT_TRUE(ClipboardBytes(CF_DIB).empty());
    EXPECT_TRUE(platform_.messages.empty());
}

// Picks the first item of the popup menu that is open, with the keyboard as a user would.
void CALLBACK PickFirstItem(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu) return;
    PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

// The menu key (WM_CONTEXTMENU from the keyboard) on the main picture and a right click in the
// large view open the picture's menu; its first item, "复制图片", copies the code.
TEST_F(WindowTest, PictureMenuCopies) {
    window_->SetEditText("菜单 Pixmond");
    ASSERT_TRUE(Generate("按钮3"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    HWND box = Control("图片框1");
    SetFocus(box);
    SetTimer(nullptr, 0, 300, PickFirstItem);
    SendMessageW(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), MAKELPARAM(-1, -1));
    ExpectCodeOnClipboard(200, "菜单 Pixmond", 0x000000);

    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    Window* view = window_->OpenWindow(kLargeView);
    ASSERT_TRUE(view);
    HWND large = view->ControlNamed("图片框1");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    SetTimer(nullptr, 0, 300, PickFirstItem);
    SendMessageW(large, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    ExpectCodeOnClipboard(PictureSide(large), "菜单 Pixmond", 0x000000);
    SendMessageW(view->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(platform_.messages.empty());
}

// The name of the layout's control that has the focus, in window.
std::string FocusIn(const Window& window) {
    HWND focus = GetFocus();
    for (const Control& control : window.Layout().controls)
        if (window.ControlNamed(control.name) == focus) return std::string(control.name);
    return "(none)";
}

// The names the focus goes through, count Tabs (or Shift+Tabs) on.
std::vector<std::string> Tabbing(const Window& window, int count, bool back = false) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        PressKey(VK_TAB, back ? kShift : kNoModifier);
        names.push_back(FocusIn(window));
    }
    return names;
}

// The edit box has the focus at the start; Tab leaves it and goes round in reading order, the
// picture included, and Shift+Tab back.
TEST_F(WindowTest, FocusStartsInTheEditBoxAndTabGoesRound) {
    EXPECT_EQ(FocusIn(*window_), "编辑框1");
    PressKey('A');
    EXPECT_EQ(window_->EditText(), "a");
    EXPECT_EQ(Tabbing(*window_, 8), (std::vector<std::string>{"按钮3", "按钮1", "按钮2", "按钮4", "按钮5", "按钮6",
                                                               "图片框1", "编辑框1"}));
    EXPECT_EQ(Tabbing(*window_, 2, true), (std::vector<std::string>{"图片框1", "按钮6"}));
    EXPECT_EQ(Tabbing(*window_, 2), (std::vector<std::string>{"图片框1", "编辑框1"}));
}

// Every other window opens with its first control focused; Tab goes round it, out of the
// feedback box too; Esc closes it as its close box does.
TEST_F(WindowTest, SecondaryWindowsFromTheKeyboard) {
    settings_ = {"https://push.example.com/", std::string(54, 'k'), "", "https://example.com/m"};
    window_ = std::make_unique<MainWindow>(platform_, settings_);
    ShowWindow(window_->Handle(), SW_SHOW);
    struct Case {
        const WindowLayout* layout;
        std::function<void()> open;
        std::vector<std::string> round;  // from the first focus
    };
    const Case cases[] = {
        {&kBusinessCard, [this] { Click(Control("按钮5")); },
         {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5", "编辑框6", "按钮1", "编辑框1"}},
        {&kAboutWindow, [this] { SendMessageW(window_->Handle(), WM_COMMAND, MenuCommand(Role::About), 0); },
         {"编辑框1", "按钮1", "编辑框1"}},
        {&kOtherVersions, [this] { SendMessageW(window_->Handle(), WM_COMMAND, MenuCommand(Role::OtherVersions), 0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout->title);
        c.open();
        Window* opened = window_->OpenWindow(*c.layout);
        ASSERT_TRUE(opened);
        EXPECT_EQ(GetActiveWindow(), opened->Handle());
        if (!c.round.empty()) {
            EXPECT_EQ(FocusIn(*opened), c.round[0]);
            EXPECT_EQ(Tabbing(*opened, static_cast<int>(c.round.size()) - 1),
                      std::vector<std::string>(c.round.begin() + 1, c.round.end()));
        }
        PressKey(VK_ESCAPE);
        EXPECT_FALSE(window_->OpenWindow(*c.layout));
        EXPECT_TRUE(IsWindowEnabled(window_->Handle()));
    }
    EXPECT_TRUE(platform_.messages.empty());
}

// Ctrl+Enter generates from anywhere in the main window, Ctrl+S saves as a right click does,
// Ctrl+Shift+S asks as "另存为…" does; the tooltips say so.
TEST_F(WindowTest, KeysActInTheMainWindow) {
    window_->SetEditText("按键");
    SetFocus(Control("编辑框1"));
    PressKey(VK_RETURN, kCtrl);
    ASSERT_TRUE(PumpUntil([this] { return WindowText(Control("图片框1")) == "二维码：按键"; }));
    EXPECT_EQ(window_->EditText(), "按键");  // no line break typed
    const BgraPicture* shown = ShownPicture(Control("图片框1"));
    ASSERT_TRUE(shown);
    std::vector<std::uint8_t> grey;
    for (std::size_t i = 0; i + 3 < shown->pixels.size(); i += 4) grey.push_back(shown->pixels[i + 1]);
    EXPECT_EQ(testsupport::DecodeGrey(grey, shown->width, shown->height), "按键");
    window_->SetEditText("按键二");
    SetFocus(Control("按钮4"));
    PressKey(VK_RETURN, kCtrl);
    ASSERT_TRUE(PumpUntil([this] { return WindowText(Control("图片框1")) == "二维码：按键二"; }));
    window_->SetEditText("按键");
    ASSERT_TRUE(PumpUntil([this] { return !window_->IsGenerating(); }));

    PressKey('S', kCtrl);
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text.rfind("输出图片到", 0), 0u) << platform_.messages[0].text;
    PressKey('S', kCtrl | kShift);
    ASSERT_EQ(platform_.saveDialogs.size(), 1u);
    EXPECT_EQ(platform_.saveDialogs[0].title, "另存为…");
    EXPECT_EQ(window_->Tooltip("按钮3"), "Ctrl+Enter");
    EXPECT_EQ(WindowText(Control("图片框1")), "二维码：按键二");
}

// The picture takes the focus by Tab and marks it; Enter opens the large view, which Esc closes;
// the focus is back on the picture then, and after a click; Ctrl+C copies the picture.
TEST_F(WindowTest, ThePictureFromTheKeyboard) {
    EXPECT_EQ(WindowText(Control("图片框1")), "Pixmond 标志");
    window_->SetEditText("图片");
    ASSERT_TRUE(Generate("按钮3"));
    HWND box = Control("图片框1");
    int width = 0, height = 0;
    const auto unfocused = Drawn(box, width, height);
    SetFocus(Control("编辑框1"));
    PressKey(VK_TAB, kShift);
    EXPECT_EQ(FocusIn(*window_), "图片框1");
    EXPECT_NE(Drawn(box, width, height), unfocused);  // the focus mark

    PressKey(VK_RETURN);
    Window* view = window_->OpenWindow(kLargeView);
    ASSERT_TRUE(view);
    EXPECT_EQ(FocusIn(*view), "图片框1");
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(window_->OpenWindow(kLargeView));
    EXPECT_EQ(GetFocus(), box);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    PressKey('C', kCtrl);
    EXPECT_FALSE(ClipboardBytes(CF_DIB).empty());

    // A click from the edit box: once the large view is closed the focus is on the picture.
    SetFocus(Control("编辑框1"));
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    view = window_->OpenWindow(kLargeView);
    ASSERT_TRUE(view);
    SendMessageW(view->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_NE(window_->Tooltip("图片框1").find("复制图片：Ctrl+C"), std::string::npos) << window_->Tooltip("图片框1");
    EXPECT_TRUE(platform_.messages.empty());
}

// What a screen reader is told of a control through the system's accessibility interface: its
// role and its name; role 0 when no object answers.
struct Accessible {
    long role = 0;
    std::string name;
    bool operator==(const Accessible&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Accessible& told) {
    return out << "role " << told.role << " \"" << told.name << '"';
}

Accessible AccessibleOf(HWND control) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return {};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    BSTR name = nullptr;
    Accessible told;
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) told.role = role.lVal;
    if (SUCCEEDED(object->get_accName(self, &name)) && name) told.name = Utf8(std::wstring(name, SysStringLen(name)));
    SysFreeString(name);
    VariantClear(&role);
    object->Release();
    return told;
}

// The picture is a graphic to a screen reader, named by what it shows: the logo, then the code's
// text as it is ("&" no access key, a line break a space), in the main window and the large view.
TEST_F(WindowTest, ScreenReadersReadThePicture) {
    const ComApartment com;
    ASSERT_TRUE(com.Joined());
    HWND box = Control("图片框1");
    EXPECT_EQ(AccessibleOf(box), (Accessible{ROLE_SYSTEM_GRAPHIC, "Pixmond 标志"}));
    window_->SetEditText("读屏 A&B\n第二行");
    ASSERT_TRUE(Generate("按钮3"));
    EXPECT_EQ(AccessibleOf(box), (Accessible{ROLE_SYSTEM_GRAPHIC, "二维码：读屏 A&B 第二行"}));

    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    Window* view = window_->OpenWindow(kLargeView);
    ASSERT_TRUE(view);
    EXPECT_EQ(AccessibleOf(view->ControlNamed("图片框1")), (Accessible{ROLE_SYSTEM_GRAPHIC, "二维码：读屏 A&B 第二行"}));
    SendMessageW(view->Handle(), WM_CLOSE, 0, 0);
}

// Ctrl+Tab types a tab in a multi-line box (the edit box, the feedback box), where Tab moves on.
TEST_F(WindowTest, CtrlTabTypesATabInAMultiLineBox) {
    HWND edit = Control("编辑框1");
    SetFocus(edit);
    PressKey('A');
    PressKey(VK_TAB, kCtrl);
    PressKey('B');
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(window_->EditText(), "a\tb");
    EXPECT_EQ(WindowText(Control("标签1")), "输入文本 - 3");

    SendMessageW(window_->Handle(), WM_COMMAND, MenuCommand(Role::About), 0);
    Window* about = window_->OpenWindow(kAboutWindow);
    ASSERT_TRUE(about);
    HWND feedback = about->ControlNamed("编辑框1");
    ASSERT_EQ(GetFocus(), feedback);
    PressKey(VK_TAB, kCtrl);
    PressKey('C');
    EXPECT_EQ(GetFocus(), feedback);
    EXPECT_EQ(WindowText(feedback), "\tc");
    SendMessageW(about->Handle(), WM_CLOSE, 0, 0);
}

// Enter in a line of the card presses "生成代码"; in the feedback box Enter is a line break and
// Ctrl+Enter presses "发送给开发者".
TEST_F(WindowTest, EnterPressesTheFormsButton) {
    settings_ = {"https://push.example.com/", "KEY", "", ""};
    window_ = std::make_unique<MainWindow>(platform_, settings_);
    ShowWindow(window_->Handle(), SW_SHOW);
    Click(Control("按钮5"));
    Window* card = window_->OpenWindow(kBusinessCard);
    ASSERT_TRUE(card);
    SetWindowText(card->ControlNamed("编辑框1"), "ABC");
    SetWindowText(card->ControlNamed("编辑框2"), "123");
    SetFocus(card->ControlNamed("编辑框2"));
    PressKey(VK_RETURN);
    EXPECT_FALSE(window_->OpenWindow(kBusinessCard));
    EXPECT_NE(window_->EditText().find("\r\nN:ABC\r\nFN:ABC\r\nTEL:123\r\n"), std::string::npos) << window_->EditText();

    SendMessageW(window_->Handle(), WM_COMMAND, MenuCommand(Role::About), 0);
    Window* about = window_->OpenWindow(kAboutWindow);
    ASSERT_TRUE(about);
    HWND feedback = about->ControlNamed("编辑框1");
    EXPECT_EQ(GetFocus(), feedback);
    SetWindowText(feedback, "a");
    SendMessageW(feedback, EM_SETSEL, 1, 1);
    PressKey(VK_RETURN);
    EXPECT_TRUE(platform_.opened.empty());
    EXPECT_EQ(WindowText(feedback), "a\r\n");
    PressKey(VK_RETURN, kCtrl);
    ASSERT_EQ(platform_.opened.size(), 1u);
    EXPECT_TRUE(platform_.opened[0].ends_with("&desp=a%0D%0A")) << platform_.opened[0];
    EXPECT_EQ(about->Tooltip("按钮1"), "Ctrl+Enter");
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(window_->OpenWindow(kAboutWindow));
}

// The windows of the program's class owned by the main window.
int FormsOwnedBy(HWND owner) {
    struct Count {
        HWND owner;
        int n = 0;
    } count{owner};
    EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM counting) {
        auto* c = reinterpret_cast<Count*>(counting);
        if (GetWindow(window, GW_OWNER) == c->owner && IsWindowVisible(window)) ++c->n;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&count));
    return count.n;
}

// The card keeps every field: refused when too long (saying by how much), filled again when it
// opens again; a second "个人名片" brings the open one forward.
TEST_F(WindowTest, TheCardKeepsWhatWasTyped) {
    window_->SetEditText("原来的字");
    Click(Control("按钮5"));
    Window* card = window_->OpenWindow(kBusinessCard);
    ASSERT_TRUE(card);
    std::string name;
    for (int i = 0; i < 300; ++i) name += "张";
    SetWindowText(card->ControlNamed("编辑框1"), name);
    SetWindowText(card->ControlNamed("编辑框2"), "13800000000");
    SetWindowText(card->ControlNamed("编辑框6"), "北京");
    Click(card->ControlNamed("按钮1"));
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_NE(platform_.messages[0].text.find("删减 "), std::string::npos) << platform_.messages[0].text;
    EXPECT_EQ(window_->OpenWindow(kBusinessCard), card);
    EXPECT_EQ(WindowText(card->ControlNamed("编辑框1")), name);
    EXPECT_EQ(window_->EditText(), "原来的字");

    Click(Control("按钮5"));
    EXPECT_EQ(window_->OpenWindow(kBusinessCard), card);
    EXPECT_EQ(FormsOwnedBy(window_->Handle()), 1);
    EXPECT_EQ(GetActiveWindow(), card->Handle());

    SetWindowText(card->ControlNamed("编辑框1"), "张三");
    SendMessageW(card->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(window_->OpenWindow(kBusinessCard));
    Click(Control("按钮5"));
    card = window_->OpenWindow(kBusinessCard);
    ASSERT_TRUE(card);
    EXPECT_EQ(WindowText(card->ControlNamed("编辑框1")), "张三");
    EXPECT_EQ(WindowText(card->ControlNamed("编辑框2")), "13800000000");
    EXPECT_EQ(WindowText(card->ControlNamed("编辑框6")), "北京");
}

// Without their addresses 其他版本 and 发送给开发者 are greyed, the button saying why; a build
// with them enables them.
TEST_F(WindowTest, EntriesWithoutAddressesAreGreyed) {
    for (const bool set : {false, true}) {
        SCOPED_TRACE(set);
        settings_ = set ? AppSettings{"https://push.example.com/", "KEY", "", "https://example.com/m"} : AppSettings{};
        window_ = std::make_unique<MainWindow>(platform_, settings_);
        ShowWindow(window_->Handle(), SW_SHOW);
        const UINT state = GetMenuState(GetMenu(window_->Handle()), static_cast<UINT>(MenuCommand(Role::OtherVersions)),
                                        MF_BYCOMMAND);
        EXPECT_EQ((state & MF_GRAYED) != 0, !set);
        SendMessageW(window_->Handle(), WM_COMMAND, MenuCommand(Role::About), 0);
        Window* about = window_->OpenWindow(kAboutWindow);
        ASSERT_TRUE(about);
        EXPECT_EQ(IsWindowEnabled(about->ControlNamed("按钮1")) != FALSE, set);
        EXPECT_EQ(about->Tooltip("按钮1"), set ? "Ctrl+Enter" : "这个版本的程序没有设置推送服务的地址和密钥，反馈无法发送。");
        SendMessageW(about->Handle(), WM_CLOSE, 0, 0);
    }
    EXPECT_TRUE(platform_.messages.empty());
}

// Resizes the main window so that its client area is width × height (the frame and menu bar
// added as the system adds them), and lets the resize reach its controls.
void ResizeClient(HWND window, int width, int height) {
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
    PumpUntil([] { return true; });
}

// A control's place in its window's client area.
RECT PlaceOf(HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// The window grows but never below its first size; every control then sits where the core's rule
// puts it (inside the group box moved with it), and a generation is drawn and saved at the
// picture box's side, 444 for a client area of 900 × 700 (200 + the extra height of 244, which
// the extra width of 359 allows; Wine's null display is 1024 × 768), and reads back.
TEST_F(WindowTest, TheWindowGrowsAndItsPictureWithIt) {
    HWND main = window_->Handle();
    ResizeClient(main, 200, 200);
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 541);
    EXPECT_EQ(client.bottom, 456);
    const RECT first = PlaceOf(Control("图片框1"));
    EXPECT_EQ(first.left, 92);
    EXPECT_EQ(first.right, 292);

    ResizeClient(main, 900, 700);
    GetClientRect(main, &client);
    ASSERT_EQ(client.right, 900);
    ASSERT_EQ(client.bottom, 700);
    const std::vector<app::Control> places = MainControlsAt(900, 700);
    for (const app::Control& c : places) {
        SCOPED_TRACE(std::string(c.name));
        int x = c.x, y = c.y;
        if (!c.group.empty()) {
            const auto group = std::find_if(places.begin(), places.end(), [&](const app::Control& g) { return g.name == c.group; });
            ASSERT_NE(group, places.end());
            x += group->x;
            y += group->y;
        }
        const RECT place = PlaceOf(Control(c.name));
        EXPECT_EQ(place.left, x);
        EXPECT_EQ(place.top, y);
        EXPECT_EQ(place.right - place.left, c.width);
        EXPECT_EQ(place.bottom - place.top, c.height);
    }
    const RECT picture = PlaceOf(Control("图片框1"));
    EXPECT_EQ(picture.left, 8 + (368 + 359 - 444) / 2);
    EXPECT_EQ(picture.right - picture.left, 444);
    EXPECT_EQ(picture.bottom - picture.top, 444);
    EXPECT_EQ(PictureSideAt(900, 700), 444);

    const std::string text = "大窗口里的大二维码";
    window_->SetEditText(text);
    ASSERT_TRUE(Generate("按钮3"));
    int width = 0, height = 0;
    Drawn(Control("图片框1"), width, height);
    EXPECT_EQ(width, 444);
    SendMessageW(Control("图片框1"), WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    const fs::path file = scratch_.path() / u8"桌面" / u8"Pixmond保存的二维码" / u8"2019年7月3日12时5分9秒.bmp";
    std::ifstream saved(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(saved), {}};
    const auto bmp = testsupport::ReadBmp(bytes);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width, 444);
    EXPECT_EQ(bmp->height, 444);
    EXPECT_EQ(testsupport::DecodeBmp(bytes), std::optional<std::string>(text));
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text, "输出图片到" + Utf8FromPath(file) + "成功");
}

// "生成设置…" in 程序相关 opens the form over the waiting window, at the level H; the colour
// chooser's answer goes into its box, the logo's file into its box with its check box ticked;
// 确定 with the level Q, the UTF-8 mark ticked and the logo ticked off again closes it, and the next picture is drawn in
// that colour at that level, read from the saved bytes by the standard's placement alone. The
// form opens again as it was left.
TEST_F(WindowTest, TheSettingsFormChangesTheNextPicture) {
    SendMessageW(window_->Handle(), WM_COMMAND, MenuCommand(Role::Settings), 0);
    Window* form = window_->OpenWindow(kSettingsForm);
    ASSERT_TRUE(form);
    EXPECT_FALSE(IsWindowEnabled(window_->Handle()));
    HWND level = form->ControlNamed("选择框5");
    ASSERT_EQ(SendMessageW(level, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageW(level, CB_GETCURSEL, 0, 0), 3);
    wchar_t item[32] = {};
    SendMessageW(level, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(Utf8(item), "Q（约 25%）");
    EXPECT_EQ(WindowText(form->ControlNamed("编辑框1")), "000000");
    // The level box stands as tall as the colour's line box: both 30 pixels in the layout.
    RECT levelPlace, linePlace;
    GetWindowRect(level, &levelPlace);
    GetWindowRect(form->ControlNamed("编辑框1"), &linePlace);
    EXPECT_EQ(levelPlace.bottom - levelPlace.top, 30);
    EXPECT_EQ(linePlace.bottom - linePlace.top, 30);
    SendMessageW(level, CB_SETCURSEL, 2, 0);

    platform_.colour = 0x8A3A1E;  // 0x00BBGGRR
    Click(form->ControlNamed("按钮2"));
    ASSERT_EQ(platform_.colourAsked.size(), 1u);
    EXPECT_EQ(platform_.colourAsked[0], (std::pair<Colour, std::string>{0x000000, "前景色"}));
    EXPECT_EQ(WindowText(form->ControlNamed("编辑框1")), "1E3A8A");
    EXPECT_EQ(SendMessageW(level, CB_GETCURSEL, 0, 0), 2);

    platform_.logoFile = "C:\\没有这个\\标志.png";
    HWND logo = form->ControlNamed("复选框2");
    EXPECT_EQ(SendMessageW(logo, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    Click(form->ControlNamed("按钮4"));
    EXPECT_EQ(WindowText(form->ControlNamed("编辑框3")), platform_.logoFile);
    EXPECT_EQ(SendMessageW(logo, BM_GETCHECK, 0, 0), BST_CHECKED);
    Click(logo);
    Click(form->ControlNamed("复选框1"));  // UTF-8 marked
    EXPECT_TRUE(form->IsOpen());

    Click(form->ControlNamed("按钮1"));
    EXPECT_TRUE(platform_.messages.empty());
    ASSERT_FALSE(form->IsOpen());
    EXPECT_TRUE(IsWindowEnabled(window_->Handle()));
    const PictureChoices& chosen = window_->Presenter().Choices();
    EXPECT_EQ(chosen.level, Level::Q);
    EXPECT_EQ(chosen.foreground, 0x8A3A1Eu);
    EXPECT_TRUE(chosen.utf8Eci);
    EXPECT_FALSE(chosen.logo);
    EXPECT_EQ(chosen.logoFile, platform_.logoFile);

    window_->SetEditText("Pixmond");
    ASSERT_TRUE(Generate("按钮3"));
    ASSERT_TRUE(window_->Presenter().PictureFile());
    const auto picture = testsupport::ReadBmp(*window_->Presenter().PictureFile());
    ASSERT_TRUE(picture);
    const auto grid = testsupport::ReadModuleGrid(*picture, 21);
    ASSERT_TRUE(grid);
    EXPECT_TRUE((grid->ink == testsupport::Rgb{0x1E, 0x3A, 0x8A}));
    const auto symbol =
        testsupport::ReadSymbol(21, [&](int x, int y) { return grid->dark[static_cast<std::size_t>(y * 21 + x)] != 0; });
    EXPECT_EQ(symbol.level, 2);  // Q
    EXPECT_EQ(testsupport::DecodeBmp(*window_->Presenter().PictureFile()), std::optional<std::string>("Pixmond"));

    SendMessageW(window_->Handle(), WM_COMMAND, MenuCommand(Role::Settings), 0);
    form = window_->OpenWindow(kSettingsForm);
    ASSERT_TRUE(form);
    EXPECT_EQ(SendMessageW(form->ControlNamed("选择框5"), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(WindowText(form->ControlNamed("编辑框1")), "1E3A8A");
    EXPECT_EQ(SendMessageW(form->ControlNamed("复选框1"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(form->ControlNamed("复选框2"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    Click(form->ControlNamed("按钮5"));
    EXPECT_FALSE(form->IsOpen());
}

// The system's own dialogs behind the form's buttons, answered from a timer as a user would:
// the colour dialog carries the colour's name as its title and starts at the colour given, which
// OK hands back; cancelled, it gives none. The logo's open dialog carries its title, and
// cancelled gives no file.
struct DialogSeen {
    std::string title;
    int answer = IDOK;
    bool found = false;
};
DialogSeen dialogSeen;

BOOL CALLBACK AnswerDialog(HWND window, LPARAM) {
    wchar_t name[16] = {};
    if (!IsWindowVisible(window) || !GetClassNameW(window, name, 16) || wcscmp(name, L"#32770") != 0) return TRUE;
    dialogSeen.title = WindowText(window);
    dialogSeen.found = true;
    PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(dialogSeen.answer), 0);
    return FALSE;
}

void CALLBACK LookForDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), AnswerDialog, 0);
    if (dialogSeen.found) KillTimer(nullptr, timer);
}

TEST_F(WindowTest, TheSystemsDialogsOfTheForm) {
    SystemPlatform& system = platform_;
    const struct {
        int answer;
        std::function<std::string()> ask;
        const char* title;
        const char* result;
    } cases[] = {
        {IDOK, [&] { const auto c = system.SystemPlatform::ChooseColour(0x8A3A1E, "前景色"); return c ? ColourName(*c) : "none"; },
         "前景色", "8A3A1E"},
        {IDCANCEL, [&] { const auto c = system.SystemPlatform::ChooseColour(0x123456, "背景色"); return c ? ColourName(*c) : "none"; },
         "背景色", "none"},
        {IDCANCEL, [&] { return "[" + system.SystemPlatform::ChooseLogoFile() + "]"; }, "选择标志的图片", "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        dialogSeen = {{}, c.answer, false};
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, LookForDialog);
        ASSERT_NE(timer, 0u);
        const std::string result = c.ask();
        KillTimer(nullptr, timer);
        EXPECT_TRUE(dialogSeen.found);
        EXPECT_EQ(dialogSeen.title, c.title);
        EXPECT_EQ(result, c.result);
    }
}

// The window's place and size are written as it closes, the size as it is when not maximised,
// and taken by the next window before it shows, its controls placed for that size.
TEST_F(WindowTest, TheWindowsPlaceIsKept) {
    const fs::path file = scratch_.path() / "conf" / "settings.ini";
    window_.reset();
    window_ = std::make_unique<MainWindow>(platform_, settings_);
    EXPECT_FALSE(window_->UseSettingsFile(file));
    SetWindowPos(window_->Handle(), nullptr, 30, 40, 800, 700, SWP_NOZORDER);
    ShowWindow(window_->Handle(), SW_SHOW);
    SendMessageW(window_->Handle(), WM_CLOSE, 0, 0);
    ASSERT_FALSE(window_->IsOpen());
    auto kept = LoadSettings(file);
    EXPECT_EQ(kept.problem, "");
    EXPECT_EQ(kept.settings.window, std::optional<WindowPlace>(WindowPlace{30, 40, 800, 700, false}));

    window_ = std::make_unique<MainWindow>(platform_, settings_);
    EXPECT_FALSE(window_->UseSettingsFile(file));
    RECT outer;
    GetWindowRect(window_->Handle(), &outer);
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.top, 40);
    EXPECT_EQ(outer.right - outer.left, 800);
    EXPECT_EQ(outer.bottom - outer.top, 700);
    RECT client;
    GetClientRect(window_->Handle(), &client);
    EXPECT_EQ(PlaceOf(Control("图片框1")).right - PlaceOf(Control("图片框1")).left,
              PictureSideAt(client.right, client.bottom));
    EXPECT_GT(client.right - 541 + client.bottom - 456, 0);

    ShowWindow(window_->Handle(), SW_SHOWMAXIMIZED);
    PumpUntil([] { return true; });
    ASSERT_TRUE(IsZoomed(window_->Handle()));
    SendMessageW(window_->Handle(), WM_CLOSE, 0, 0);
    kept = LoadSettings(file);
    EXPECT_EQ(kept.settings.window, std::optional<WindowPlace>(WindowPlace{30, 40, 800, 700, true}));
    window_ = std::make_unique<MainWindow>(platform_, settings_);
    EXPECT_TRUE(window_->UseSettingsFile(file));
    EXPECT_TRUE(platform_.messages.empty());
}

// A picture offered only as "PNG" is read; a clipboard picture without a code is said, and the
// file dialog opens after.
TEST_F(WindowTest, ClipboardPngAndNoCodeGoOn) {
    const PictureForClipboard made = CodeClipboardPicture(ShownCode{"只有 PNG"}, 200);
    HGLOBAL png = GlobalAlloc(GMEM_MOVEABLE, made.png.size());
    std::memcpy(GlobalLock(png), made.png.data(), made.png.size());
    GlobalUnlock(png);
    ASSERT_TRUE(OpenClipboard(window_->Handle()));
    EmptyClipboard();
    SetClipboardData(RegisterClipboardFormatW(L"PNG"), png);
    CloseClipboard();
    ASSERT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    Click(Control("按钮6"));
    ASSERT_TRUE(window_->IsReading());
    ASSERT_TRUE(PumpUntil([this] { return !window_->IsReading(); }));
    PutResultInEditBox("只有 PNG");
    EXPECT_EQ(platform_.fileDialogs, 0);

    const std::size_t size = sizeof(BITMAPINFOHEADER) + 16 * 16 * 4;
    HGLOBAL blank = GlobalAlloc(GMEM_MOVEABLE, size);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(blank));
    *header = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::memset(header + 1, 0xFF, 16 * 16 * 4);
    GlobalUnlock(blank);
    ASSERT_TRUE(OpenClipboard(window_->Handle()));
    EmptyClipboard();
    SetClipboardData(CF_DIB, blank);
    CloseClipboard();
    for (int time = 1; time <= 2; ++time) {
        Click(Control("按钮6"));
        ASSERT_TRUE(PumpUntil([this] { return !window_->IsReading(); }));
        ASSERT_EQ(platform_.messages.size(), static_cast<std::size_t>(time));
        EXPECT_EQ(platform_.messages.back().title, "识别二维码");
        EXPECT_EQ(platform_.fileDialogs, time);
    }
}

}  // namespace
}  // namespace pixmond::app::win32

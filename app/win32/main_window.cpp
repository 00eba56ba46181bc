#include "main_window.h"

#include <shellapi.h>

#include "core/batch_page.h"
#include "core/edit_text.h"
#include "core/layout.h"
#include "core/logo.h"
#include "core/saving.h"
#include "picture_box.h"
#include "platform.h"
#include "secondary_windows.h"
#include "text.h"

namespace pixmond::app::win32 {
namespace {

HMENU MakeMenu() {
    HMENU menu = CreateMenu();
    for (std::size_t i = 0; i < std::size(kMenuEntries); ++i)
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(i + 1), Wide(kMenuEntries[i]).c_str());
    return menu;
}

// Runs work on a thread of its own; when it is over, whatever it did, the window hears of it
// through its message queue.
template <class Work>
auto RunAndTell(HWND window, UINT done, Work work) {
    return std::async(std::launch::async, [window, done, work = std::move(work)] {
        struct Tell {
            HWND window;
            UINT done;
            ~Tell() { PostMessageW(window, done, 0, 0); }
        } tell{window, done};
        return work();
    });
}

// The window stays its size: nothing in it follows a size change. Its children are not clipped
// from its background: a group box draws only its frame, and the window paints inside it.
constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

}  // namespace

MainWindow::MainWindow(Platform& platform, AppSettings settings)
    : Window(platform, kMainWindow), settings_(std::move(settings)) {
    Create(kMainStyle, nullptr, MakeMenu(), kMainWindowLeft, kMainWindowTop);
    SetLogo(ControlNamed("图片框1"), PaintLogo());
    ShowWindow(ControlNamed("标签2"), SW_HIDE);
    DragAcceptFiles(window_, TRUE);
}

MainWindow::~MainWindow() {
    if (generation_.valid()) generation_.wait();
    if (reading_work_.valid()) reading_work_.wait();
}

std::string MainWindow::EditText() const { return WindowText(ControlNamed("编辑框1")); }

// A multi-line edit box does not tell of a text set this way, so the counter is told here.
void MainWindow::SetEditText(std::string_view text) {
    SetWindowText(ControlNamed("编辑框1"), AsEditBoxText(text));
    UpdateCounter();
}

// A text the code page cannot hold fails here, and the guard says so; the text stays.
void MainWindow::UpdateCounter() { SetWindowText(ControlNamed("标签1"), CounterCaption(EditText())); }

Window* MainWindow::OpenWindow(const WindowLayout& layout) const {
    for (const auto& window : opened_)
        if (&window->Layout() == &layout && window->IsOpen()) return window.get();
    return nullptr;
}

void MainWindow::Open(std::unique_ptr<Window> window) {
    std::erase_if(opened_, [](const auto& old) { return !old->IsOpen(); });
    opened_.push_back(std::move(window));
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kGenerationDone: FinishGeneration(); return 0;
        case kReadingDone: FinishReading(); return 0;
        case WM_DROPFILES: DropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
        case WM_CLOSE: DestroyWindow(window_); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return Window::OnMessage(message, wParam, lParam);
    }
}

void MainWindow::OnCommand(std::string_view control, int code) {
    if (control.empty()) {
        // The menu: 1 "程序相关" does nothing.
        if (code == 2) {
            auto picture = OtherVersionsPicture(settings_.mobileAddress);
            if (const auto* refused = std::get_if<Message>(&picture))
                platform_.ShowMessage(*refused);
            else
                Open(OpenOtherVersions(platform_, window_, std::get<std::vector<std::uint8_t>>(std::move(picture))));
        } else if (code == 3) {
            Open(OpenAbout(platform_, window_, settings_));
        }
        return;
    }
    if (control == "编辑框1") {
        if (code == EN_CHANGE) UpdateCounter();
        return;
    }
    if (control == "图片框1") {
        if (code == kLeftReleased) ShowLargeView();
        if (code == kRightReleased) SavePicture();
        return;
    }
    if (code != BN_CLICKED) return;
    if (control == "按钮3") StartGeneration(Ink::Black);
    if (control == "按钮2") StartGeneration(Ink::RandomColour);
    if (control == "按钮1") TakeClipboardText();
    if (control == "按钮4") OpenBatchPage();
    if (control == "按钮5")
        Open(OpenBusinessCard(platform_, window_, [this](const std::string& card) { SetEditText(card); }));
    if (control == "按钮6") ReadClipboardOrFile();
}

// The module takes one request at a time per record and the window shows one picture, so one
// generation at a time: the buttons wait until the worker has handed its picture back, which it
// tells the window through its message queue.
void MainWindow::StartGeneration(Ink ink) {
    if (generating_) return;
    auto asked = AskGeneration(EditText(), ink, platform_.TickMilliseconds());
    if (const auto* refused = std::get_if<Message>(&asked)) {
        platform_.ShowMessage(*refused);
        return;
    }
    GenerationRequest request = std::get<GenerationRequest>(std::move(asked));
    if (request.colourSeed) lastSeed_ = request.colourSeed;
    generation_ = RunAndTell(window_, kGenerationDone, [request = std::move(request)] { return Generate(request); });
    SetGenerating(true);
}

// A module failure is shown and the window goes on with the text as it was. Anything else the
// worker threw comes out of get() here, after the buttons are back, and the guard shows it.
void MainWindow::FinishGeneration() {
    if (!generation_.valid()) return;
    SetGenerating(false);
    GenerationResult result = generation_.get();
    if (result.failure)
        platform_.ShowMessage(*result.failure);
    else
        SetPictureBytes(ControlNamed("图片框1"), std::move(result.picture));
}

void MainWindow::SetGenerating(bool generating) {
    generating_ = generating;
    EnableWindow(ControlNamed("按钮3"), !generating);
    EnableWindow(ControlNamed("按钮2"), !generating);
    ShowWindow(ControlNamed("标签2"), generating ? SW_SHOW : SW_HIDE);
}

void MainWindow::TakeClipboardText() {
    const std::string text = AsEditBoxText(platform_.ClipboardText());
    if (text != EditText()) SetEditText(text);
}

void MainWindow::ShowLargeView() {
    if (EditText().empty()) return;
    Open(OpenLargeView(platform_, window_, ControlNamed("图片框1"), platform_.ScreenHeight()));
}

void MainWindow::SavePicture() {
    const auto shown =
        SaveShownPicture(EditText(), PictureBytes(ControlNamed("图片框1")), platform_.DesktopFolder(), platform_.Now());
    if (shown) platform_.ShowMessage(*shown);
}

void MainWindow::OpenBatchPage() {
    OpenAddress(platform_, BatchPageAddress(settings_.batchPageAddress, platform_.ProgramFolder()), kBatchPageWhat);
}

void MainWindow::ReadClipboardOrFile() {
    if (reading_) return;
    if (auto picture = platform_.ClipboardPicture()) {
        StartReading([picture = std::move(*picture)] { return ReadBgraPicture(picture, std::string(kClipboardWhere)); });
        return;
    }
    const std::string path = platform_.ChoosePictureFile(window_);
    if (!path.empty()) ReadFile(path);
}

void MainWindow::ReadFile(const std::string& path) {
    if (reading_) return;
    StartReading([path] {
        const PictureFileRead read = ReadPictureFile(path);
        if (!read.picture) return ReadOutcome{FileWhere(path), {}, read.failure};
        return ReadBgraPicture(*read.picture, FileWhere(path));
    });
}

// One picture at a time: what comes while one is read is left alone.
void MainWindow::StartReading(std::function<ReadOutcome()> work) {
    reading_work_ = RunAndTell(window_, kReadingDone, std::move(work));
    reading_ = true;
    EnableWindow(ControlNamed("按钮6"), FALSE);
}

void MainWindow::FinishReading() {
    if (!reading_work_.valid()) return;
    reading_ = false;
    EnableWindow(ControlNamed("按钮6"), TRUE);
    const ReadOutcome outcome = reading_work_.get();
    auto reply = ReplyTo(outcome);
    std::optional<FoundText> found;
    if (const auto* message = std::get_if<Message>(&reply))
        platform_.ShowMessage(*message);
    else if (const auto* choice = std::get_if<Choice>(&reply))
        found = Picked(outcome, platform_.ChooseOne(window_, *choice));
    else
        found = std::get<FoundText>(std::move(reply));
    if (!found) return;
    SetEditText(found->text);
    if (found->note) platform_.ShowMessage(*found->note);
}

void MainWindow::DropFiles(HDROP drop) {
    std::wstring path(32768, L'\0');
    const UINT n = DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size()));
    DragFinish(drop);
    if (n == 0) return;
    path.resize(n);
    ReadFile(Utf8(path));
}

}  // namespace pixmond::app::win32

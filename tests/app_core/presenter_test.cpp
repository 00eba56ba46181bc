// The main window's behaviour, driven through the presenter by a recording face: what each
// press, click and drop leads to, what the window shows meanwhile, and what it says.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/accessible.h"
#include "core/dib.h"
#include "core/paths.h"
#include "core/presenter.h"
#include "core/user_settings.h"
#include "pixmond/colour.h"
#include "pixmond/qr.h"
#include "pixmond/reading/picture_file.h"
#include "support/bmp.h"
#include "support/module_grid.h"
#include "support/png.h"
#include "support/scratch_dir.h"
#include "support/symbol_reader.h"
#include "support/zbar_reader.h"

namespace pixmond::app {
namespace {

namespace fs = std::filesystem;

// A picture the presenter showed, as the test support reads pictures.
testsupport::Picture AsPicture(const BgraPicture& picture) {
    testsupport::Picture read{picture.width, picture.height, {}};
    for (std::size_t at = 0; at + 3 < picture.pixels.size(); at += 4)
        read.pixels.push_back({picture.pixels[at + 2], picture.pixels[at + 1], picture.pixels[at]});
    return read;
}

// The code zbar reads in a picture the presenter showed.
std::optional<std::string> Decoded(const BgraPicture& picture) {
    return testsupport::DecodeGrey(testsupport::ToGrey(AsPicture(picture)), picture.width, picture.height);
}

// The desktop and the window as a test sees them: what was shown and said is recorded, and
// the user's answers are given beforehand.
class RecordingFace : public Platform, public View {
public:
    // Platform
    std::vector<Message> messages;
    std::string clipboardText;
    std::optional<BgraPicture> clipboardPicture;
    std::deque<std::string> chosenFiles;
    std::vector<Choice> choices;
    std::optional<int> pick;
    std::string desktop;
    std::vector<std::string> opened;
    std::string programFolder;
    std::uint32_t tick = 1'000'000;
    DateTime now{2019, 7, 3, 12, 5, 9};

    void ShowMessage(const Message& message) override { messages.push_back(message); }
    std::string ClipboardText() override { return clipboardText; }
    std::optional<BgraPicture> ClipboardPicture() override { return clipboardPicture; }
    int fileDialogs = 0;
    std::string ChoosePictureFile() override {
        ++fileDialogs;
        if (chosenFiles.empty()) return {};
        std::string path = chosenFiles.front();
        chosenFiles.pop_front();
        return path;
    }
    std::optional<PictureForClipboard> copied;
    bool clipboardRefuses = false;
    std::vector<SaveDialog> saveDialogs;
    std::optional<SaveAnswer> saveAnswer;
    bool SetClipboardPicture(const PictureForClipboard& picture) override {
        if (clipboardRefuses) return false;
        copied = picture;
        return true;
    }
    std::optional<SaveAnswer> ChooseSaveFile(const SaveDialog& dialog) override {
        saveDialogs.push_back(dialog);
        return saveAnswer;
    }
    std::optional<int> ChooseOne(const Choice& choice) override {
        choices.push_back(choice);
        return pick;
    }
    std::string DesktopFolder() override { return desktop; }
    bool OpenAddress(std::string_view address) override {
        opened.emplace_back(address);
        return true;
    }
    std::optional<std::string> copiedText;
    bool SetClipboardText(std::string_view utf8) override {
        if (clipboardRefuses) return false;
        copiedText = std::string(utf8);
        return true;
    }
    std::vector<Message> questions;
    std::deque<bool> answers;  // the user's answers, in turn; none left: 否
    bool Ask(const Message& question) override {
        questions.push_back(question);
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::deque<Colour> colours;  // the colour chooser's answers, in turn; none left: cancelled
    std::vector<std::pair<Colour, std::string>> colourAsked;  // its starting colour and title
    std::optional<Colour> ChooseColour(Colour initial, std::string_view title) override {
        colourAsked.emplace_back(initial, std::string(title));
        if (colours.empty()) return std::nullopt;
        const Colour chosen = colours.front();
        colours.pop_front();
        return chosen;
    }
    std::string logoFile;  // what the open dialog answers
    std::string ChooseLogoFile() override { return logoFile; }
    int ScreenHeight() override { return 1024; }
    std::string ProgramFolder() override { return programFolder; }
    std::uint32_t TickMilliseconds() override { return tick; }
    DateTime Now() override { return now; }

    // View
    std::map<Role, std::string> texts;
    BgraPicture picture;
    std::set<Role> disabled;
    std::set<Role> hidden;
    std::vector<std::string> windows;

    void SetText(Role control, std::string_view utf8) override { texts[control] = std::string(utf8); }
    void ShowPicture(const BgraPicture& shown) override { picture = shown; }
    void Enable(Role control, bool enabled) override {
        if (enabled)
            disabled.erase(control);
        else
            disabled.insert(control);
    }
    void SetVisible(Role control, bool visible) override {
        if (visible)
            hidden.erase(control);
        else
            hidden.insert(control);
    }
    void OpenLargeView(int screenHeight) override { windows.push_back("查看大图 " + std::to_string(screenHeight)); }
    void OpenForm(const WindowLayout& form, const BgraPicture& shown) override {
        if (&form == &kResultWindow) {
            results.push_back(showResult());
            if (onResult) onResult();
            return;
        }
        std::string opened = &form == &kBusinessCard ? "个人名片" : std::string(form.title);
        if (!shown.pixels.empty()) opened += " " + Decoded(shown).value_or("?");
        windows.push_back(opened);
    }

    // What each result window showed as it opened, as the presenter's form API tells a face.
    std::vector<ResultShown> results;
    std::function<ResultShown()> showResult;
    int captures = 0;
    // What the user does when a result window opens; nothing: leaves it to the test.
    std::function<void()> onResult;
    void CaptureScreen() override { ++captures; }

    // The workers' hand-over, as a face's event queue would carry it.
    void Wake(Work work) {
        std::lock_guard lock(mutex_);
        woken_.push_back(work);
        changed_.notify_all();
    }
    // Waits for the worker's word, then hands the work to the presenter on this thread.
    void FinishWhenWoken(MainPresenter& presenter, Work work) {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(changed_.wait_for(lock, std::chrono::seconds(30), [&] {
            return std::find(woken_.begin(), woken_.end(), work) != woken_.end();
        }));
        woken_.erase(std::find(woken_.begin(), woken_.end(), work));
        lock.unlock();
        presenter.Finish(work);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Work> woken_;
};

struct Window {
    RecordingFace face;
    MainPresenter presenter{face, face, AppSettings{}, [this](Work work) { face.Wake(work); }};

    // A code read opens the result window, where the user presses 放入文本框 unless a test
    // takes the window over (face.onResult = nullptr).
    Window() {
        face.showResult = [this] {
            namespace r = result_window;
            return ResultShown{presenter.FormText(kResultWindow, r::kKind), presenter.FormText(kResultWindow, r::kText),
                               presenter.FormItems(kResultWindow, r::kFields),
                               presenter.Unavailable(kResultWindow, r::kCopyField).empty(),
                               presenter.FormShows(kResultWindow, r::kOpenLink)};
        };
        face.onResult = [this] { EXPECT_TRUE(PressResult(result_window::kPutInEditBox)); };
    }

    // A button of the result window, with the row chosen in its list (empty: none).
    bool PressResult(std::string_view button, std::string row = {}) {
        return presenter.FormPressed(kResultWindow, button, [row](std::string_view control) {
            return control == result_window::kFields ? row : std::string();
        });
    }

    void Type(std::string_view text) { presenter.EditChanged(text); }
    // A gesture on the main window's picture; true when it asks for the picture's menu.
    bool Gesture(PictureGesture gesture) { return presenter.PictureGestured(kMainWindow, gesture); }
    void Generate(Role button = Role::Generate) {
        presenter.Press(button);
        face.FinishWhenWoken(presenter, Work::Generation);
    }
};

// Two pictures of the same height beside each other.
BgraPicture SideBySide(const BgraPicture& left, const BgraPicture& right) {
    BgraPicture both{left.width + right.width, left.height, {}, true, {}};
    for (std::int32_t y = 0; y < left.height; ++y)
        for (const BgraPicture* half : {&left, &right}) {
            const auto row = half->pixels.begin() + static_cast<std::ptrdiff_t>(y) * half->width * 4;
            both.pixels.insert(both.pixels.end(), row, row + half->width * 4);
        }
    return both;
}

// The window starts with the logo, whose pattern is a real code; while the worker makes the
// picture, both generate buttons wait and "Loading..." shows; then the picture is the text's
// code, read back by zbar, and the module's file of it is kept for saving.
TEST(Presenter, GeneratesTheTextsCode) {
    Window window;
    EXPECT_TRUE(window.face.hidden.contains(Role::Loading));
    EXPECT_EQ(window.face.picture.width, 512);
    EXPECT_EQ(Decoded(window.face.picture), "Pixmond");
    EXPECT_FALSE(window.presenter.PictureFile());
    window.Type("Pixmond 你好");
    EXPECT_EQ(window.face.texts[Role::Counter], "输入文本 - 12");
    window.presenter.Press(Role::Generate);
    EXPECT_TRUE(window.presenter.IsBusy(Work::Generation));
    EXPECT_EQ(window.face.disabled, (std::set<Role>{Role::Generate, Role::RandomColour}));
    EXPECT_FALSE(window.face.hidden.contains(Role::Loading));
    window.presenter.Press(Role::RandomColour);  // ignored while one is made
    window.face.FinishWhenWoken(window.presenter, Work::Generation);
    EXPECT_FALSE(window.presenter.IsBusy(Work::Generation));
    EXPECT_TRUE(window.face.disabled.empty());
    EXPECT_TRUE(window.face.hidden.contains(Role::Loading));
    EXPECT_EQ(Decoded(window.face.picture), "Pixmond 你好");
    ASSERT_TRUE(window.presenter.PictureFile());
    EXPECT_EQ(testsupport::DecodeBmp(*window.presenter.PictureFile()), "Pixmond 你好");
    EXPECT_TRUE(window.face.messages.empty());
    EXPECT_FALSE(window.presenter.LastColourSeed());

    window.Generate(Role::RandomColour);
    EXPECT_TRUE(window.presenter.LastColourSeed());
    const auto coloured = AsPicture(window.face.picture);
    EXPECT_TRUE(std::any_of(coloured.pixels.begin(), coloured.pixels.end(),
                            [](const auto& p) { return p.r != p.g || p.g != p.b; }));
}

// Refusals come as boxes and start no worker; a text the code page cannot hold is said in the
// counter while typing, and in a box once, at the press.
TEST(Presenter, RefusalsAreSaidOnce) {
    Window window;
    window.presenter.Press(Role::Generate);
    ASSERT_EQ(window.face.messages.size(), 1u);
    EXPECT_EQ(window.face.messages[0], (Message{" 文本不能超过800字且不为0", "提示", BoxIcon::None}));
    EXPECT_FALSE(window.presenter.IsBusy(Work::Generation));

    // Private-use characters GB18030 has no form for (under this C library).
    window.Type("a\xEE\x9E\x8D");
    EXPECT_EQ(window.face.texts[Role::Counter], "输入文本 - 含无法转换的字符");
    window.Type("a\xEE\x9E\x8D\xEE\x9E\x8E" "b");
    EXPECT_EQ(window.face.texts[Role::Counter], "输入文本 - 含无法转换的字符");
    EXPECT_EQ(window.face.messages.size(), 1u);  // none while typing
    window.face.messages.clear();
    window.presenter.Press(Role::Generate);
    EXPECT_FALSE(window.presenter.IsBusy(Work::Generation));
    ASSERT_EQ(window.face.messages.size(), 1u);
    EXPECT_EQ(window.face.messages[0].title, "程序运行异常提示");
    EXPECT_NE(window.face.messages[0].text.find("字节偏移 1"), std::string::npos) << window.face.messages[0].text;
    window.Type("ab");
    EXPECT_EQ(window.face.texts[Role::Counter], "输入文本 - 2");
}

// The clipboard's text replaces the edit box's, line breaks as the box keeps them; a clipboard
// without text empties it.
TEST(Presenter, TakesTheClipboardsText) {
    Window window;
    window.Type("typed");
    window.face.clipboardText = "一\n二\r三";
    window.presenter.Press(Role::ClipboardText);
    EXPECT_EQ(window.face.texts[Role::EditBox], "一\r\n二\r\n三");
    EXPECT_EQ(window.presenter.EditText(), "一\r\n二\r\n三");
    EXPECT_EQ(window.face.texts[Role::Counter], "输入文本 - 10");
    window.face.clipboardText.clear();
    window.presenter.Press(Role::ClipboardText);
    EXPECT_EQ(window.face.texts[Role::EditBox], "");
    EXPECT_EQ(window.face.texts[Role::Counter], "输入文本 - 0");
}

// A left click enlarges only with text; a right click saves only a picture made in this run.
TEST(Presenter, PictureClicksEnlargeAndSave) {
    testsupport::ScratchDir home;
    Window window;
    window.face.desktop = Utf8FromPath(home.path());
    window.Gesture(PictureGesture::LeftClick);
    window.Gesture(PictureGesture::RightClick);
    EXPECT_TRUE(window.face.windows.empty());
    EXPECT_TRUE(window.face.messages.empty());

    window.Type("保存");
    window.Gesture(PictureGesture::LeftClick);
    EXPECT_EQ(window.face.windows, std::vector<std::string>{"查看大图 1024"});
    window.Gesture(PictureGesture::RightClick);
    ASSERT_EQ(window.face.messages.size(), 1u);
    EXPECT_EQ(window.face.messages[0].title, "提示");
    EXPECT_TRUE(fs::is_empty(home.path()));

    window.face.messages.clear();
    window.Generate();
    window.Gesture(PictureGesture::RightClick);
    const fs::path file = home.path() / PathFromUtf8("Pixmond保存的二维码") / PathFromUtf8("2019年7月3日12时5分9秒.bmp");
    ASSERT_EQ(window.face.messages.size(), 1u);
    EXPECT_EQ(window.face.messages[0], (Message{"输出图片到" + Utf8FromPath(file) + "成功", "信息：", BoxIcon::None}));
    EXPECT_EQ(Decoded(window.face.picture), "保存");
}

// What each gesture on a picture does, in the main window and in the large view. None copies:
// Ctrl+C is a key (Keys.EachKeyActsWhereItShould).
TEST(Presenter, PictureGestures) {
    struct Case {
        const WindowLayout* window;
        PictureGesture gesture;
        bool menu;
        std::size_t enlarged, saved;
    };
    using enum PictureGesture;
    const Case cases[] = {
        {&kMainWindow, LeftClick, false, 1, 0},       {&kMainWindow, RightClick, false, 0, 1},
        {&kMainWindow, ShiftRightClick, true, 0, 0},  {&kMainWindow, MenuKey, true, 0, 0},
        {&kLargeView, LeftClick, false, 0, 0},        {&kLargeView, RightClick, true, 0, 0},
        {&kLargeView, ShiftRightClick, true, 0, 0},   {&kLargeView, MenuKey, true, 0, 0},
    };
    testsupport::ScratchDir home;
    Window window;
    window.face.desktop = Utf8FromPath(home.path());
    window.Type("手势");
    window.Generate();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gesture));
        window.face.windows.clear();
        window.face.messages.clear();
        EXPECT_EQ(window.presenter.PictureGestured(*c.window, c.gesture), c.menu);
        EXPECT_EQ(window.face.windows.size(), c.enlarged);
        EXPECT_EQ(window.face.messages.size(), c.saved);  // the saving's message
        EXPECT_FALSE(window.face.copied);
    }
}

// Two different codes saved in one second: neither is lost, and each message names its file.
TEST(Presenter, TwoSavesInOneSecondKeepBothPictures) {
    testsupport::ScratchDir home;
    Window window;
    window.face.desktop = Utf8FromPath(home.path());
    const fs::path folder = home.path() / PathFromUtf8("Pixmond保存的二维码");
    for (const char* text : {"第一张", "第二张"}) {
        window.Type(text);
        window.Generate();
        window.Gesture(PictureGesture::RightClick);
    }
    const fs::path first = folder / PathFromUtf8("2019年7月3日12时5分9秒.bmp");
    const fs::path second = folder / PathFromUtf8("2019年7月3日12时5分9秒 (2).bmp");
    ASSERT_EQ(window.face.messages.size(), 2u);
    EXPECT_EQ(window.face.messages[0].text, "输出图片到" + Utf8FromPath(first) + "成功");
    EXPECT_EQ(window.face.messages[1].text, "输出图片到" + Utf8FromPath(second) + "成功");
    std::ifstream a(first, std::ios::binary), b(second, std::ios::binary);
    EXPECT_EQ(testsupport::DecodeBmp({std::istreambuf_iterator<char>(a), {}}), "第一张");
    EXPECT_EQ(testsupport::DecodeBmp({std::istreambuf_iterator<char>(b), {}}), "第二张");
}

// A code read from the clipboard's picture, a chosen file or a drop goes into the edit box;
// several make the user choose; the button waits while a picture is read.
TEST(Presenter, ReadCodesFillTheEditBox) {
    Window window;
    window.Type("名片 ABC");
    window.Generate();
    const BgraPicture code = window.face.picture;
    window.Type("");

    window.face.clipboardPicture = code;
    window.presenter.Press(Role::ReadCode);
    EXPECT_EQ(window.face.disabled, std::set<Role>{Role::ReadCode});
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    EXPECT_TRUE(window.face.disabled.empty());
    EXPECT_EQ(window.presenter.EditText(), "名片 ABC");
    EXPECT_EQ(window.face.texts[Role::Counter], "输入文本 - 8");

    // The generated picture as a file, read by the core itself.
    testsupport::ScratchDir folder;
    const fs::path file = folder.path() / "名片.bmp";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(window.presenter.PictureFile()->data()),
               static_cast<std::streamsize>(window.presenter.PictureFile()->size()));
    window.face.clipboardPicture.reset();
    window.face.chosenFiles = {Utf8FromPath(file)};
    window.Type("");
    window.presenter.Press(Role::ReadCode);
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    EXPECT_EQ(window.presenter.EditText(), "名片 ABC");

    window.Type("一");
    window.Generate();
    BgraPicture both = window.face.picture;
    window.Type("二");
    window.Generate();
    both = SideBySide(both, window.face.picture);
    window.face.clipboardPicture = both;
    window.face.pick = 1;
    window.presenter.Press(Role::ReadCode);
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    ASSERT_EQ(window.face.choices.size(), 1u);
    EXPECT_EQ(window.face.choices[0].entries, (std::vector<std::string>{"1. 一", "2. 二"}));
    EXPECT_EQ(window.presenter.EditText(), "二");
    EXPECT_TRUE(window.face.messages.empty());
}

// A file the reader refuses is said in Chinese, in the same words in either window: what the
// file is, never a system's bare code or the decoder's English alone. So is a clipboard's
// picture the face could not take.
TEST(Presenter, UnreadablePicturesAreSaid) {
    testsupport::ScratchDir folder;
    const std::string formats = "可以识别的是PNG、JPEG、GIF、WebP和BMP图片。";
    struct Case {
        const char* name;
        std::string bytes;
        std::string said;  // after "无法读取图片文件“…”："
    } cases[] = {
        {"笔记.txt", "这不是图片，是几行字。\n", "它不是图片，或是不能识别的格式。" + formats},
        {"scan.tif", std::string("II*\0\x08\0\0\0", 8), "它是TIFF图片，不能识别这种格式。" + formats},
        {"icon.ico", std::string("\0\0\1\0\1\0\x10\x10", 8), "它是ICO图片，不能识别这种格式。" + formats},
        {"empty.png", "", "文件是空的。"},
        {"cut.bmp", "BM\x36\0\0\0", "BMP图片已损坏或不完整（BMP: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.path() / PathFromUtf8(c.name);
        std::ofstream(file, std::ios::binary) << c.bytes;
        Window window;
        window.Type("原来的字");
        window.presenter.DropFile(Utf8FromPath(file));
        window.face.FinishWhenWoken(window.presenter, Work::Reading);
        ASSERT_EQ(window.face.messages.size(), 1u);
        const Message& message = window.face.messages[0];
        EXPECT_EQ(message.title, "识别二维码");
        EXPECT_EQ(message.icon, BoxIcon::Error);
        const std::string start = "无法读取图片文件“" + Utf8FromPath(file) + "”：";
        EXPECT_EQ(message.text.substr(0, start.size() + c.said.size()), start + c.said);
        EXPECT_EQ(window.presenter.EditText(), "原来的字");
    }

    // A picture the system could not hand over is said with the face's sentence, and then the
    // file dialog is offered all the same (cancelled here).
    Window window;
    window.face.clipboardPicture = BgraPicture{};
    window.face.clipboardPicture->failure = "剪贴板正被其他程序占用，请稍后再试（0x00000005）";
    window.presenter.Press(Role::ReadCode);
    EXPECT_EQ(window.face.fileDialogs, 0);
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    ASSERT_EQ(window.face.messages.size(), 1u);
    EXPECT_EQ(window.face.messages[0].text, "无法读取剪贴板中的图片：剪贴板正被其他程序占用，请稍后再试（0x00000005）");
    EXPECT_EQ(window.face.fileDialogs, 1);
    EXPECT_FALSE(window.presenter.IsBusy(Work::Reading));
}

// A clipboard picture without a code is said every time, and then the file dialog opens: the
// code in the file chosen is read. A dropped picture without one is only said.
TEST(Presenter, ClipboardWithoutACodeGoesOnToTheFileDialog) {
    Window window;
    window.Type("对话框");
    window.Generate();
    testsupport::ScratchDir folder;
    const fs::path file = folder.path() / "code.bmp";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(window.presenter.PictureFile()->data()),
               static_cast<std::streamsize>(window.presenter.PictureFile()->size()));
    window.Type("");
    BgraPicture blank{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0xFF), true, {}};
    window.face.clipboardPicture = blank;
    window.face.chosenFiles = {Utf8FromPath(file)};
    window.presenter.Press(Role::ReadCode);
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    ASSERT_EQ(window.face.messages.size(), 1u);
    EXPECT_EQ(window.face.messages[0].title, "识别二维码");
    EXPECT_EQ(window.face.fileDialogs, 1);
    ASSERT_TRUE(window.presenter.IsBusy(Work::Reading));  // the file chosen
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    EXPECT_EQ(window.presenter.EditText(), "对话框");
    EXPECT_EQ(window.face.messages.size(), 1u);

    window.presenter.Press(Role::ReadCode);  // again: said again, then the dialog (cancelled)
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    EXPECT_EQ(window.face.messages.size(), 2u);
    EXPECT_EQ(window.face.fileDialogs, 2);

    window.presenter.DropPicture(blank);
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    EXPECT_EQ(window.face.messages.size(), 3u);
    EXPECT_EQ(window.face.fileDialogs, 2);
}

// A picture offered only as PNG, as browsers and screenshot tools put one on the clipboard, is
// read as a bitmap is; a damaged one is refused with the reason.
TEST(Presenter, ReadsAClipboardPng) {
    Window window;
    window.Type("剪贴板 PNG");
    window.Generate();
    const PictureForClipboard both = CodeClipboardPicture(ShownCode{"剪贴板 PNG"}, 150);
    const BgraPicture fromPng = PictureFromPng(both.png);
    ASSERT_TRUE(fromPng.failure.empty()) << fromPng.failure;
    EXPECT_EQ(fromPng.width, 150);
    EXPECT_EQ(fromPng.pixels.size(), 150u * 150u * 4u);
    window.Type("");
    window.face.clipboardPicture = fromPng;
    window.presenter.Press(Role::ReadCode);
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    EXPECT_EQ(window.presenter.EditText(), "剪贴板 PNG");
    EXPECT_EQ(window.face.fileDialogs, 0);

    std::vector<std::uint8_t> cut(both.png.begin(), both.png.begin() + 60);
    EXPECT_NE(PictureFromPng(cut).failure.find("PNG图片已损坏或不完整"), std::string::npos) << PictureFromPng(cut).failure;
    EXPECT_EQ(PictureFromPng(both.bmp).failure, "它不是PNG图片。");
}

// The menu and the other buttons open their windows or addresses, or say why they cannot.
TEST(Presenter, MenusAndWindows) {
    Window window;
    window.presenter.Press(Role::ProgramMenu);
    window.presenter.Press(Role::About);
    window.presenter.Press(Role::BusinessCard);
    EXPECT_EQ(window.face.windows, (std::vector<std::string>{"关于 Pixmond", "个人名片"}));
    EXPECT_TRUE(window.face.messages.empty());
    window.presenter.Press(Role::OtherVersions);  // no mobile address in this build
    ASSERT_EQ(window.face.messages.size(), 1u);

    // The forms' buttons, with what the form holds.
    std::map<std::string, std::string, std::less<>> fields{{"编辑框1", "张三"}, {"编辑框2", "13800000000"}};
    const auto text = [&](std::string_view control) {
        const auto found = fields.find(control);
        return found == fields.end() ? std::string() : found->second;
    };
    EXPECT_FALSE(window.presenter.FormPressed(kBusinessCard, "编辑框1", text));
    EXPECT_TRUE(window.face.texts.find(Role::EditBox) == window.face.texts.end());
    EXPECT_TRUE(window.presenter.FormPressed(kBusinessCard, "按钮1", text));
    EXPECT_NE(window.presenter.EditText().find("\r\nN:张三\r\nFN:张三\r\nTEL:13800000000\r\n"),
              std::string::npos);
    EXPECT_EQ(window.face.texts[Role::EditBox], window.presenter.EditText());
    // Neither a name nor a mobile number: said, the form stays, and the edit box keeps its text.
    const std::string card = window.presenter.EditText();
    fields = {{"编辑框3", "备注"}, {"编辑框4", "a@example.com"}};
    EXPECT_FALSE(window.presenter.FormPressed(kBusinessCard, "按钮1", text));
    ASSERT_EQ(window.face.messages.size(), 2u);
    EXPECT_EQ(window.face.messages[1], (Message{"姓名和手机都没有填写：请至少填写一项", "提示", BoxIcon::None}));
    EXPECT_EQ(window.presenter.EditText(), card);

    AppSettings settings;
    settings.mobileAddress = "https://example.com/m";
    settings.batchPageAddress = "https://example.com/batch";
    settings.pushBaseAddress = "https://push.example.com/";
    settings.pushKey = "KEY";
    RecordingFace face;
    MainPresenter presenter(face, face, settings, [](Work) {});
    presenter.Press(Role::OtherVersions);
    presenter.Press(Role::BatchPage);
    // The about window's button sends what its box holds, and the window stays.
    EXPECT_FALSE(presenter.FormPressed(kAboutWindow, "按钮1", [](std::string_view control) {
        return control == "编辑框1" ? std::string("好用 & 快") : std::string("wrong box");
    }));
    EXPECT_EQ(face.windows, std::vector<std::string>{"其他版本 https://example.com/m"});
    EXPECT_EQ(face.opened, (std::vector<std::string>{"https://example.com/batch",
                                                     "https://push.example.com/KEY.send?text=" +
                                                         PercentEncode(kFeedbackTitle) +
                                                         "&desp=%E5%A5%BD%E7%94%A8%20%26%20%E5%BF%AB"}));
    EXPECT_TRUE(face.messages.empty());
}

std::optional<std::string> DecodePicture(const testsupport::Picture& picture) {
    return testsupport::DecodeGrey(testsupport::ToGrey(picture), picture.width, picture.height);
}

std::vector<std::uint8_t> ModulesOf(const Symbol& symbol) {
    std::vector<std::uint8_t> modules;
    for (int y = 0; y < symbol.size(); ++y) modules.insert(modules.end(), symbol.row(y).begin(), symbol.row(y).end());
    return modules;
}

// "复制图片" puts the shown code on the clipboard at the shown size: its modules are the
// library's for the text and its colours the shown picture's, whatever was typed since; the
// PNG and the BMP are the same picture.
TEST(PictureMenu, CopiesTheShownCode) {
    Window window;
    window.Type("复制 Pixmond");
    window.presenter.PictureMenu(Role::CopyPicture, 200);
    EXPECT_FALSE(window.face.copied);
    ASSERT_EQ(window.face.messages.size(), 1u);
    EXPECT_EQ(window.face.messages[0],
              (Message{"还没有生成二维码：请先按“生成”或“随机颜色”，再复制", "提示", BoxIcon::None}));

    window.Generate(Role::RandomColour);
    window.Type("typed later");
    const Symbol symbol = Encode("复制 Pixmond");
    const auto shown = testsupport::ReadModuleGrid(AsPicture(window.face.picture), symbol.size());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->dark, ModulesOf(symbol));
    for (const std::int32_t side : {200, 931}) {
        window.presenter.PictureMenu(Role::CopyPicture, side);
        ASSERT_TRUE(window.face.copied);
        const auto copied = testsupport::ReadBmp(window.face.copied->bmp);
        ASSERT_TRUE(copied);
        EXPECT_EQ(copied->width, side);
        EXPECT_EQ(copied->height, side);
        EXPECT_EQ(DecodePicture(*copied), "复制 Pixmond");
        EXPECT_EQ(testsupport::ReadModuleGrid(*copied, symbol.size()), shown);
        const auto png = testsupport::ReadPng(window.face.copied->png);
        ASSERT_TRUE(png);
        EXPECT_EQ(png->width, side);
        EXPECT_TRUE(png->pixels == copied->pixels);
        window.face.copied.reset();
    }
    EXPECT_EQ(window.face.messages.size(), 1u);

    window.face.clipboardRefuses = true;
    window.presenter.PictureMenu(Role::CopyPicture, 200);
    ASSERT_EQ(window.face.messages.size(), 2u);
    EXPECT_EQ(window.face.messages[1].icon, BoxIcon::Error);
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// "RRGGBB" of a module colour (0x00BBGGRR).
std::string Hex(Colour colour) {
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

// The bytes pixmond-cli writes for a text (given on its standard input) at a size and colours.
std::vector<std::uint8_t> CliFile(const fs::path& folder, std::string_view text, std::int32_t side, Colour foreground,
                                  std::string_view extension, std::string_view moreOptions = {}) {
    const fs::path input = folder / "cli-text.txt";
    std::ofstream(input, std::ios::binary) << text;
    const fs::path output = folder / ("cli." + std::string(extension));
    std::string program = PIXMOND_CLI;
#ifdef _WIN32
    // The build's path as Wine's drive Z: shows it; unquoted, so that cmd takes the line as it is
    // (a build folder has no spaces).
    if (program.starts_with('/')) program = "Z:" + program;
    std::replace(program.begin(), program.end(), '/', '\\');
#else
    program = "'" + program + "'";
#endif
    const std::string command = program + " -s " + std::to_string(side) + " --fg " + Hex(foreground) +
                                " --bg FFFFFF " + std::string(moreOptions) + " -o \"" + output.string() + "\" < \"" + input.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadAll(output);
}

#ifdef PIXMOND_RSVG_CONVERT
// An SVG drawn into pixels by librsvg, which knows nothing of our writer.
std::optional<testsupport::Picture> Rasterise(const fs::path& svg) {
    const fs::path png = svg.parent_path() / "rasterised.png";
    const std::string command = std::string(PIXMOND_RSVG_CONVERT) + " -o '" + png.string() + "' '" + svg.string() + "'";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return testsupport::ReadPng(ReadAll(png));
}
#endif

// "另存为…" offers PNG at the shown size first, then larger PNG, SVG and BMP; each type chosen
// writes the file pixmond-cli writes for the text, size and colours, which the reader and zbar
// read back to the text; a name without an extension gets the chosen type's.
TEST(PictureMenu, SavesAsEachType) {
    testsupport::ScratchDir home;
    Window window;
    window.face.desktop = Utf8FromPath(home.path());
    const std::string text = "另存为 Pixmond 二维码";
    window.Type(text);
    window.presenter.PictureMenu(Role::SavePictureAs, 200);
    EXPECT_TRUE(window.face.saveDialogs.empty());
    window.face.messages.clear();
    window.Generate(Role::RandomColour);
    const Colour foreground = ColourFromSeed(*window.presenter.LastColourSeed());

    window.presenter.PictureMenu(Role::SavePictureAs, 200);  // cancelled
    ASSERT_EQ(window.face.saveDialogs.size(), 1u);
    EXPECT_TRUE(window.face.messages.empty());
    const SaveDialog dialog = window.face.saveDialogs[0];
    EXPECT_EQ(dialog.title, "另存为…");
    EXPECT_EQ(dialog.folder, window.face.desktop);
    EXPECT_EQ(dialog.name, "2019年7月3日12时5分9秒");
    std::vector<std::string> labels;
    for (const FileType& type : dialog.types) labels.push_back(type.label + " *." + type.extension);
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "PNG 图片，200 × 200 像素 *.png", "PNG 图片，400 × 400 像素 *.png", "PNG 图片，800 × 800 像素 *.png",
                          "SVG 矢量图，200 × 200 像素 *.svg", "BMP 位图，200 × 200 像素 *.bmp",
                          "BMP 位图，400 × 400 像素 *.bmp", "BMP 位图，800 × 800 像素 *.bmp"}));

    const std::int32_t sides[] = {200, 400, 800, 200, 200, 400, 800};
    for (std::size_t i = 0; i < dialog.types.size(); ++i) {
        SCOPED_TRACE(labels[i]);
        const fs::path chosen = home.path() / PathFromUtf8("二维码 " + std::to_string(i));
        window.face.saveAnswer = SaveAnswer{Utf8FromPath(chosen), i};
        window.face.messages.clear();
        window.presenter.PictureMenu(Role::SavePictureAs, 200);
        const fs::path written = fs::path(chosen) += "." + dialog.types[i].extension;
        ASSERT_EQ(window.face.messages.size(), 1u);
        EXPECT_EQ(window.face.messages[0], (Message{"输出图片到" + Utf8FromPath(written) + "成功", "信息：", BoxIcon::None}));
        const std::vector<std::uint8_t> bytes = ReadAll(written);
        EXPECT_TRUE(bytes == CliFile(home.path(), text, sides[i], foreground, dialog.types[i].extension));
        if (dialog.types[i].extension == "svg") {
#ifdef PIXMOND_RSVG_CONVERT
            const auto drawn = Rasterise(written);
            ASSERT_TRUE(drawn);
            EXPECT_EQ(drawn->width, sides[i]);
            EXPECT_EQ(DecodePicture(*drawn), text);
#endif
            continue;
        }
        const reading::GreyImage read = reading::DecodePicture(bytes);
        EXPECT_EQ(read.width, sides[i]);
        EXPECT_EQ(testsupport::DecodeGrey(read.pixels, read.width, read.height), text);
    }

    // The name's own extension decides the format; a file in the way is replaced in one step.
    const fs::path named = home.path() / "code.BMP";
    std::ofstream(named) << "old";
    window.face.saveAnswer = SaveAnswer{Utf8FromPath(named), 0};
    window.presenter.PictureMenu(Role::SavePictureAs, 200);
    EXPECT_TRUE(ReadAll(named) == CliFile(home.path(), text, 200, foreground, "bmp"));

    // A folder of the name: the message says so, and nothing else is left behind.
    const fs::path folder = home.path() / "folder.png";
    fs::create_directory(folder);
    window.face.saveAnswer = SaveAnswer{Utf8FromPath(folder), 0};
    window.face.messages.clear();
    window.presenter.PictureMenu(Role::SavePictureAs, 200);
    ASSERT_EQ(window.face.messages.size(), 1u);
    EXPECT_EQ(window.face.messages[0],
              (Message{"保存图片到" + Utf8FromPath(folder) + "失败：已有同名的文件夹", "提示", BoxIcon::Error}));
    EXPECT_TRUE(fs::is_empty(folder));
}

// A desktop whose every call fails: what the presenter asks of it throws.
class FailingFace : public RecordingFace {
public:
    std::string ClipboardText() override { throw std::runtime_error("剪贴板坏了"); }
    bool OpenAddress(std::string_view) override { throw std::runtime_error("浏览器坏了"); }
    bool SetClipboardPicture(const PictureForClipboard&) override { throw std::bad_alloc(); }
    std::optional<SaveAnswer> ChooseSaveFile(const SaveDialog&) override { throw std::runtime_error("对话框坏了"); }
    std::string ChoosePictureFile() override { throw std::runtime_error("文件对话框坏了"); }
};

// No failure reaches the face: each entry says it in a box and the window goes on (an entry
// that let one through would end the program, as they are noexcept).
TEST(Presenter, FailuresBecomeMessages) {
    FailingFace face;
    AppSettings settings;
    settings.batchPageAddress = "https://example.com/batch";
    MainPresenter presenter(face, face, settings, [&face](Work work) { face.Wake(work); });
    presenter.EditChanged("坏了也不退出");
    presenter.Press(Role::Generate);
    face.FinishWhenWoken(presenter, Work::Generation);
    const struct {
        std::function<void()> act;
        std::string said;
    } cases[] = {
        {[&] { presenter.Press(Role::ClipboardText); }, "程序运行出错：剪贴板坏了"},
        {[&] { presenter.Press(Role::BatchPage); }, "程序运行出错：浏览器坏了"},
        {[&] { presenter.PictureMenu(Role::CopyPicture, 200); }, "程序运行出错：std::bad_alloc"},
        {[&] { presenter.PictureMenu(Role::SavePictureAs, 200); }, "程序运行出错：对话框坏了"},
        {[&] { presenter.Press(Role::ReadCode); }, "程序运行出错：文件对话框坏了"},
    };
    for (const auto& c : cases) {
        face.messages.clear();
        c.act();
        ASSERT_EQ(face.messages.size(), 1u) << c.said;
        EXPECT_EQ(face.messages[0], (Message{c.said, "程序运行异常提示", BoxIcon::Error}));
    }
    EXPECT_EQ(presenter.EditText(), "坏了也不退出");
    EXPECT_FALSE(presenter.IsBusy(Work::Reading));
}

// The windows' focus: the control each opens with, and the controls Tab goes through, in
// reading order.
TEST(Keys, FocusAndTabOrder) {
    using Names = std::vector<std::string_view>;
    const struct {
        const WindowLayout* window;
        std::string_view first;
        Names tabs;
    } cases[] = {
        {&kMainWindow, "编辑框1", {"图片框1", "编辑框1", "按钮3", "按钮1", "按钮2", "按钮4", "按钮5", "按钮6"}},
        {&kBusinessCard, "编辑框1", {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5", "编辑框6", "按钮1"}},
        {&kAboutWindow, "编辑框1", {"编辑框1", "按钮1"}},
        {&kLargeView, "图片框1", {"图片框1"}},
        {&kChooseOne, "列表框1", {"列表框1", "按钮1", "按钮2"}},
        {&kOtherVersions, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window->title);
        EXPECT_EQ(c.window->firstFocus, c.first);
        EXPECT_EQ(Names(c.window->tabOrder.begin(), c.window->tabOrder.end()), c.tabs);
        for (const std::string_view name : c.tabs) {
            const ControlKind kind = ControlNamed(*c.window, name).kind;
            EXPECT_TRUE(kind != ControlKind::Label && kind != ControlKind::GroupBox) << name;
        }
    }
    // Labels and group boxes never take the focus; picture boxes only where they act.
    EXPECT_EQ(ControlNamed(kAboutWindow, "图片框1").kind, ControlKind::PictureBox);
}

// What each key does in each window, and what the face is told to do.
TEST(Keys, EachKeyActsWhereItShould) {
    testsupport::ScratchDir home;
    using enum KeyReply;
    struct Case {
        const WindowLayout* window;
        std::string_view focus;
        KeyChord chord;
        KeyReply reply;
        std::size_t messages, windows, saveDialogs;
        bool generates, copies;
    };
    const KeyChord enter{Key::Enter}, ctrlEnter{Key::Enter, kCtrl}, esc{Key::Escape}, ctrlC{Key::C, kCtrl},
        ctrlS{Key::S, kCtrl}, ctrlShiftS{Key::S, kCtrl | kShift}, shiftEnter{Key::Enter, kShift};
    const Case cases[] = {
        // The main window: Ctrl+Enter generates from anywhere; the edit box keeps Enter and Ctrl+C.
        {&kMainWindow, "编辑框1", ctrlEnter, Taken, 0, 0, 0, true, false},
        {&kMainWindow, "按钮6", ctrlEnter, Taken, 0, 0, 0, true, false},
        {&kMainWindow, "", ctrlEnter, Taken, 0, 0, 0, true, false},
        {&kMainWindow, "编辑框1", enter, NotTaken, 0, 0, 0, false, false},
        {&kMainWindow, "编辑框1", shiftEnter, NotTaken, 0, 0, 0, false, false},
        {&kMainWindow, "编辑框1", ctrlC, NotTaken, 0, 0, 0, false, false},
        {&kMainWindow, "编辑框1", esc, NotTaken, 0, 0, 0, false, false},
        {&kMainWindow, "编辑框1", ctrlS, Taken, 1, 0, 0, false, false},  // saved, and said
        {&kMainWindow, "按钮1", ctrlShiftS, Taken, 0, 0, 1, false, false},
        // The picture, once it has the focus.
        {&kMainWindow, "图片框1", enter, Taken, 0, 1, 0, false, false},
        {&kMainWindow, "图片框1", ctrlC, Taken, 0, 0, 0, false, true},
        {&kLargeView, "图片框1", ctrlC, Taken, 0, 0, 0, false, true},
        {&kLargeView, "图片框1", ctrlShiftS, Taken, 0, 0, 1, false, false},
        {&kLargeView, "图片框1", enter, NotTaken, 0, 0, 0, false, false},
        {&kLargeView, "图片框1", ctrlS, NotTaken, 0, 0, 0, false, false},
        // Esc closes every window opened from the main window.
        {&kLargeView, "图片框1", esc, CloseWindow, 0, 0, 0, false, false},
        {&kBusinessCard, "编辑框3", esc, CloseWindow, 0, 0, 0, false, false},
        {&kAboutWindow, "编辑框1", esc, CloseWindow, 0, 0, 0, false, false},
        {&kOtherVersions, "", esc, CloseWindow, 0, 0, 0, false, false},
        {&kChooseOne, "列表框1", esc, CloseWindow, 0, 0, 0, false, false},
        // Enter presses a form's main button, unless in a multi-line box or on a button.
        {&kBusinessCard, "编辑框1", enter, PressMainButton, 0, 0, 0, false, false},
        {&kBusinessCard, "编辑框6", enter, PressMainButton, 0, 0, 0, false, false},
        {&kBusinessCard, "按钮1", enter, NotTaken, 0, 0, 0, false, false},
        {&kBusinessCard, "编辑框1", ctrlEnter, NotTaken, 0, 0, 0, false, false},
        {&kChooseOne, "列表框1", enter, PressMainButton, 0, 0, 0, false, false},
        {&kChooseOne, "按钮2", enter, NotTaken, 0, 0, 0, false, false},
        {&kAboutWindow, "编辑框1", enter, NotTaken, 0, 0, 0, false, false},
        {&kAboutWindow, "编辑框1", ctrlEnter, PressMainButton, 0, 0, 0, false, false},
        {&kOtherVersions, "", enter, NotTaken, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window->title) + " " + std::string(c.focus) + " " + ChordText(c.chord));
        Window window;
        window.face.desktop = Utf8FromPath(home.path());
        window.Type("按键");
        window.Generate();
        EXPECT_EQ(window.presenter.KeyPressed(*c.window, c.focus, c.chord, 200), c.reply);
        EXPECT_EQ(window.face.messages.size(), c.messages);
        EXPECT_EQ(window.face.windows.size(), c.windows);
        EXPECT_EQ(window.face.saveDialogs.size(), c.saveDialogs);
        EXPECT_EQ(window.presenter.IsBusy(Work::Generation), c.generates);
        EXPECT_EQ(window.face.copied.has_value(), c.copies);
        if (window.presenter.IsBusy(Work::Generation)) window.face.FinishWhenWoken(window.presenter, Work::Generation);
    }
}

// Each control's tooltip names its keys; the picture's menu shows its items' shortcuts.
TEST(Keys, TooltipsNameTheKeys) {
    const struct {
        const WindowLayout* window;
        std::string_view control;
        std::string tooltip;
    } cases[] = {
        {&kMainWindow, "按钮3", "Ctrl+Enter"},
        {&kMainWindow, "按钮2", ""},
        {&kMainWindow, "编辑框1", ""},
        {&kMainWindow, "图片框1",
         "查看大图：Enter\n复制图片：Ctrl+C\n保存：Ctrl+S\n另存为…：Ctrl+Shift+S\n菜单：菜单键或 Shift+F10"},
        {&kLargeView, "图片框1", "复制图片：Ctrl+C\n另存为…：Ctrl+Shift+S\n菜单：菜单键或 Shift+F10"},
        {&kBusinessCard, "按钮1", "Enter"},
        {&kAboutWindow, "按钮1", "Ctrl+Enter"},
        {&kAboutWindow, "图片框1", ""},
        {&kChooseOne, "按钮1", "Enter"},
        {&kChooseOne, "按钮2", "Esc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyTooltip(*c.window, c.control), c.tooltip) << c.control;
    }
    EXPECT_EQ(ChordText(*ShortcutOf(kMainWindow, KeyAction::PictureItem, Role::CopyPicture)), "Ctrl+C");
    EXPECT_EQ(ChordText(*ShortcutOf(kLargeView, KeyAction::PictureItem, Role::SavePictureAs)), "Ctrl+Shift+S");
    EXPECT_FALSE(ShortcutOf(kMainWindow, KeyAction::Press, Role::About));
    EXPECT_EQ(MenuLabel(kLargeView, KeyAction::PictureItem, kPictureMenuItems[1]), "另存为…\tCtrl+Shift+S");
    EXPECT_EQ(MenuLabel(kMainWindow, KeyAction::Press, kProgramMenuItems[0]), "识别屏幕二维码\tCtrl+Shift+Q");
    EXPECT_EQ(MenuLabel(kMainWindow, KeyAction::Press, kMenuItems[0]), std::string(kMenuItems[0].label));
}

// A card too long for the window (a 300-character name makes 1281 bytes) is refused while the
// form stays open, saying by how much; the fields are kept when the form opens again.
TEST(Presenter, BusinessCardKeepsWhatWasTyped) {
    Window window;
    window.Type("原来的字");
    std::string name;
    for (int i = 0; i < 300; ++i) name += "张";
    std::map<std::string, std::string, std::less<>> fields{{"编辑框1", name}, {"编辑框2", "13800000000"}};
    const auto text = [&](std::string_view control) {
        const auto found = fields.find(control);
        return found == fields.end() ? std::string() : found->second;
    };
    EXPECT_FALSE(window.presenter.FormPressed(kBusinessCard, "按钮1", text));
    ASSERT_EQ(window.face.messages.size(), 1u);
    EXPECT_EQ(window.face.messages[0].title, "提示");
    const std::string& said = window.face.messages[0].text;
    EXPECT_NE(said.find("1281 字节"), std::string::npos) << said;
    EXPECT_NE(said.find("最多 799 字节"), std::string::npos) << said;
    EXPECT_NE(said.find("删减 482 字节"), std::string::npos) << said;
    EXPECT_EQ(window.presenter.EditText(), "原来的字");
    EXPECT_EQ(window.presenter.FormText(kBusinessCard, "编辑框1"), name);

    // At the edge: a name of 183 characters (366 bytes, written twice) with a one-digit number
    // makes 803 bytes, 4 too many; one character less is 799 bytes, and goes into the edit box.
    fields = {{"编辑框1", ""}, {"编辑框2", "1"}};
    for (int i = 0; i < 183; ++i) fields["编辑框1"] += "张";
    EXPECT_FALSE(window.presenter.FormPressed(kBusinessCard, "按钮1", text));
    ASSERT_EQ(window.face.messages.size(), 2u);
    EXPECT_NE(window.face.messages[1].text.find("803 字节"), std::string::npos) << window.face.messages[1].text;
    EXPECT_NE(window.face.messages[1].text.find("删减 4 字节"), std::string::npos) << window.face.messages[1].text;
    fields["编辑框1"].resize(fields["编辑框1"].size() - std::string("张").size());
    EXPECT_TRUE(window.presenter.FormPressed(kBusinessCard, "按钮1", text));
    EXPECT_EQ(window.face.texts[Role::Counter], "输入文本 - 799");
    EXPECT_EQ(window.face.messages.size(), 2u);

    // Closed by Esc or its close box: what was typed is there the next time.
    fields = {{"编辑框1", "李四"}, {"编辑框4", "li@example.com"}};
    window.presenter.FormClosed(kBusinessCard, text);
    window.presenter.FormClosed(kAboutWindow, [](std::string_view) { return std::string("反馈的话"); });
    EXPECT_EQ(window.presenter.FormText(kBusinessCard, "编辑框1"), "李四");
    EXPECT_EQ(window.presenter.FormText(kBusinessCard, "编辑框2"), "");
    EXPECT_EQ(window.presenter.FormText(kBusinessCard, "编辑框4"), "li@example.com");
    EXPECT_EQ(window.presenter.FormText(kAboutWindow, "编辑框1"), "反馈的话");
    EXPECT_EQ(Window().presenter.FormText(kBusinessCard, "编辑框1"), "");  // in this run only
}

// Entries whose address this build lacks are disabled with the reason; a build with the
// addresses enables them.
TEST(Presenter, EntriesWithoutAddressesSayWhy) {
    Window bare;
    EXPECT_EQ(bare.presenter.Unavailable(Role::OtherVersions), "这个版本的程序没有设置手机版的下载地址。");
    EXPECT_EQ(bare.presenter.Unavailable(kAboutWindow, "按钮1"),
              "这个版本的程序没有设置推送服务的地址和密钥，反馈无法发送。");
    EXPECT_EQ(bare.presenter.Unavailable(Role::About), "");
    EXPECT_EQ(bare.presenter.Unavailable(Role::ProgramMenu), "");
    EXPECT_EQ(bare.presenter.Unavailable(kBusinessCard, "按钮1"), "");

    AppSettings settings{"https://push.example.com/", "KEY", "", "https://example.com/m"};
    RecordingFace face;
    MainPresenter full(face, face, settings, [](Work) {});
    EXPECT_EQ(full.Unavailable(Role::OtherVersions), "");
    EXPECT_EQ(full.Unavailable(kAboutWindow, "按钮1"), "");
}

// The names assistive technology reads: a picture says what it shows, a box is named by its
// label or group.
TEST(Presenter, ControlsHaveNames) {
    Window window;
    EXPECT_EQ(window.presenter.PictureName(kMainWindow), "Pixmond 标志");
    EXPECT_EQ(window.presenter.PictureName(kAboutWindow), "Pixmond 标志");
    window.Type("你好\r\nPixmond");
    window.Generate();
    EXPECT_EQ(window.presenter.PictureName(kMainWindow), "二维码：你好 Pixmond");
    EXPECT_EQ(window.presenter.PictureName(kLargeView), "二维码：你好 Pixmond");
    window.Type("一二三四五六七八九十一二三四五六七八九十多出来");
    EXPECT_EQ(window.presenter.PictureName(kMainWindow), "二维码：你好 Pixmond");  // until generated
    window.Generate();
    EXPECT_EQ(window.presenter.PictureName(kMainWindow), "二维码：一二三四五六七八九十一二三四五六七八九十…");

    const struct {
        const WindowLayout* window;
        std::string_view control, name;
    } cases[] = {
        {&kMainWindow, "编辑框1", "输入文本"}, {&kMainWindow, "按钮3", "生成"},
        {&kBusinessCard, "编辑框1", "姓名"},   {&kBusinessCard, "编辑框2", "手机"},
        {&kBusinessCard, "编辑框6", "地址"},   {&kAboutWindow, "编辑框1", "反馈"},
        {&kAboutWindow, "按钮1", "发送给开发者"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccessibleName(*c.window, ControlNamed(*c.window, c.control)), c.name) << c.control;
}

// The result window: the text, its kind and fields; 复制 and 复制此项 put text on the
// clipboard, Ctrl+C copies the whole text unless the focus is in the text itself, and
// 放入文本框 does what reading did before: the text into the edit box.
TEST(ResultWindow, ShowsTheKindAndCopies) {
    Window window;
    const std::string wifi = "WIFI:T:WPA;S:家里的网;P:mi\\;ma;;";
    window.Type(wifi);
    window.Generate();
    window.face.clipboardPicture = window.face.picture;
    window.Type("原来的字");
    window.face.onResult = nullptr;
    window.presenter.Press(Role::ReadCode);
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    ASSERT_EQ(window.face.results.size(), 1u);
    const ResultShown& shown = window.face.results[0];
    EXPECT_EQ(shown.kind, "类型：Wi-Fi");
    EXPECT_EQ(shown.text, wifi);
    EXPECT_EQ(shown.fields, (std::vector<std::string>{"网络名称：家里的网", "加密方式：WPA/WPA2", "密码：mi;ma"}));
    EXPECT_TRUE(shown.copiesField);
    EXPECT_FALSE(shown.opensLink);
    EXPECT_EQ(window.presenter.EditText(), "原来的字");
    // The first field is chosen; the other label keeps its caption.
    EXPECT_EQ(window.presenter.FormText(kResultWindow, result_window::kFields), "0");
    EXPECT_EQ(window.presenter.FormText(kResultWindow, "标签2"), "各项：");
    EXPECT_TRUE(window.presenter.FormItems(kResultWindow, result_window::kText).empty());

    EXPECT_FALSE(window.PressResult(result_window::kCopyField, "2"));
    EXPECT_EQ(window.face.copiedText, "mi;ma");
    // The row chosen stays chosen when the face shows the window again.
    EXPECT_EQ(window.presenter.FormText(kResultWindow, result_window::kFields), "2");
    EXPECT_FALSE(window.PressResult(result_window::kCopyField));
    EXPECT_FALSE(window.PressResult(result_window::kCopyField, "3"));
    ASSERT_EQ(window.face.messages.size(), 2u);
    EXPECT_EQ(window.face.messages[0].text, "请先在列表中选择一项。");
    EXPECT_FALSE(window.PressResult(result_window::kCopy, "0"));
    EXPECT_EQ(window.face.copiedText, wifi);

    window.face.copiedText.reset();
    EXPECT_EQ(window.presenter.KeyPressed(kResultWindow, "编辑框1", {Key::C, kCtrl}, 0), KeyReply::NotTaken);
    EXPECT_FALSE(window.face.copiedText);
    EXPECT_EQ(window.presenter.KeyPressed(kResultWindow, "按钮1", {Key::C, kCtrl}, 0), KeyReply::Taken);
    EXPECT_EQ(window.face.copiedText, wifi);
    EXPECT_EQ(window.presenter.KeyPressed(kResultWindow, "按钮2", {Key::Enter}, 0), KeyReply::NotTaken);
    EXPECT_EQ(window.presenter.KeyPressed(kResultWindow, "列表框1", {Key::Enter}, 0), KeyReply::PressMainButton);
    EXPECT_EQ(ControlNamed(kResultWindow, kResultWindow.mainButton).caption, "放入文本框");

    window.face.clipboardRefuses = true;
    EXPECT_FALSE(window.PressResult(result_window::kCopy));
    EXPECT_EQ(window.face.messages.back().icon, BoxIcon::Error);

    // No other kind opens anything.
    EXPECT_FALSE(window.PressResult(result_window::kOpenLink));
    EXPECT_TRUE(window.face.questions.empty());
    EXPECT_TRUE(window.face.opened.empty());

    EXPECT_TRUE(window.PressResult(result_window::kPutInEditBox));
    EXPECT_EQ(window.presenter.EditText(), wifi);
    // The window is closed: its buttons no longer act.
    window.face.clipboardRefuses = false;
    window.face.copiedText.reset();
    EXPECT_FALSE(window.PressResult(result_window::kCopy));
    EXPECT_FALSE(window.face.copiedText);
}

// 打开链接 opens nothing until the user, shown the whole address, says 是; then the address
// percent-encoded as a browser takes it.
TEST(ResultWindow, OpensALinkOnlyOnceConfirmed) {
    Window window;
    const std::string address = "https://例子.cn/路径?q=1&r=2";
    window.Type(address);
    window.Generate();
    const BgraPicture code = window.face.picture;
    window.Type("");
    window.face.onResult = nullptr;
    window.presenter.DropPicture(code);
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    ASSERT_EQ(window.face.results.size(), 1u);
    EXPECT_EQ(window.face.results[0].kind, "类型：网址");
    EXPECT_TRUE(window.face.results[0].opensLink);
    EXPECT_EQ(window.face.results[0].fields, std::vector<std::string>{"网址：" + address});

    window.face.answers = {false};
    EXPECT_FALSE(window.PressResult(result_window::kOpenLink));
    ASSERT_EQ(window.face.questions.size(), 1u);
    EXPECT_NE(window.face.questions[0].text.find(address), std::string::npos) << window.face.questions[0].text;
    EXPECT_TRUE(window.face.opened.empty());

    window.face.answers = {true};
    EXPECT_TRUE(window.PressResult(result_window::kOpenLink));
    EXPECT_EQ(window.face.questions.size(), 2u);
    EXPECT_EQ(window.face.opened,
              std::vector<std::string>{"https://%E4%BE%8B%E5%AD%90.cn/%E8%B7%AF%E5%BE%84?q=1&r=2"});
    EXPECT_EQ(window.presenter.EditText(), "");
    EXPECT_TRUE(window.face.messages.empty());
}

// 识别屏幕二维码 (and Ctrl+Shift+Q) asks the face for a capture; the whole capture with two
// codes makes the user choose, a region with one reads it alone, nothing chosen reads nothing,
// a refused capture is said, and no code offers to capture again.
TEST(ScreenReading, ReadsWhatWasChosen) {
    Window window;
    window.Type("左边");
    window.Generate();
    const BgraPicture left = window.face.picture;
    window.Type("右边");
    window.Generate();
    const BgraPicture screen = SideBySide(left, window.face.picture);
    window.Type("");
    window.face.onResult = nullptr;

    window.presenter.Press(Role::ReadScreen);
    EXPECT_EQ(window.face.captures, 1);
    EXPECT_EQ(window.presenter.KeyPressed(kMainWindow, "编辑框1", {Key::Q, kCtrl | kShift}, 200), KeyReply::Taken);
    EXPECT_EQ(window.face.captures, 2);

    window.face.pick = 1;
    window.presenter.ScreenCaptured(screen, {CaptureChoice::What::Whole, {}});
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    ASSERT_EQ(window.face.choices.size(), 1u);
    EXPECT_EQ(window.face.choices[0].prompt, "屏幕中有2个二维码，请选择一个：");
    ASSERT_EQ(window.face.results.size(), 1u);
    EXPECT_EQ(window.face.results[0].text, "右边");
    // Plain text: no fields, so 复制此项 is greyed, saying why, and no link to open.
    EXPECT_EQ(window.face.results[0].kind, "类型：文本");
    EXPECT_TRUE(window.face.results[0].fields.empty());
    EXPECT_EQ(window.presenter.FormText(kResultWindow, result_window::kFields), "");
    EXPECT_EQ(window.presenter.Unavailable(kResultWindow, result_window::kCopyField), "这段文字没有可以单独复制的项");
    EXPECT_FALSE(window.face.results[0].opensLink);
    // Closed with Esc: Ctrl+C there copies nothing any more.
    window.presenter.FormClosed(kResultWindow, [](std::string_view) { return std::string(); });
    EXPECT_EQ(window.presenter.KeyPressed(kResultWindow, "", {Key::C, kCtrl}, 0), KeyReply::Taken);
    EXPECT_FALSE(window.face.copiedText);

    window.presenter.ScreenCaptured(screen, {CaptureChoice::What::Region, {10, 0, left.width, left.height}});
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    EXPECT_EQ(window.face.choices.size(), 1u);
    ASSERT_EQ(window.face.results.size(), 2u);
    EXPECT_EQ(window.face.results[1].text, "左边");

    window.presenter.ScreenCaptured(screen, {CaptureChoice::What::Nothing, {}});
    EXPECT_FALSE(window.presenter.IsBusy(Work::Reading));

    BgraPicture refused;
    refused.failure = std::string(kCaptureRefusedWayland);
    window.presenter.ScreenCaptured(refused, {});
    ASSERT_EQ(window.face.messages.size(), 1u);
    EXPECT_EQ(window.face.messages[0].text, "无法识别屏幕上的二维码：" + std::string(kCaptureRefusedWayland));

    const BgraPicture blank{300, 200, std::vector<std::uint8_t>(300 * 200 * 4, 0xFF), true, {}};
    window.face.answers = {true, false};
    window.presenter.ScreenCaptured(blank, {CaptureChoice::What::Whole, {}});
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    ASSERT_EQ(window.face.questions.size(), 1u);
    EXPECT_EQ(window.face.questions[0].text, "在屏幕中没有找到二维码。\n\n要再截取一次屏幕吗？");
    EXPECT_EQ(window.face.captures, 3);
    window.presenter.ScreenCaptured(blank, {CaptureChoice::What::Region, {0, 0, 50, 50}});
    window.face.FinishWhenWoken(window.presenter, Work::Reading);
    EXPECT_EQ(window.face.questions.back().text, "在框选的区域中没有找到二维码。\n\n要再截取一次屏幕吗？");
    EXPECT_EQ(window.face.captures, 3);
    EXPECT_EQ(window.face.messages.size(), 1u);
    EXPECT_EQ(window.face.results.size(), 2u);
    EXPECT_EQ(window.presenter.EditText(), "");
}

// The mouse and keys on a 100 by 80 capture.
// The hint's box: 36 and 20 pixels about its text, centred 24 pixels below the primary
// screen's top, wherever that screen lies on the capture.
TEST(ScreenReading, HintBox) {
    const ScreenArea box = CaptureHintBox(400, 20, {1280, 0, 3200, 1080});
    EXPECT_EQ(box.left, 1280 + (1920 - 436) / 2);
    EXPECT_EQ(box.top, 24);
    EXPECT_EQ(box.right - box.left, 436);
    EXPECT_EQ(box.bottom - box.top, 40);
}

TEST(ScreenReading, CaptureSelection) {
    using What = CaptureChoice::What;
    CaptureSelection selection(100, 80);
    EXPECT_FALSE(selection.Dragged());
    selection.Press(70, 60);
    selection.Move(20, 10);  // up and to the left
    ASSERT_TRUE(selection.Dragged());
    EXPECT_EQ(selection.Dragged()->left, 20);
    EXPECT_EQ(selection.Dragged()->bottom, 60);
    CaptureChoice choice = selection.Release(-5, 200);  // held to the edges
    EXPECT_EQ(choice.what, What::Region);
    EXPECT_EQ((std::array{choice.region.left, choice.region.top, choice.region.right, choice.region.bottom}),
              (std::array{0, 60, 70, 80}));
    EXPECT_FALSE(selection.Dragged());

    selection.Press(50, 50);
    EXPECT_EQ(selection.Release(55, 54).what, What::Waiting);  // a click
    selection.Press(50, 50);
    EXPECT_EQ(selection.Release(50, 70).what, What::Waiting);  // no width
    selection.Press(50, 50);
    EXPECT_EQ(selection.Release(56, 51).what, What::Region);
    EXPECT_EQ(selection.Release(90, 70).what, What::Waiting);  // no press before

    choice = selection.DoubleClick();
    EXPECT_EQ(choice.what, What::Whole);
    EXPECT_EQ(choice.region.right, 100);
    EXPECT_EQ(selection.KeyPressed(Key::Enter).what, What::Whole);
    EXPECT_EQ(selection.KeyPressed(Key::Escape).what, What::Nothing);
    EXPECT_EQ(selection.KeyPressed(Key::C).what, What::Waiting);
    EXPECT_EQ(selection.RightClick().what, What::Nothing);

    // The region's pixels, row by row.
    BgraPicture capture{3, 2, {}, true, {}};
    for (std::uint8_t i = 0; i < 24; ++i) capture.pixels.push_back(i);
    const BgraPicture part = CaptureRegion(capture, {1, 1, 3, 2});
    EXPECT_EQ(part.width, 2);
    EXPECT_EQ(part.height, 1);
    EXPECT_EQ(part.pixels, (std::vector<std::uint8_t>{16, 17, 18, 19, 20, 21, 22, 23}));
}

// "生成设置" as a user fills it: the form's boxes by name, starting from what it opened with.
struct SettingsForm {
    Window& window;
    std::map<std::string, std::string, std::less<>> boxes;

    explicit SettingsForm(Window& w) : window(w) {
        window.presenter.Press(Role::Settings);
        Reopen();
    }
    // What the face shows again after a press that leaves the form open.
    void Reopen() {
        for (const Control& control : kSettingsForm.controls)
            boxes[std::string(control.name)] = window.presenter.FormText(kSettingsForm, control.name);
    }
    bool Press(std::string_view button) {
        const bool done = window.presenter.FormPressed(kSettingsForm, button, [this](std::string_view name) {
            const auto found = boxes.find(name);
            return found == boxes.end() ? std::string() : found->second;
        });
        Reopen();
        return done;
    }
};

// The symbol a picture the presenter made shows, read by the standard's placement rules alone.
testsupport::SymbolReading SymbolIn(const testsupport::Picture& picture, int size) {
    const auto grid = testsupport::ReadModuleGrid(picture, size);
    EXPECT_TRUE(grid);
    if (!grid) return {};
    return testsupport::ReadSymbol(size, [&](int x, int y) { return grid->dark[static_cast<std::size_t>(y * size + x)] != 0; });
}

constexpr std::string_view kLogoFixture = PIXMOND_APP_CORE_FIXTURES "/logo.png";

// The form opens with the choices in force (the defaults: H, black on white); the choosers'
// answers fill their boxes; 确定 writes the file, and the next pictures carry the level, the
// colours, the UTF-8 mark and the picture box's size, as the standard's placement rules read
// them; 取消 changes nothing.
TEST(Settings, TheFormsChoicesReachTheNextPictures) {
    const testsupport::ScratchDir home;
    const fs::path file = home.path() / "pixmond" / "settings.ini";
    Window window;
    EXPECT_EQ(window.presenter.LoadUserSettings(file), std::nullopt);
    SettingsForm form(window);
    EXPECT_EQ(window.face.windows.back(), "生成设置");
    namespace f = settings_form;
    EXPECT_EQ(form.boxes[std::string(f::kLevel)], "3");
    EXPECT_EQ(form.boxes[std::string(f::kForeground)], "000000");
    EXPECT_EQ(form.boxes[std::string(f::kBackground)], "FFFFFF");
    EXPECT_EQ(form.boxes[std::string(f::kEci)], "");

    window.face.colours = {0x8A3A1E};  // 1E3A8A, a dark blue
    EXPECT_FALSE(form.Press(f::kChooseForeground));
    EXPECT_FALSE(form.Press(f::kChooseBackground));  // cancelled: the box keeps its colour
    EXPECT_EQ(window.face.colourAsked,
              (std::vector<std::pair<Colour, std::string>>{{kBlack, "前景色"}, {kWhite, "背景色"}}));
    EXPECT_EQ(form.boxes[std::string(f::kForeground)], "1E3A8A");
    form.boxes[std::string(f::kLevel)] = "2";
    form.boxes[std::string(f::kBackground)] = "#fff8e7";
    form.boxes[std::string(f::kEci)] = "1";
    EXPECT_TRUE(form.Press(kFormButton));
    EXPECT_TRUE(window.face.questions.empty());  // a pair easy to read asks nothing
    PictureChoices chosen;
    chosen.level = Level::Q;
    chosen.foreground = 0x8A3A1E;
    chosen.background = 0xE7F8FF;
    chosen.utf8Eci = true;
    EXPECT_EQ(window.presenter.Choices(), chosen);
    EXPECT_EQ(LoadSettings(file).settings.picture, chosen);

    window.presenter.SetPictureSide(330);
    window.Type("Pixmond");
    window.Generate();
    const auto shown = AsPicture(window.face.picture);
    EXPECT_EQ(shown.width, 330);
    EXPECT_EQ(Decoded(window.face.picture), "Pixmond");
    const auto symbol = SymbolIn(shown, 21);
    EXPECT_EQ(symbol.level, 2);
    const auto data = testsupport::Deinterleave(symbol).data;
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data[0], 0x71);  // ECI mode 0111, then designator 26 (00011010)
    EXPECT_EQ(data[1] >> 4, 0xA);
    const auto grid = testsupport::ReadModuleGrid(shown, 21);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->ink, (testsupport::Rgb{0x1E, 0x3A, 0x8A}));
    EXPECT_EQ(grid->light, (testsupport::Rgb{0xFF, 0xF8, 0xE7}));

    // 随机颜色 keeps its rule: its own foreground on white, the level of the choices.
    window.Generate(Role::RandomColour);
    const auto random = testsupport::ReadModuleGrid(AsPicture(window.face.picture), 21);
    ASSERT_TRUE(random);
    EXPECT_EQ(random->light, (testsupport::Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(SymbolIn(AsPicture(window.face.picture), 21).level, 2);

    SettingsForm again(window);
    EXPECT_EQ(again.boxes[std::string(f::kLevel)], "2");
    again.boxes[std::string(f::kLevel)] = "0";
    EXPECT_TRUE(again.Press(f::kCancel));
    EXPECT_EQ(window.presenter.Choices(), chosen);
    EXPECT_TRUE(window.face.messages.empty());
}

// What 确定 refuses keeps the form open with a sentence; a hard pair of colours is asked about,
// and kept only when the user says so.
TEST(Settings, TheFormRefusesAndAsks) {
    namespace f = settings_form;
    struct Case {
        std::string_view box, value, said;
    };
    const Case refused[] = {
        {f::kForeground, "12345", "前景色须是六位十六进制数"},
        {f::kBackground, "GGGGGG", "背景色须是六位十六进制数"},
        {f::kLogoSize, "9", "10 到 100 之间的整数"},
        {f::kLogoSize, "101", "10 到 100 之间的整数"},
        {f::kLogoFile, "/no/such/logo.png", "找不到这个文件"},
        {f::kLevel, "1", "纠错等级为 Q 或 H"},
        {f::kLogoFile, "", "请选择标志的图片文件"},
    };
    for (const Case& c : refused) {
        Window window;
        SettingsForm form(window);
        form.boxes[std::string(f::kLogo)] = "1";
        form.boxes[std::string(f::kLogoFile)] = std::string(kLogoFixture);
        form.boxes[std::string(c.box)] = std::string(c.value);
        EXPECT_FALSE(form.Press(kFormButton)) << c.value;
        ASSERT_EQ(window.face.messages.size(), 1u) << c.value;
        EXPECT_NE(window.face.messages[0].text.find(c.said), std::string::npos) << window.face.messages[0].text;
        EXPECT_EQ(window.presenter.Choices(), PictureChoices{});
        EXPECT_EQ(form.boxes[std::string(c.box)], c.value);  // what was typed stays
    }

    Window window;
    SettingsForm form(window);
    form.boxes[std::string(f::kForeground)] = "FFFFFF";
    form.boxes[std::string(f::kBackground)] = "000000";
    EXPECT_FALSE(form.Press(kFormButton));  // 否
    ASSERT_EQ(window.face.questions.size(), 1u);
    EXPECT_NE(window.face.questions[0].text.find("背景色比前景色深"), std::string::npos) << window.face.questions[0].text;
    EXPECT_EQ(window.presenter.Choices(), PictureChoices{});
    window.face.answers = {true};
    EXPECT_TRUE(form.Press(kFormButton));
    EXPECT_EQ(window.presenter.Choices().background, kBlack);
}

// A logo chosen in the form goes into the middle of the next picture, which zbar still reads,
// and "另存为…" writes the bytes pixmond-cli writes with --logo; a logo file gone since, and a
// settings file asking for a logo at level L, are said instead of a picture.
TEST(Settings, ALogoInTheMiddle) {
    const testsupport::ScratchDir home;
    Window window;
    window.face.desktop = Utf8FromPath(home.path());
    window.face.logoFile = std::string(kLogoFixture);
    SettingsForm form(window);
    EXPECT_FALSE(form.Press(settings_form::kChooseLogo));
    EXPECT_EQ(form.boxes[std::string(settings_form::kLogoFile)], kLogoFixture);
    EXPECT_EQ(form.boxes[std::string(settings_form::kLogo)], "1");
    EXPECT_TRUE(form.Press(kFormButton));

    const std::string text = "https://example.com/pixmond/标志";
    window.Type(text);
    window.Generate();
    ASSERT_TRUE(window.face.messages.empty()) << window.face.messages[0].text;
    const auto shown = AsPicture(window.face.picture);
    EXPECT_EQ(Decoded(window.face.picture), text);
    const auto& middle = shown.pixels[static_cast<std::size_t>(shown.height / 2 * shown.width + shown.width / 2)];
    EXPECT_EQ(middle, (testsupport::Rgb{0xC0, 0x30, 0x30}));

    window.face.saveAnswer = SaveAnswer{Utf8FromPath(home.path() / "saved"), 0};
    window.presenter.PictureMenu(Role::SavePictureAs, 200);
    const auto saved = ReadAll(home.path() / "saved.png");
    EXPECT_EQ(saved, CliFile(home.path(), text, 200, kBlack, "png", "--logo \"" + std::string(kLogoFixture) + "\""));
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(DecodePicture(*testsupport::ReadPng(saved)), text);

    const fs::path gone = home.path() / "gone.png";
    fs::copy_file(kLogoFixture, gone);
    SettingsForm other(window);
    other.boxes[std::string(settings_form::kLogoFile)] = Utf8FromPath(gone);
    EXPECT_TRUE(other.Press(kFormButton));
    fs::remove(gone);
    window.Type(text);
    window.Generate();
    ASSERT_EQ(window.face.messages.size(), 2u);
    EXPECT_NE(window.face.messages[1].text.find("找不到这个文件"), std::string::npos) << window.face.messages[1].text;
    EXPECT_EQ(Decoded(window.face.picture), text);  // the last picture stays

    const fs::path file = home.path() / "settings.ini";
    std::ofstream(file, std::ios::binary) << "[picture]\nlevel=L\nlogo=1\nlogo_file=" << kLogoFixture << "\n";
    Window low;
    low.presenter.LoadUserSettings(file);
    low.Type(text);
    low.Generate();
    ASSERT_EQ(low.face.messages.size(), 1u);
    EXPECT_NE(low.face.messages[0].text.find("纠错等级为 Q 或 H"), std::string::npos) << low.face.messages[0].text;
    EXPECT_EQ(Decoded(low.face.picture), "Pixmond");  // still the logo
}

// A damaged file gives the defaults and one sentence, and the window goes on; the window's place
// is written as it closes, and a write that fails says so.
TEST(Settings, LoadedAtStartAndSavedAtTheEnd) {
    const testsupport::ScratchDir home;
    const fs::path file = home.path() / "settings.ini";
    std::ofstream(file, std::ios::binary) << "[picture]\nlevel=X\n";
    {
        Window window;
        EXPECT_EQ(window.presenter.LoadUserSettings(file), std::nullopt);
        ASSERT_EQ(window.face.messages.size(), 1u);
        EXPECT_NE(window.face.messages[0].text.find("第 2 行"), std::string::npos) << window.face.messages[0].text;
        EXPECT_EQ(window.presenter.Choices(), PictureChoices{});
        EXPECT_TRUE(fs::exists(home.path() / "settings.ini.bad"));
        window.Type("Pixmond");
        window.Generate();
        EXPECT_EQ(Decoded(window.face.picture), "Pixmond");
        window.presenter.WindowClosing(WindowPlace{40, 60, 800, 700, false});
        EXPECT_EQ(window.face.messages.size(), 1u);
    }
    {
        Window window;
        EXPECT_EQ(window.presenter.LoadUserSettings(file), (WindowPlace{40, 60, 800, 700, false}));
        EXPECT_TRUE(window.face.messages.empty());
        // A window a face reports smaller than the original's is kept at the original's size.
        window.presenter.WindowClosing(WindowPlace{-8, 0, 300, 200, true});
    }
    Window window;
    EXPECT_EQ(window.presenter.LoadUserSettings(file),
              (WindowPlace{-8, 0, kSmallestWindowWidth, kSmallestWindowHeight, true}));

    // The settings' folder is a file: neither read nor written, and each said once.
    const fs::path blocked = home.path() / "blocked";
    std::ofstream(blocked) << "a file";
    Window failing;
    EXPECT_EQ(failing.presenter.LoadUserSettings(blocked / "settings.ini"), std::nullopt);
    const std::size_t before = failing.face.messages.size();
    failing.presenter.WindowClosing(WindowPlace{0, 0, 600, 600, true});
    ASSERT_EQ(failing.face.messages.size(), before + 1);
    EXPECT_NE(failing.face.messages.back().text.find("无法保存设置"), std::string::npos) << failing.face.messages.back().text;
    EXPECT_EQ(failing.face.messages.back().icon, BoxIcon::Error);
}

}  // namespace
}  // namespace pixmond::app

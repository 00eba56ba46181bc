#pragma once
// What the main window and the windows it opens do: every press, menu item, click and drop,
// the counter, the messages, and what a generated picture or a read code leads to. A face shows
// it through a View, reaches the desktop through a Platform, and forwards its events here.
// Nothing here throws to the face: every entry is noexcept, and any failure becomes a message.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_reading.h"
#include "core/generation.h"
#include "core/keys.h"
#include "core/picture_out.h"
#include "core/platform.h"
#include "core/result_window.h"
#include "core/role.h"
#include "core/screen_capture.h"
#include "core/settings.h"
#include "core/user_settings.h"
#include "core/vcard.h"
#include "core/view.h"
#include "pixmond/workspace.h"

namespace pixmond::app {

// The work done on a worker thread: one of each at a time.
enum class Work { Generation, Reading };

// What the face does with a key it handed over (MainPresenter::KeyPressed).
enum class KeyReply {
    NotTaken,         // the face's own: typed, or the window system's
    Taken,            // done
    CloseWindow,      // close the window as its close box does
    PressMainButton,  // press the window's mainButton as a click does
};

class MainPresenter {
public:
    // wake: called on the worker's thread when a work is over, whatever it did; the face then
    // calls Finish with it on the window's thread. platform and view must outlive the presenter.
    MainPresenter(Platform& platform, View& view, AppSettings settings, std::function<void(Work)> wake);
    // Waits for the workers: none outlives the window.
    ~MainPresenter();
    MainPresenter(const MainPresenter&) = delete;
    MainPresenter& operator=(const MainPresenter&) = delete;

    // A button or a menu item.
    void Press(Role control) noexcept;
    // An item of a picture's context menu (Role::CopyPicture, Role::SavePictureAs), in the main
    // window or the large view; Ctrl+C on a picture is "复制图片". shownSide: the side in pixels
    // of the picture box it was asked on, the size of the picture copied and offered first.
    void PictureMenu(Role item, std::int32_t shownSide) noexcept;

    // The edit box's text changed (line breaks as the box hands them back).
    void EditChanged(std::string_view text) noexcept;
    // A picture file or a picture dropped on the window.
    void DropFile(std::string path) noexcept;
    void DropPicture(BgraPicture picture) noexcept;
    // On the window's thread, after wake told of the work.
    void Finish(Work work) noexcept;

    // A button of a window the view opened with OpenForm: the business card's "生成代码" makes
    // the card (MakeCard) and the about window's "发送给开发者" sends the feedback (SendFeedback);
    // in "生成设置", 确定 takes the choices (asking first about colours that are hard to read)
    // and writes the settings, and the buttons beside a colour or the logo's file ask the
    // Platform for one. In "识别结果" (result_window): 放入文本框 puts the code's text into the edit
    // box, 复制 copies it, 复制此项 copies the value of the field chosen in the list, and 打开链接
    // opens the web address once the user says so. text: the text of that window's control of a
    // name. True when the window is done with and is to close; when it stays open, the face
    // shows each box's FormText again.
    bool FormPressed(const WindowLayout& form, std::string_view button,
                     const std::function<std::string(std::string_view control)>& text) noexcept;
    // A gesture on a picture of the code: the main window's (kMainWindow), where a left click
    // enlarges and a plain right click saves, or the large view's (kLargeView); its keys, Ctrl+C
    // among them, come through KeyPressed. True when the face is to open the picture's context
    // menu (kPictureMenuItems), whose item chosen comes to PictureMenu.
    bool PictureGestured(const WindowLayout& window, PictureGesture gesture) noexcept;

    // A key pressed in window (kMainWindow, or one the view opened) while the focus is on the
    // control named focus (empty: none of the layout's). shownSide: the side in pixels of the
    // window's picture box, where it has one. Does what the key does (kKeyBindings), or says
    // what the face is to do.
    KeyReply KeyPressed(const WindowLayout& window, std::string_view focus, KeyChord chord,
                        std::int32_t shownSide) noexcept;

    // A form the view opened closes, however: what its boxes hold (text, as in FormPressed) is
    // kept for the next time it opens in this run.
    void FormClosed(const WindowLayout& form, const std::function<std::string(std::string_view control)>& text) noexcept;
    // What the form's control of that name shows as it opens: a box what it held when it last
    // closed or its button was pressed, empty the first time; "生成设置" opens with the choices in
    // force. A label shows its caption, or what the presenter puts there (the kind of a code
    // read), a list the row chosen (ChosenRow; the first one of a code's fields), and the
    // read-only text of "识别结果" the code's text, line breaks "\r\n".
    std::string FormText(const WindowLayout& form, std::string_view control) const;
    // The rows of the form's list box of that name, top down, as it opens: of "识别结果" the
    // code's fields, "label：value" each, line breaks as spaces; none for another control.
    std::vector<std::string> FormItems(const WindowLayout& form, std::string_view control) const;
    // Whether the form's control of that name is shown as it opens: "识别结果"'s 打开链接 only for
    // a web address (http or https); every other control.
    bool FormShows(const WindowLayout& form, std::string_view control) const;

    // Why a menu entry (a role of kMenuItems) or a form's button cannot work, for its tooltip
    // while it is shown disabled; empty when it can. A form asks as it opens: the buttons this
    // build has no address for, and "识别结果"'s 复制此项 for a code without fields.
    std::string Unavailable(Role item) const;
    std::string Unavailable(const WindowLayout& form, std::string_view button) const;

    // What a picture box of window shows, as assistive technology names it: "二维码：" and the
    // start of the code's text, or the logo.
    std::string PictureName(const WindowLayout& window) const;

    // After View::CaptureScreen: the capture (its failure when the system refused one; the
    // choice is not looked at then) and what the user chose on it.
    void ScreenCaptured(BgraPicture capture, CaptureChoice choice) noexcept;

    // The business card's "生成代码": the card's text goes into the edit box, and true. With
    // neither a name nor a mobile number, or a card longer than a text the window generates,
    // it says so instead, and false: the form stays open.
    bool MakeCard(const CardFields& fields) noexcept;
    // "发送给开发者" in the about window.
    void SendFeedback(std::string_view feedback) noexcept;

    // The user's settings file (SettingsPath; nullopt: none, and the settings last as long as the
    // window), read once as the window opens: a problem with it is said once, and the defaults
    // are taken. Returns the window's place and size as it was last closed, for the face to
    // take; nullopt the first time.
    std::optional<WindowPlace> LoadUserSettings(std::optional<std::filesystem::path> file) noexcept;
    // The main window closes at place (its size with the frame, as it is when not maximised): the
    // settings are written with it, its size no smaller than the original's, and a failure is said.
    void WindowClosing(const WindowPlace& place) noexcept;
    // The main picture box's side in pixels (1 to kMaxDrawnPictureSide), whenever it changes:
    // each generation draws at it. kPictureSide until told.
    void SetPictureSide(std::int32_t side) noexcept;
    // The choices of "生成设置…" that the next generation takes.
    const PictureChoices& Choices() const noexcept { return user_.picture; }

    // The edit box's text, line breaks as "\r\n".
    const std::string& EditText() const noexcept { return editText_; }
    bool IsBusy(Work work) const noexcept { return work == Work::Generation ? generating_ : reading_; }
    // The seed of the last random-colour generation.
    std::optional<std::uint32_t> LastColourSeed() const noexcept { return lastSeed_; }
    // The BMP file of the code shown, as the module made it, which a right click saves;
    // nullptr while the logo is shown.
    const std::vector<std::uint8_t>* PictureFile() const noexcept { return picture_ ? &*picture_ : nullptr; }

private:
    // The main window's picture: a left click enlarges, a right click saves.
    void ClickPicture() noexcept;
    void RightClickPicture() noexcept;
    void StartGeneration(Ink ink);
    bool SettingsPressed(std::string_view button, const std::function<std::string(std::string_view)>& text);
    bool ResultPressed(std::string_view button, const std::function<std::string(std::string_view)>& text);
    void SaveUserSettings();
    void FinishGeneration();
    void ReadPicture(BgraPicture picture, std::string_view where);
    void StartReading(std::function<ReadOutcome()> work);
    void FinishReading();
    void ShowFound(FoundText found);
    void SetEditText(std::string text);
    void KeepFormTexts(const WindowLayout& form, const std::function<std::string(std::string_view)>& text);
    void Say(const Message& message) { platform_.ShowMessage(message); }
    template <class Work>
    void Guarded(Work&& work) noexcept;
    void CopyPicture(const ShownCode& code, std::int32_t side);
    void SavePictureAs(const ShownCode& code, std::int32_t shownSide);

    Platform& platform_;
    View& view_;
    AppSettings settings_;
    UserSettings user_;
    std::optional<std::filesystem::path> settingsFile_;
    std::int32_t pictureSide_ = kPictureSide;
    std::function<void(Work)> wake_;
    std::string editText_;
    std::optional<std::vector<std::uint8_t>> picture_;  // the generated one shown; none: the logo
    std::optional<ShownCode> shownCode_;                 // what picture_ shows
    std::optional<std::uint32_t> lastSeed_;
    bool generating_ = false;
    bool reading_ = false;
    bool readingClipboard_ = false;  // the reading under way is the clipboard's picture
    bool readingScreen_ = false;     // the reading under way is the screen's
    // The code read that the result window shows, while it is open: its text, what is told
    // from it, and what the window shows of it.
    struct ShownResult {
        FoundText found;
        CodeContent content;
        ResultShown shown;
    };
    std::optional<ShownResult> result_;
    // What each form's boxes held when it last closed, by the box's name.
    std::map<const WindowLayout*, std::map<std::string, std::string, std::less<>>> formTexts_;
    // The generation's scratch, kept from one picture to the next; one generation at a time
    // uses it. Declared before the workers, so that it goes after them.
    Workspace workspace_;
    std::future<GenerationResult> generation_;
    std::future<ReadOutcome> reading_work_;
};

}  // namespace pixmond::app

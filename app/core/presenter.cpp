/*
 * Connects the main window and its forms to the work behind them. The face calls the noexcept
 * entry points, which run their bodies through Guarded so that any exception becomes a message
 * box. Generating a code and reading one each run on a worker started by RunAndTell, at most one
 * of each at a time, with generating_ and reading_ turning away a second start. When a worker ends
 * it calls wake_ with its Work kind, and Finish with that kind collects the result and enables the
 * buttons again. Form boxes are copied into formTexts_ on every press or close so that FormText
 * can give them back, and result_ holds the last code read until the result window acts on it or
 * closes.
 */
#include "core/presenter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/accessible.h"
#include "core/batch_page.h"
#include "core/dib.h"
#include "core/edit_text.h"
#include "core/logo.h"
#include "core/saving.h"
#include "core/colour_contrast.h"
#include "core/settings_form.h"
#include "pixmond/failure.h"
#include "pixmond/picture.h"

namespace pixmond::app {
namespace {

// The counter's caption for a text the module's code page cannot hold: said in place, while the
// user types; the reason comes in a box when a picture is asked for.
constexpr std::string_view kCounterUnconvertible = "输入文本 - 含无法转换的字符";

// Runs work on a thread of its own; when it is over, whatever it did, wake hears of it.
template <class Work>
auto RunAndTell(const std::function<void(app::Work)>& wake, app::Work kind, Work work) {
    // wake is captured by reference, so the function object must outlive the worker; the
    // destructor's waits keep wake_ alive for that long. Tell's destructor calls wake after work
    // returns or throws, so Finish is reached even when the work fails, and the exception stays in
    // the future for get to rethrow.
    return std::async(std::launch::async, [&wake, kind, work = std::move(work)] {
        struct Tell {
            const std::function<void(app::Work)>& wake;
            app::Work kind;
            ~Tell() { wake(kind); }
        } tell{wake, kind};
        return work();
    });
}

}  // namespace

// Every entry from a face ends here: a failure (no memory, no thread for a worker, a platform
// call that threw) becomes a message, and the face has nothing to catch. A message box that
// cannot be shown either is given up.
template <class Work>
void MainPresenter::Guarded(Work&& work) noexcept {
    try {
        work();
    } catch (...) {
        // The inner try keeps a failure in Say from leaving a noexcept function, which would end
        // the program.
        try {
            Say(FailureMessage(std::current_exception()));
        } catch (...) {
        }
    }
}

MainPresenter::MainPresenter(Platform& platform, View& view, AppSettings settings, std::function<void(Work)> wake)
    : platform_(platform), view_(view), settings_(std::move(settings)), wake_(std::move(wake)) {
    // The presenter starts with the loading mark hidden and the logo shown. shownCode_ stays empty
    // until a generation finishes, and PictureMenu checks for that.
    view_.SetVisible(Role::Loading, false);
    view_.ShowPicture(LogoBgra());
}

MainPresenter::~MainPresenter() {
    // Waits for both workers, so that neither runs, or calls wake_, after the presenter's members
    // are gone.
    if (generation_.valid()) generation_.wait();
    if (reading_work_.valid()) reading_work_.wait();
}

void MainPresenter::Press(Role control) noexcept {
    Guarded([&] {
        switch (control) {
            case Role::Generate: StartGeneration(Ink::Black); return;
            case Role::RandomColour: StartGeneration(Ink::RandomColour); return;
            case Role::ClipboardText: SetEditText(AsEditBoxText(platform_.ClipboardText())); return;
            case Role::BatchPage:
                OpenAddressOrSay(platform_, BatchPageAddress(settings_.batchPageAddress, platform_.ProgramFolder()),
                                 kBatchPageWhat);
                return;
            case Role::BusinessCard: view_.OpenForm(kBusinessCard, {}); return;
            case Role::ReadCode:
                // A read already running turns the button away. A clipboard picture is read
                // instead of asking for a file.
                if (reading_) return;
                if (auto picture = platform_.ClipboardPicture()) {
                    ReadPicture(std::move(*picture), kClipboardWhere);
                    // Copying reading_ sets the flag only if a read actually started.
                    // FinishReading then still offers the file dialog when the clipboard read
                    // fails.
                    readingClipboard_ = reading_;
                    return;
                }
                if (std::string path = platform_.ChoosePictureFile(); !path.empty()) DropFile(std::move(path));
                return;
            case Role::OtherVersions: {
                auto picture = OtherVersionsPicture(settings_.mobileAddress);
                if (const auto* refused = std::get_if<Message>(&picture))
                    Say(*refused);
                else
                    view_.OpenForm(kOtherVersions, PictureFromBmp(std::get<std::vector<std::uint8_t>>(picture)));
                return;
            }
            case Role::About: view_.OpenForm(kAboutWindow, LogoBgra()); return;
            case Role::CopyPicture:
            // Keys and the menu both copy or save at kPictureSide here, whatever size the picture
            // box shows.
            case Role::SavePictureAs: PictureMenu(control, kPictureSide); return;
            case Role::Picture:
            case Role::Counter:
            case Role::Loading:
            case Role::EditBox:
            case Role::ProgramMenu: return;
            case Role::ReadScreen:
                if (!reading_) view_.CaptureScreen();
                return;
            case Role::Settings:
                // The settings form is refilled from the current choices each time it opens,
                // replacing any boxes kept from a visit that was cancelled.
                formTexts_[&kSettingsForm] = SettingsFormTexts(user_.picture);
                view_.OpenForm(kSettingsForm, {});
                return;
        }
    });
}

// The result window's buttons act on the code read while it is open; once it is done with,
// nothing is left for them.
bool MainPresenter::ResultPressed(std::string_view button, const std::function<std::string(std::string_view)>& text) {
    namespace r = result_window;
    // Returns true when the window should close. With no result_, because the window has closed or
    // a closing button was handled, nothing acts.
    if (!result_) return false;
    KeepFormTexts(kResultWindow, text);
    const FoundText& found = result_->found;
    const CodeContent& content = result_->content;
    bool done = false;
    if (button == r::kPutInEditBox) {
        SetEditText(AsEditBoxText(found.text));
        if (found.note) Say(*found.note);
        done = true;
    } else if (button == r::kCopy) {
        if (!platform_.SetClipboardText(found.text)) Say(ClipboardTextRefused());
    } else if (button == r::kCopyField) {
        // When no row comes back, the user is told to choose a field first.
        const auto row = ChosenRow(text(r::kFields), content.fields.size());
        if (!row)
            Say(ChooseFieldFirst());
        else if (!platform_.SetClipboardText(content.fields[*row].value))
            Say(ClipboardTextRefused());
    } else if (button == r::kOpenLink) {
        // Only a web address opens, and only once the user has seen all of it and said so.
        if (content.kind != ContentKind::WebAddress || content.fields.empty()) return false;
        const std::string& address = content.fields.front().value;
        if (!platform_.Ask(OpenLinkQuestion(address))) return false;
        OpenAddressOrSay(platform_, OpenableAddress(address), "网址");
        done = true;
    }
    // Only putting the text into the edit box and opening the link end the result. Copying leaves
    // the window open for more copies.
    if (done) result_.reset();
    return done;
}

void MainPresenter::ScreenCaptured(BgraPicture capture, CaptureChoice choice) noexcept {
    Guarded([&] {
        // A capture failure is told even while a read is running.
        if (!capture.failure.empty()) {
            Say(CaptureRefusedMessage(capture.failure));
            return;
        }
        if (reading_) return;
        if (choice.what == CaptureChoice::What::Whole)
            ReadPicture(std::move(capture), kScreenWhere);
        else if (choice.what == CaptureChoice::What::Region)
            ReadPicture(CaptureRegion(capture, choice.region), kScreenRegionWhere);
        // A choice that is neither Whole nor Region starts nothing, and readingScreen_ then copies
        // a false reading_.
        readingScreen_ = reading_;
    });
}

void MainPresenter::ClickPicture() noexcept {
    Guarded([&] {
        // The large view opens only when the edit box holds text.
        if (!editText_.empty()) view_.OpenLargeView(platform_.ScreenHeight());
    });
}

void MainPresenter::RightClickPicture() noexcept {
    Guarded([&] {
        const auto shown = SaveShownPicture(editText_, PictureFile(), platform_.DesktopFolder(),
                                            platform_.Now());
        if (shown) Say(*shown);
    });
}

void MainPresenter::PictureMenu(Role item, std::int32_t shownSide) noexcept {
    Guarded([&] {
        // Until a generation finishes, shownCode_ is empty and the picture is still the logo, so
        // there is nothing to copy or save.
        if (!shownCode_) {
            Say(NotGeneratedYet(item == Role::CopyPicture ? "复制" : "保存"));
            return;
        }
        if (item == Role::CopyPicture)
            CopyPicture(*shownCode_, shownSide);
        else if (item == Role::SavePictureAs)
            SavePictureAs(*shownCode_, shownSide);
    });
}

void MainPresenter::CopyPicture(const ShownCode& code, std::int32_t side) {
    if (!platform_.SetClipboardPicture(CodeClipboardPicture(code, std::clamp(side, 1, kMaxDrawnPictureSide))))
        Say(Message{"无法把图片放到剪贴板：剪贴板正被其他程序使用，请稍后再试", std::string(kHintTitle), BoxIcon::Error});
}

void MainPresenter::SavePictureAs(const ShownCode& code, std::int32_t shownSide) {
    const std::vector<SaveType> types = SaveTypes(shownSide);
    SaveDialog dialog;
    dialog.title = std::string(PictureMenuLabel(Role::SavePictureAs));
    for (const SaveType& type : types) dialog.types.push_back(type.file);
    dialog.folder = platform_.DesktopFolder();
    dialog.name = TimeToText(platform_.Now());
    const auto answer = platform_.ChooseSaveFile(dialog);
    // A cancelled dialog, an empty path, or a type index outside the offered list does nothing.
    if (!answer || answer->path.empty() || answer->type >= types.size()) return;
    const SaveType& chosen = types[answer->type];
    const SaveTarget target = SaveTargetOf(answer->path, chosen);
    SaveOutcome outcome{target.path, false, {}};
    // CodeFile may throw LogoRefused or a module failure. The throw reaches PictureMenu's Guarded,
    // so nothing is written and the failure is shown instead of the saved message.
    outcome.reason = WriteFileInOneStep(target.path, CodeFile(code, target.format, chosen.side));
    outcome.ok = outcome.reason.empty();
    Say(SavedMessage(outcome));
}

void MainPresenter::EditChanged(std::string_view text) noexcept {
    Guarded([&] {
        editText_ = AsEditBoxText(text);
        // CounterCaption throws ModuleFailure for a text the module's code page cannot hold. The
        // text is kept anyway, and the refusal itself comes later, from StartGeneration.
        try {
            view_.SetText(Role::Counter, CounterCaption(editText_));
        } catch (const ModuleFailure&) {
            view_.SetText(Role::Counter, kCounterUnconvertible);
        }
    });
}

void MainPresenter::SetEditText(std::string text) {
    // Equal text returns early, so a set that changes nothing neither touches the view nor
    // recounts.
    if (text == editText_) return;
    view_.SetText(Role::EditBox, text);
    // Not every edit box tells of a text set by the program: the counter is told here.
    EditChanged(text);
}

bool MainPresenter::FormPressed(const WindowLayout& form, std::string_view button,
                                const std::function<std::string(std::string_view)>& text) noexcept {
    bool done = false;
    Guarded([&] {
        // Forms are told apart by the address of their layout constants, so form must be that very
        // object, not a copy.
        if (&form == &kSettingsForm) {
            done = SettingsPressed(button, text);
            return;
        }
        if (&form == &kResultWindow) {
            done = ResultPressed(button, text);
            return;
        }
        // Other forms act only on their main button. The about window sends feedback and stays
        // open, while the business card closes only once MakeCard has put the card into the edit
        // box.
        if (button != kFormButton) return;
        KeepFormTexts(form, text);
        if (&form == &kAboutWindow) SendFeedback(text(kFeedbackBox));
        if (&form == &kBusinessCard)
            done = MakeCard({text(kCardBoxes[0]), text(kCardBoxes[1]), text(kCardBoxes[2]), text(kCardBoxes[3]),
                             text(kCardBoxes[4]), text(kCardBoxes[5])});
    });
    return done;
}

// 取消 leaves the choices as they were; a chooser's answer goes into its box; 确定 takes what
// the boxes hold once they pass, and a hard pair of colours only once the user says so.
bool MainPresenter::SettingsPressed(std::string_view button, const std::function<std::string(std::string_view)>& text) {
    namespace f = settings_form;
    // Returning true closes the form. 取消 returns before the boxes are kept, so its edits are
    // dropped.
    if (button == f::kCancel) return true;
    KeepFormTexts(kSettingsForm, text);
    auto& kept = formTexts_[&kSettingsForm];
    if (button == f::kChooseForeground || button == f::kChooseBackground) {
        const bool fore = button == f::kChooseForeground;
        const std::string_view box = fore ? f::kForeground : f::kBackground;
        // The chooser starts at the colour typed in the box when that text parses, and otherwise
        // at the saved choice.
        const Colour now = ColourOfHex(text(box)).value_or(fore ? user_.picture.foreground : user_.picture.background);
        if (const auto chosen = platform_.ChooseColour(now, ControlNamed(kSettingsForm, fore ? f::kForegroundLabel : f::kBackgroundLabel).caption))
            kept[std::string(box)] = HexOfColour(*chosen);
        return false;
    }
    if (button == f::kChooseLogo) {
        if (std::string path = platform_.ChooseLogoFile(); !path.empty()) {
            kept[std::string(f::kLogoFile)] = std::move(path);
            // Picking a logo file also ticks the logo box.
            kept[std::string(f::kLogo)] = std::string(kChecked);
        }
        return false;
    }
    if (button != kFormButton) return false;
    auto checked = SettingsOfForm(text, user_.picture);
    if (const auto* refused = std::get_if<Message>(&checked)) {
        // A refusal leaves the form open with nothing taken.
        Say(*refused);
        return false;
    }
    const PictureChoices& choices = std::get<PictureChoices>(checked);
    if (const auto warning = ColourWarning(choices.foreground, choices.background))
        if (!platform_.Ask(KeepColoursQuestion(*warning))) return false;
    user_.picture = choices;
    SaveUserSettings();
    return true;
}

void MainPresenter::SaveUserSettings() {
    // Without a settings file, choices last only for this run.
    if (!settingsFile_) return;
    if (const auto failed = SaveSettings(*settingsFile_, user_))
        Say(Message{*failed, std::string(kHintTitle), BoxIcon::Error});
}

std::optional<WindowPlace> MainPresenter::LoadUserSettings(std::optional<std::filesystem::path> file) noexcept {
    std::optional<WindowPlace> place;
    Guarded([&] {
        // The file is stored before loading, so later saves go to it even when loading reports a
        // problem. The loaded settings are used either way.
        settingsFile_ = std::move(file);
        if (!settingsFile_) return;
        LoadedSettings loaded = LoadSettings(*settingsFile_);
        user_ = std::move(loaded.settings);
        place = user_.window;
        if (!loaded.problem.empty()) Say(Message{loaded.problem, std::string(kHintTitle), BoxIcon::None});
    });
    return place;
}

void MainPresenter::WindowClosing(const WindowPlace& place) noexcept {
    Guarded([&] {
        // The size with a frame, no smaller than the original's.
        user_.window = place;
        // The saved size is never smaller than kSmallestWindowWidth by kSmallestWindowHeight.
        user_.window->width = std::max(place.width, kSmallestWindowWidth);
        user_.window->height = std::max(place.height, kSmallestWindowHeight);
        SaveUserSettings();
    });
}

// Clamped, so later generations always ask for 1 to kMaxDrawnPictureSide pixels.
void MainPresenter::SetPictureSide(std::int32_t side) noexcept { pictureSide_ = std::clamp(side, 1, kMaxDrawnPictureSide); }

void MainPresenter::KeepFormTexts(const WindowLayout& form, const std::function<std::string(std::string_view)>& text) {
    auto& kept = formTexts_[&form];
    // Only editable controls that are not read-only are kept. Labels, buttons and read-only boxes
    // take their text from the layout.
    for (const Control& control : form.controls)
        if ((control.kind == ControlKind::LineEdit || control.kind == ControlKind::TextEdit ||
             control.kind == ControlKind::CheckBox || control.kind == ControlKind::ChoiceBox ||
             control.kind == ControlKind::ListBox) &&
            !control.readOnly)
            kept[std::string(control.name)] = text(control.name);
}

void MainPresenter::FormClosed(const WindowLayout& form, const std::function<std::string(std::string_view)>& text) noexcept {
    Guarded([&] {
        KeepFormTexts(form, text);
        if (&form == &kResultWindow) result_.reset();
    });
}

std::string MainPresenter::FormText(const WindowLayout& form, std::string_view control) const {
    // Kept texts come first. A control that was never kept falls back on a label's caption, and
    // anything else gives the empty text.
    if (const auto kept = formTexts_.find(&form); kept != formTexts_.end())
        if (const auto found = kept->second.find(control); found != kept->second.end()) return found->second;
    for (const Control& row : form.controls)
        if (row.name == control && row.kind == ControlKind::Label) return std::string(row.caption);
    return {};
}

std::vector<std::string> MainPresenter::FormItems(const WindowLayout& form, std::string_view control) const {
    // The result window's field list comes from result_, and only while a result is shown.
    if (&form == &kResultWindow && control == result_window::kFields && result_) return result_->shown.fields;
    return {};
}

bool MainPresenter::FormShows(const WindowLayout& form, std::string_view control) const {
    // The open-link button shows only for a result that opens a link. Every other control is
    // always shown.
    if (&form == &kResultWindow && control == result_window::kOpenLink) return result_ && result_->shown.opensLink;
    return true;
}

std::string MainPresenter::Unavailable(Role item) const {
    if (item == Role::OtherVersions && settings_.mobileAddress.empty()) return NotSet(kMobileWhat).text;
    return {};
}

std::string MainPresenter::Unavailable(const WindowLayout& form, std::string_view button) const {
    // Called with no text, FeedbackAddress tells whether this build set the push address and key.
    if (&form == &kAboutWindow && button == kFormButton && !FeedbackAddress(settings_, {})) return NotSet(kPushWhat).text;
    if (&form == &kResultWindow && button == result_window::kCopyField && result_ && !result_->shown.copiesField)
        return std::string(kNoFieldsToCopy);
    return {};
}

std::string MainPresenter::PictureName(const WindowLayout& window) const {
    if (&window == &kOtherVersions) return CodePictureName(settings_.mobileAddress);
    if ((&window == &kMainWindow || &window == &kLargeView) && shownCode_) return CodePictureName(shownCode_->text);
    return std::string(kLogoName);
}

KeyReply MainPresenter::KeyPressed(const WindowLayout& window, std::string_view focus, KeyChord chord,
                                   std::int32_t shownSide) noexcept {
    const KeyBinding* row = FindKeyBinding(window, focus, chord);
    if (!row) return KeyReply::NotTaken;
    switch (row->action) {
        // Press and the picture entries are noexcept and guard themselves, so KeyPressed needs no
        // Guarded of its own.
        case KeyAction::Press: Press(row->role); break;
        case KeyAction::PictureItem: PictureMenu(row->role, shownSide); break;
        case KeyAction::SavePicture: RightClickPicture(); break;
        case KeyAction::Enlarge: ClickPicture(); break;
        case KeyAction::Close: return KeyReply::CloseWindow;
        case KeyAction::PressMainButton: return KeyReply::PressMainButton;
        case KeyAction::PressButton:
            // With the boxes as last kept: a key reads none of them.
            return FormPressed(window, row->control, [this, &window](std::string_view box) { return FormText(window, box); })
                       ? KeyReply::CloseWindow
                       : KeyReply::Taken;
    }
    return KeyReply::Taken;
}

bool MainPresenter::PictureGestured(const WindowLayout& window, PictureGesture gesture) noexcept {
    const bool main = &window == &kMainWindow;
    switch (gesture) {
        // Only the main window acts on a left or right click. True is returned for a right click
        // elsewhere, a shift right click, or the menu key, and false otherwise.
        case PictureGesture::LeftClick:
            if (main) ClickPicture();
            return false;
        case PictureGesture::RightClick:
            if (main) RightClickPicture();
            return !main;
        case PictureGesture::ShiftRightClick:
        case PictureGesture::MenuKey: return true;
    }
    return false;
}

bool MainPresenter::MakeCard(const CardFields& fields) noexcept {
    bool made = false;
    Guarded([&] {
        // A card needs at least a name or a mobile number.
        if (fields.name.empty() && fields.mobile.empty()) {
            Say(Message{std::string(kCardEmpty), std::string(kHintTitle), BoxIcon::None});
            return;
        }
        std::string card = AsEditBoxText(VCardText(fields));
        // The limit is in module bytes, not characters. A card of kTextLimit + 9 bytes is refused
        // with a request to cut 10.
        if (const std::size_t bytes = ModuleBytes(card).size(); bytes >= kTextLimit) {
            Say(CardTooLong(bytes));
            return;
        }
        SetEditText(std::move(card));
        made = true;
    });
    return made;
}

void MainPresenter::SendFeedback(std::string_view feedback) noexcept {
    Guarded([&] {
        // With no address set, the empty text goes on, and OpenAddressOrSay says it is not set,
        // named by kPushWhat.
        OpenAddressOrSay(platform_, FeedbackAddress(settings_, feedback).value_or(std::string()), kPushWhat);
    });
}

// The window shows one picture: one generation at a time, the buttons waiting until the worker
// has handed its picture back. A text the code page cannot hold is refused here, once, with the
// module's reason.
void MainPresenter::StartGeneration(Ink ink) {
    // generating_ stays true until FinishGeneration, so a press while the worker runs does
    // nothing.
    if (generating_) return;
    // Starts as a Message so that the variant holds something before AskGeneration assigns it.
    std::variant<GenerationRequest, Message> asked = Message{};
    try {
        asked = AskGeneration(editText_, ink, platform_.TickMilliseconds());
    } catch (...) {
        // A failure of AskGeneration becomes the refusal shown below, and no worker starts.
        asked = FailureMessage(std::current_exception());
    }
    if (const auto* refused = std::get_if<Message>(&asked)) {
        Say(*refused);
        return;
    }
    GenerationRequest request = std::get<GenerationRequest>(std::move(asked));
    ApplyChoices(request, user_.picture);
    // The user's choices are applied first, then the side is forced to pictureSide_.
    request.width = request.height = pictureSide_;
    // A non-zero seed is remembered in lastSeed_; a zero seed leaves it as it was.
    if (request.colourSeed) lastSeed_ = request.colourSeed;
    generation_ = RunAndTell(wake_, Work::Generation,
                             [request = std::move(request), this] { return Generate(request, &workspace_); });
    generating_ = true;
    view_.Enable(Role::Generate, false);
    view_.Enable(Role::RandomColour, false);
    view_.SetVisible(Role::Loading, true);
}

// A module failure is shown and the window goes on with the text as it was, as does any other
// failure of the worker's.
void MainPresenter::FinishGeneration() {
    // A Finish with no valid future does nothing. get below leaves the future invalid, so a second
    // Finish returns here.
    if (!generation_.valid()) return;
    generating_ = false;
    view_.Enable(Role::Generate, true);
    view_.Enable(Role::RandomColour, true);
    view_.SetVisible(Role::Loading, false);
    GenerationResult result;
    try {
        // get rethrows whatever the worker threw, and that becomes the failure shown.
        result = generation_.get();
    } catch (...) {
        result.failure = FailureMessage(std::current_exception());
    }
    if (result.failure) {
        // On failure, the previous picture and shownCode_ stay, so copy and save still act on the
        // code that is shown.
        Say(*result.failure);
        return;
    }
    picture_ = std::move(result.picture);
    shownCode_ = std::move(result.code);
    view_.ShowPicture(PictureFromBmp(*picture_));
}

void MainPresenter::DropFile(std::string path) noexcept {
    Guarded([&] {
        if (reading_) return;
        StartReading([path = std::move(path)] { return ReadPictureFile(path); });
    });
}

void MainPresenter::DropPicture(BgraPicture picture) noexcept {
    Guarded([&] { ReadPicture(std::move(picture), kDroppedWhere); });
}

void MainPresenter::ReadPicture(BgraPicture picture, std::string_view where) {
    if (reading_) return;
    StartReading([picture = std::move(picture), where] { return ReadBgraPicture(picture, std::string(where)); });
}

// One picture at a time: what comes while one is read is left alone.
void MainPresenter::StartReading(std::function<ReadOutcome()> work) {
    // StartReading does no check of its own; its callers test reading_ first.
    reading_work_ = RunAndTell(wake_, Work::Reading, std::move(work));
    reading_ = true;
    view_.Enable(Role::ReadCode, false);
}

void MainPresenter::FinishReading() {
    if (!reading_work_.valid()) return;
    reading_ = false;
    // Both source flags are cleared whatever the outcome, so they only ever describe the read that
    // just ended.
    const bool fromClipboard = std::exchange(readingClipboard_, false);
    const bool fromScreen = std::exchange(readingScreen_, false);
    view_.Enable(Role::ReadCode, true);
    ReadOutcome outcome;
    try {
        outcome = reading_work_.get();
    } catch (...) {
        Say(FailureMessage(std::current_exception()));
        return;
    }
    // The reply is a message, a choice among several codes, or the one code found.
    auto reply = ReplyTo(outcome);
    std::optional<FoundText> found;
    if (const auto* message = std::get_if<Message>(&reply)) {
        // Nothing on the screen: perhaps the code was not shown yet, or the region missed it.
        if (fromScreen && outcome.failure.empty()) {
            if (platform_.Ask(TryAgainQuestion(*message))) view_.CaptureScreen();
            return;
        }
        Say(*message);
        // Whatever the clipboard held, the user may still choose a file.
        if (fromClipboard)
            if (std::string path = platform_.ChoosePictureFile(); !path.empty()) DropFile(std::move(path));
    } else if (const auto* choice = std::get_if<Choice>(&reply))
        found = Picked(outcome, platform_.ChooseOne(*choice));
    else
        found = std::get<FoundText>(std::move(reply));
    if (found) ShowFound(std::move(*found));
}

// Whichever way it was read, a code's text is shown in the result window first; 放入文本框 puts
// it into the edit box.
void MainPresenter::ShowFound(FoundText found) {
    namespace r = result_window;
    CodeContent content = ParseContent(found.text);
    ResultShown shown = ShowResult(found, content);
    // The result window's boxes are set before it opens, with the field list on row 0 when there
    // are fields.
    formTexts_[&kResultWindow] = {{std::string(r::kKind), shown.kind},
                                  {std::string(r::kText), shown.text},
                                  {std::string(r::kFields), shown.fields.empty() ? std::string() : std::string("0")}};
    // This replaces any earlier result, so the window's buttons act on this code.
    result_ = ShownResult{std::move(found), std::move(content), std::move(shown)};
    view_.OpenForm(kResultWindow, {});
}

void MainPresenter::Finish(Work work) noexcept {
    Guarded([&] {
        // Each worker's end calls wake_ with its own kind, so each call collects only its own
        // future.
        if (work == Work::Generation)
            FinishGeneration();
        else
            FinishReading();
    });
}

}  // namespace pixmond::app

#include <windows.h>
#include <commdlg.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <span>

#include "choose_one.h"
#include "core/dib.h"
#include "core/settings_form.h"
#include "platform.h"
#include "text.h"

namespace pixmond::app::win32 {

HWND SystemPlatform::DialogOwner() const noexcept {
    HWND active = GetActiveWindow();
    return active ? active : owner_;
}

// The box belongs to the window the user is in (a form, say), which has the focus back after it.
void SystemPlatform::ShowMessage(const Message& message) {
    MessageBoxW(DialogOwner(), Wide(message.text).c_str(), Wide(message.title).c_str(),
                MB_OK | (message.icon == BoxIcon::Error ? MB_ICONERROR : 0u));
}

// 否 is the default: Enter pressed in haste opens nothing. Asked from a form, the box is that
// form's, so that the form waits for the answer.
bool SystemPlatform::Ask(const Message& question) {
    return MessageBoxW(DialogOwner(), Wide(question.text).c_str(), Wide(question.title).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

std::string SystemPlatform::ClipboardText() {
    if (!OpenClipboard(nullptr)) return {};
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = Utf8(std::wstring_view(wide, wcsnlen(wide, GlobalSize(data) / sizeof(wchar_t))));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

namespace {

// One of our sentences for a call of the system's that failed, its code in brackets after it:
// the system has no Chinese for most codes, and a bare code tells the user nothing.
BgraPicture NotHandedOver(std::string_view sentence, DWORD code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
    BgraPicture picture;
    picture.failure = std::string(sentence) + "（" + text + "）";
    return picture;
}

}  // namespace

// A bitmap first; else a PNG, as browsers and screenshot tools offer a picture.
std::optional<BgraPicture> SystemPlatform::ClipboardPicture() {
    const UINT png = RegisterClipboardFormatW(L"PNG");
    const UINT format = IsClipboardFormatAvailable(CF_DIB) ? CF_DIB : png && IsClipboardFormatAvailable(png) ? png : 0;
    if (!format) return std::nullopt;
    if (!OpenClipboard(nullptr)) return NotHandedOver("剪贴板正被其他程序占用，请稍后再试", GetLastError());
    std::optional<BgraPicture> picture;
    HANDLE data = GetClipboardData(format);
    const auto* bytes = data ? static_cast<const std::uint8_t*>(GlobalLock(data)) : nullptr;
    if (bytes) {
        const std::span held(bytes, GlobalSize(data));
        picture = format == CF_DIB ? PictureFromDib(held) : PictureFromPng(held);
        GlobalUnlock(data);
    } else {
        picture = NotHandedOver("系统没有交出这张图片", GetLastError());
    }
    CloseClipboard();
    return picture;
}

namespace {

// A file from the system's open dialog, under title, offering the pictures named by suffixes
// first, then all files; the empty text when cancelled.
std::string ChooseFile(HWND owner, std::string_view title, std::span<const std::string_view> suffixes) {
    using namespace std::string_literals;
    std::wstring patterns;
    for (std::string_view suffix : suffixes) patterns += (patterns.empty() ? L"*." : L";*.") + Wide(suffix);
    const std::wstring filter = Wide(kPictureFilesName) + L"\0"s + patterns + L"\0"s + Wide(kAllFilesName) + L"\0*.*\0"s;
    const std::wstring caption = Wide(title);
    std::wstring path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = caption.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog)) return {};
    return Utf8(path.c_str());
}

// The colour dialog has no title of its own: the hook gives it one as it opens.
UINT_PTR CALLBACK TitleColourDialog(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* asked = reinterpret_cast<const CHOOSECOLORW*>(lParam);
        SetWindowTextW(dialog, reinterpret_cast<const wchar_t*>(asked->lCustData));
    }
    return 0;  // the dialog's own handling goes on
}

}  // namespace

std::string SystemPlatform::ChoosePictureFile() { return ChooseFile(DialogOwner(), kChooseFileTitle, kPictureFileSuffixes); }

std::string SystemPlatform::ChooseLogoFile() { return ChooseFile(DialogOwner(), kChooseLogoTitle, kLogoFileSuffixes); }

// A COLORREF is 0x00BBGGRR, as a Colour is. The custom colours last as long as the program.
std::optional<Colour> SystemPlatform::ChooseColour(Colour initial, std::string_view title) {
    static COLORREF custom[16] = {};
    const std::wstring caption = Wide(title);
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = DialogOwner();
    dialog.rgbResult = initial;
    dialog.lpCustColors = custom;
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
    dialog.lCustData = reinterpret_cast<LPARAM>(caption.c_str());
    dialog.lpfnHook = TitleColourDialog;
    if (!ChooseColorW(&dialog)) return std::nullopt;
    return static_cast<Colour>(dialog.rgbResult & 0xFFFFFF);
}

std::optional<int> SystemPlatform::ChooseOne(const Choice& choice) { return AskToChoose(*this, owner_, choice); }

std::string SystemPlatform::DesktopFolder() {
    PWSTR folder = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Desktop, KF_FLAG_DEFAULT, nullptr, &folder))) path = Utf8(folder);
    CoTaskMemFree(folder);
    return path;
}

bool SystemPlatform::OpenAddress(std::string_view encodedAddress) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", Wide(encodedAddress).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

int SystemPlatform::ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

std::string SystemPlatform::ProgramFolder() {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::string() : Utf8(std::wstring_view(path).substr(0, slash));
}

}  // namespace pixmond::app::win32

#include <windows.h>
#include <commdlg.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "choose_one.h"
#include "platform.h"
#include "text.h"

namespace pixmond::app::win32 {

void SystemPlatform::ShowMessage(const Message& message) {
    MessageBoxW(owner_, Wide(message.text).c_str(), Wide(message.title).c_str(),
                MB_OK | (message.icon == BoxIcon::Error ? MB_ICONERROR : 0u));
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

std::optional<BgraPicture> SystemPlatform::ClipboardPicture() {
    if (!IsClipboardFormatAvailable(CF_DIB)) return std::nullopt;
    if (!OpenClipboard(nullptr)) return NotHandedOver("剪贴板正被其他程序占用，请稍后再试", GetLastError());
    std::optional<BgraPicture> picture;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        if (const auto* dib = static_cast<const std::uint8_t*>(GlobalLock(data))) {
            picture = PictureFromDib(dib, GlobalSize(data));
            GlobalUnlock(data);
            if (!picture) {
                picture.emplace();
                picture->failure = "它是不能识别的一种，只能识别每像素24位或32位、未压缩的图片。";
            }
        } else {
            picture = NotHandedOver("系统没有交出这张图片", GetLastError());
        }
    } else {
        picture = NotHandedOver("系统没有交出这张图片", GetLastError());
    }
    CloseClipboard();
    return picture;
}

std::string SystemPlatform::ChoosePictureFile() {
    using namespace std::string_literals;
    std::wstring patterns;
    for (std::string_view suffix : kPictureFileSuffixes)
        patterns += (patterns.empty() ? L"*." : L";*.") + Wide(suffix);
    const std::wstring filter = Wide(kPictureFilesName) + L"\0"s + patterns + L"\0"s + Wide(kAllFilesName) + L"\0*.*\0"s;
    const std::wstring title = Wide(kChooseFileTitle);
    std::wstring path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog)) return {};
    return Utf8(path.c_str());
}

std::optional<int> SystemPlatform::ChooseOne(const Choice& choice) { return AskToChoose(owner_, choice); }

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

std::uint32_t SystemPlatform::TickMilliseconds() { return GetTickCount(); }

DateTime SystemPlatform::Now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

std::optional<BgraPicture> PictureFromDib(const std::uint8_t* dib, std::size_t size) {
    BITMAPINFOHEADER header;
    if (size < sizeof header) return std::nullopt;
    std::memcpy(&header, dib, sizeof header);
    if (header.biSize < sizeof header || header.biSize > size || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biPlanes != 1 || (header.biBitCount != 24 && header.biBitCount != 32))
        return std::nullopt;
    std::size_t offset = header.biSize;
    bool opaque = true;
    if (header.biCompression == BI_BITFIELDS) {
        // Only the usual masks: blue in the low byte, then green, then red.
        DWORD masks[3];
        if (header.biBitCount != 32 || offset + sizeof masks > size) return std::nullopt;
        if (header.biSize == sizeof header) {
            std::memcpy(masks, dib + offset, sizeof masks);
            offset += sizeof masks;
        } else {
            std::memcpy(masks, dib + 40, sizeof masks);  // inside a BITMAPV4 or V5 header
        }
        if (masks[0] != 0x00FF0000 || masks[1] != 0x0000FF00 || masks[2] != 0x000000FF) return std::nullopt;
    } else if (header.biCompression != BI_RGB) {
        return std::nullopt;
    }
    if (header.biBitCount == 32 && header.biSize >= sizeof(BITMAPV5HEADER)) {
        BITMAPV5HEADER v5;
        std::memcpy(&v5, dib, sizeof v5);
        opaque = v5.bV5AlphaMask == 0;
    }
    const std::int64_t width = header.biWidth;
    const std::int64_t height = header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
    if (std::string refusal = SizeRefusal(width, height); !refusal.empty()) {
        BgraPicture refused;
        refused.failure = std::move(refusal);
        return refused;
    }
    const std::size_t stride = ((static_cast<std::size_t>(width) * header.biBitCount + 31) / 32) * 4;
    if (offset + stride * static_cast<std::size_t>(height) > size) return std::nullopt;
    BgraPicture picture{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                        std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4), opaque, {}};
    for (std::int64_t y = 0; y < height; ++y) {
        const std::int64_t row = header.biHeight < 0 ? y : height - 1 - y;
        const std::uint8_t* in = dib + offset + static_cast<std::size_t>(row) * stride;
        std::uint8_t* out = picture.pixels.data() + static_cast<std::size_t>(y * width) * 4;
        for (std::int64_t x = 0; x < width; ++x, out += 4) {
            const std::uint8_t* pixel = in + x * (header.biBitCount / 8);
            out[0] = pixel[0];
            out[1] = pixel[1];
            out[2] = pixel[2];
            out[3] = header.biBitCount == 32 ? pixel[3] : 255;
        }
    }
    return picture;
}

}  // namespace pixmond::app::win32

// The pictures the window hands out: the clipboard's picture and the save dialog.

#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <span>
#include <string>

#include "platform.h"
#include "text.h"

namespace pixmond::app::win32 {
namespace {

// A movable global block holding bytes, for the clipboard; nullptr without memory.
HGLOBAL GlobalBytes(const void* bytes, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return nullptr;
    void* to = GlobalLock(block);
    if (!to) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(to, bytes, size);
    GlobalUnlock(block);
    return block;
}

// Another program may hold the clipboard for a moment (a clipboard manager copying what came):
// a few tries over a fifth of a second before giving up.
bool OpenClipboardSoon(HWND owner) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(20);
    }
    return false;
}

}  // namespace

bool SystemPlatform::SetClipboardText(std::string_view utf8) {
    const std::wstring wide = Wide(utf8);
    if (!OpenClipboardSoon(owner_)) return false;
    bool ok = EmptyClipboard() != FALSE;
    HGLOBAL block = ok ? GlobalBytes(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)) : nullptr;
    ok = block && SetClipboardData(CF_UNICODETEXT, block);
    if (block && !ok) GlobalFree(block);
    CloseClipboard();
    return ok;
}

// Both forms at once: the DIB every program pastes (the BMP file without its file header), and the PNG file under the registered
// "PNG" format, which the programs that keep pictures as files prefer.
bool SystemPlatform::SetClipboardPicture(const PictureForClipboard& picture) {
    const UINT png = RegisterClipboardFormatW(L"PNG");
    if (!png || picture.bmp.size() <= sizeof(BITMAPFILEHEADER) || !OpenClipboardSoon(owner_)) return false;
    const std::span<const std::uint8_t> dib = std::span(picture.bmp).subspan(sizeof(BITMAPFILEHEADER));
    bool ok = EmptyClipboard() != FALSE;
    for (const auto& [format, bytes] :
         {std::pair{static_cast<UINT>(CF_DIB), dib}, std::pair{png, std::span<const std::uint8_t>(picture.png)}}) {
        if (!ok) break;
        HGLOBAL block = GlobalBytes(bytes.data(), bytes.size());
        // Once set, the block is the clipboard's; otherwise still ours.
        ok = block && SetClipboardData(format, block);
        if (block && !ok) GlobalFree(block);
    }
    CloseClipboard();
    return ok;
}

std::optional<SaveAnswer> SystemPlatform::ChooseSaveFile(const SaveDialog& request) {
    std::wstring filter;
    for (const FileType& type : request.types) {
        const std::wstring pattern = L"*." + Wide(type.extension);
        filter += Wide(type.label) + L" (" + pattern + L")" + L'\0' + pattern + L'\0';
    }
    filter += L'\0';
    const std::wstring title = Wide(request.title);
    const std::wstring folder = Wide(request.folder);
    const std::wstring extension = request.types.empty() ? std::wstring() : Wide(request.types[0].extension);
    std::wstring path = Wide(request.name);
    path.resize(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    // With a default extension the dialog adds the chosen type's to a name without one.
    dialog.lpstrDefExt = extension.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    return SaveAnswer{Utf8(path.c_str()), dialog.nFilterIndex > 0 ? dialog.nFilterIndex - 1 : 0};
}

}  // namespace pixmond::app::win32

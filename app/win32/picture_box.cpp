/*
 * A window class that keeps a heap BgraPicture of its own, its pointer in the window's extra
 * bytes: WM_NCCREATE allocates it, WM_NCDESTROY frees it, and SetPicture copies into it and
 * invalidates, so that WM_PAINT stretches it over the client area. A button released inside the
 * box, or the context-menu message, becomes a WM_COMMAND to the parent whose notification code is
 * a PictureGesture. The parent hands that code back through PictureNotified, which asks the
 * presenter and, when it agrees, runs the picture menu and passes on the item chosen with the
 * box's width. RegisterPictureBox must run before any box is created.
 */
#include "picture_box.h"

#include <new>

#include "picture_accessible.h"
#include "text.h"

namespace pixmond::app::win32 {
namespace {

// The pointer sits at offset 0 of the one pointer's worth of extra bytes reserved in
// RegisterPictureBox; it reads 0 before WM_NCCREATE and after WM_NCDESTROY.
BgraPicture* ShownBy(HWND box) { return reinterpret_cast<BgraPicture*>(GetWindowLongPtrW(box, 0)); }

void Paint(HWND box, HDC dc) {
    RECT client;
    GetClientRect(box, &client);
    const BgraPicture* shown = ShownBy(box);
    if (!shown || shown->pixels.empty()) return;
    const BgraPicture& picture = *shown;
    // Enlarged modules stay squares; only a picture made smaller is smoothed.
    const bool shrinking = picture.width > client.right || picture.height > client.bottom;
    SetStretchBltMode(dc, shrinking ? HALFTONE : COLORONCOLOR);
    // The brush origin is reset after the mode is chosen, which HALFTONE stretching needs.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    BITMAPINFO info{};
    // The negative height makes the DIB top-down, so the first row of pixels is the top of the
    // picture; at 32 bits with BI_RGB the fourth byte of each pixel is not used.
    info.bmiHeader = {sizeof info.bmiHeader, picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // The whole picture goes onto the whole client area, so a box that is not square would stretch
    // it unevenly.
    StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, picture.width, picture.height, picture.pixels.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
    // The focus mark, inside the code's quiet zone.
    if (GetFocus() == box) {
        RECT mark = client;
        // The mark is inset 2 pixels from the edge.
        InflateRect(&mark, -2, -2);
        DrawFocusRect(dc, &mark);
    }
}

// The notification code is the gesture's number.
void Tell(HWND box, PictureGesture gesture) {
    // SendMessageW is synchronous, so the parent handles the gesture, menu included, before Tell
    // returns.
    SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), static_cast<int>(gesture)),
                 reinterpret_cast<LPARAM>(box));
}

LRESULT CALLBACK Procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            // No exception may leave a window procedure: without memory the box is not made.
            auto* shown = new (std::nothrow) BgraPicture;
            // FALSE from WM_NCCREATE makes CreateWindow fail and return null.
            if (!shown) return FALSE;
            SetWindowLongPtrW(box, 0, reinterpret_cast<LONG_PTR>(shown));
            break;
        }
        // The slot is zeroed after the delete, so a later ShownBy finds no picture rather than
        // freed memory.
        case WM_NCDESTROY: delete ShownBy(box); SetWindowLongPtrW(box, 0, 0); break;
        // Background erasing is skipped; Paint covers the client area itself, which avoids
        // flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(box, &paint);
            Paint(box, dc);
            EndPaint(box, &paint);
            return 0;
        }
        // WM_PRINTCLIENT brings its DC in wParam and has no update region, so BeginPaint is not
        // used.
        case WM_PRINTCLIENT: Paint(box, reinterpret_cast<HDC>(wParam)); return 0;
        case WM_LBUTTONDOWN:
        // A press only takes the focus; the gesture is reported on the release.
        case WM_RBUTTONDOWN: SetFocus(box); return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            RECT client;
            GetClientRect(box, &client);
            // The coordinates are read as signed shorts, since they can be negative.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // PtInRect leaves out the right and bottom edges: in a 200-pixel box a release at x =
            // 200 is ignored.
            if (!PtInRect(&client, at)) return 0;
            // A left release is LeftClick whether or not Shift is held; only the right button
            // tells Shift apart.
            Tell(box, message == WM_LBUTTONUP         ? PictureGesture::LeftClick
                      : (wParam & MK_SHIFT) != 0 ? PictureGesture::ShiftRightClick
                                                 : PictureGesture::RightClick);
            return 0;
        }
        // From the menu key or Shift+F10 (DefWindowProc sends it; a right click never reaches it).
        case WM_CONTEXTMENU: Tell(box, PictureGesture::MenuKey); return 0;
        case WM_SETFOCUS:
        // A change of focus repaints, so the focus mark is drawn or removed; FALSE keeps the
        // background.
        case WM_KILLFOCUS: InvalidateRect(box, nullptr, FALSE); return 0;
        // A screen reader asks what the box is: a picture, named by its window text.
        case WM_GETOBJECT:
            // A nonzero answer is the object; 0 falls through to DefWindowProcW.
            if (const LRESULT answer = AnswerAccessibleObject(box, wParam, lParam)) return answer;
            break;
        default: break;
    }
    return DefWindowProcW(box, message, wParam, lParam);
}

}  // namespace

void RegisterPictureBox(HINSTANCE instance) {
    WNDCLASSEXW boxClass{};
    boxClass.cbSize = sizeof boxClass;
    boxClass.lpfnWndProc = Procedure;
    // This is room for the one BgraPicture pointer that ShownBy reads.
    boxClass.cbWndExtra = sizeof(void*);
    boxClass.hInstance = instance;
    boxClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    boxClass.lpszClassName = kPictureBoxClass;
    RegisterClassExW(&boxClass);
}

// The picture is copied into the box's own storage, so the caller's copy may go away; a box
// without storage is left as it is.
void SetPicture(HWND box, const BgraPicture& picture) {
    BgraPicture* shown = ShownBy(box);
    if (!shown) return;
    *shown = picture;
    InvalidateRect(box, nullptr, FALSE);
}

// This copies rather than shares, so a later SetPicture on either box leaves the other unchanged.
void CopyPicture(HWND box, HWND from) {
    if (const BgraPicture* source = ShownBy(from)) SetPicture(box, *source);
}

const BgraPicture* ShownPicture(HWND box) { return ShownBy(box); }

namespace {

std::optional<Role> RunPictureMenu(HWND box, HWND owner, const WindowLayout& window) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return std::nullopt;
    // Command ids are the item's index plus 1, because TrackPopupMenu with TPM_RETURNCMD returns 0
    // when the menu is dismissed; the third item is id 3, mapped back to index 2.
    for (std::size_t i = 0; i < std::size(kPictureMenuItems); ++i)
        AppendMenuW(menu, MF_STRING, i + 1, Wide(MenuLabel(window, KeyAction::PictureItem, kPictureMenuItems[i])).c_str());
    POINT at;
    RECT place;
    GetWindowRect(box, &place);
    // From the keyboard the mouse may be anywhere: the menu opens at the box then.
    if (!GetCursorPos(&at) || !PtInRect(&place, at)) at = {place.left, place.top};
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
    DestroyMenu(menu);
    if (chosen < 1 || chosen > std::size(kPictureMenuItems)) return std::nullopt;
    return kPictureMenuItems[chosen - 1].role;
}

}  // namespace

void PictureNotified(HWND box, HWND owner, int code, MainPresenter& presenter, const WindowLayout& window) {
    // Only the codes from LeftClick to MenuKey count as gestures; any other notification is
    // ignored.
    if (code < static_cast<int>(PictureGesture::LeftClick) || code > static_cast<int>(PictureGesture::MenuKey)) return;
    if (!presenter.PictureGestured(window, static_cast<PictureGesture>(code))) return;
    if (const auto item = RunPictureMenu(box, owner, window)) presenter.PictureMenu(*item, PictureSide(box));
}

int PictureSide(HWND box) {
    RECT client;
    GetClientRect(box, &client);
    return client.right;
}

}  // namespace pixmond::app::win32

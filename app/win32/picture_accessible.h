#pragma once
// What a screen reader is told of a picture box: the system's own account of the window (its
// place, its state, where the focus is), with the role of a picture, and the box's window text,
// exactly as it stands, for its name (a code's text may hold an "&", which is no access key).

#include <windows.h>

namespace pixmond::app::win32 {

// The answer to a picture box's WM_GETOBJECT (wParam and lParam as the message brings them): for
// the box's client area (OBJID_CLIENT) a reference to an accessible object of the box; 0 for any
// other object, or when none could be made (COM not set up in the thread, no memory), where the
// system's own answer (DefWindowProc) serves.
LRESULT AnswerAccessibleObject(HWND box, WPARAM wParam, LPARAM lParam);

// The calling thread in a single-threaded COM apartment while the object lives, which the
// answers above need: a thread already in one keeps it.
class ComApartment {
public:
    ComApartment() noexcept;
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment();
    bool Joined() const noexcept { return joined_; }

private:
    bool joined_;
};

}  // namespace pixmond::app::win32

#pragma once
// The main window as the presenter sees it: controls named by role, and the windows it opens.
// A face draws what it is told and forwards its events to the presenter.

#include <string_view>

#include "core/bgra_picture.h"
#include "core/layout.h"
#include "core/role.h"

namespace pixmond::app {

class View {
public:
    virtual ~View() = default;

    // A control's text. The edit box's is replaced as the user's own edit would be, so that
    // undo brings the old text back; the face tells the presenter of the change as of any other.
    virtual void SetText(Role control, std::string_view utf8) = 0;
    // The picture box's picture, made here: the logo, or the code the module drew. The box
    // paints it fitted to its size, and keeps nothing else.
    virtual void ShowPicture(const BgraPicture& picture) = 0;
    virtual void Enable(Role control, bool enabled) = 0;
    virtual void SetVisible(Role control, bool visible) = 0;

    // The secondary windows, owned by the main window.
    virtual void OpenLargeView(int screenHeight) = 0;
    // One of the small windows made from its layout alone (kBusinessCard, kAboutWindow,
    // kOtherVersions, kSettingsForm, kResultWindow), modal as the layout says. Its picture box,
    // where it has one, paints picture (empty for a form without one). Each control shows what
    // the presenter says as it opens (FormText, FormItems, FormShows, Unavailable); its buttons
    // go to the presenter's FormPressed, and it closes when that says so, or as any window
    // closes.
    virtual void OpenForm(const WindowLayout& form, const BgraPicture& picture) = 0;
    // Reads a code on the screen: hides the main window, captures the whole desktop once (every
    // monitor, in its physical pixels) and shows it full-screen, frozen and dimmed with the hint
    // (CaptureSelection says what the mouse and keys choose); then brings the main window back
    // as it was and hands the capture and the choice to the presenter's ScreenCaptured. A
    // capture the system refuses goes there at once, its failure saying why.
    virtual void CaptureScreen() = 0;
};

}  // namespace pixmond::app

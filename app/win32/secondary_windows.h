#pragma once
// The windows opened from the main window: the large view, and the forms made from their layout
// alone (business card, about, other versions, 生成设置, 识别结果). The modal ones keep the main window disabled
// while they are open.

#include <windows.h>

#include <memory>

#include "core/presenter.h"
#include "window.h"

namespace pixmond::app::win32 {

// The current picture enlarged, sized by the screen's height; modal. Gestures on its picture
// go to the presenter, which must outlive the view.
std::unique_ptr<Window> OpenLargeView(Platform& platform, HWND owner, HWND picture, int screenHeight,
                                      MainPresenter& presenter);
// A window made from its layout alone (see View::OpenForm), beside the owner; its buttons go to
// the presenter, which must outlive the window. picture: for its picture box.
std::unique_ptr<Window> OpenForm(Platform& platform, HWND owner, const WindowLayout& form, const BgraPicture& picture,
                                 MainPresenter& presenter);

}  // namespace pixmond::app::win32

#pragma once
// The windows opened from the main window: large view, business card, about, other versions.
// The modal ones keep the main window disabled while they are open.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/role.h"
#include "core/vcard.h"
#include "window.h"

namespace pixmond::app::win32 {

// The current picture enlarged, sized by the screen's height; modal. menuChosen: told an item of
// the picture's context menu and the picture's side.
std::unique_ptr<Window> OpenLargeView(Platform& platform, HWND owner, HWND picture, int screenHeight,
                                      std::function<void(Role, int)> menuChosen);
// A form that writes a vCard 3.0 text of everything filled in into the main edit box; modeless,
// gone once used (made says whether it was).
std::unique_ptr<Window> OpenBusinessCard(Platform& platform, HWND owner, std::function<bool(const CardFields&)> made);
// The program's name and a box for feedback to the developers (told to send); modal.
std::unique_ptr<Window> OpenAbout(Platform& platform, HWND owner, std::function<void(std::string_view)> send);
// A QR code that leads to the mobile version (the BMP bytes of it); modal.
std::unique_ptr<Window> OpenOtherVersions(Platform& platform, HWND owner, std::vector<std::uint8_t> picture);

}  // namespace pixmond::app::win32

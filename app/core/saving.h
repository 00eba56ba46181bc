#pragma once
// Saving the picture: a right click on the main picture writes it into the program's folder on
// the desktop, named by the date and time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/messages.h"
#include "core/time_text.h"

namespace pixmond::app {

inline constexpr std::string_view kSaveFolderName = "Pixmond保存的二维码";

struct SaveOutcome {
    std::string path;  // the file written, or meant to be (UTF-8)
    bool ok = false;
    std::string reason;  // why it failed
};

// Writes bytes to desktop/Pixmond保存的二维码/<name>.bmp, creating missing folders (the desktop
// folder too). Where that name is taken by other bytes, the picture goes beside it as
// "<name> (2).bmp", "(3)" and so on; a file that holds the same bytes is kept and named. An empty
// desktop means the current directory.
// Written beside the target and put in its place in one step, so a failed write never leaves
// half a file, and a failed replace leaves the old file as it was.
SaveOutcome SavePictureFile(std::string_view desktopFolder, std::string_view name,
                            const std::vector<std::uint8_t>& bytes);

// Writes bytes to a file at path beside it, then puts it in place in one step: a failed write
// never leaves half a file, and a failed replace leaves the old file as it was. The empty text
// when it worked; otherwise why not, in the window's words.
std::string WriteFileInOneStep(std::string_view path, const std::vector<std::uint8_t>& bytes);

// What a save says: "输出图片到…成功", or "保存图片到…失败：" and the reason.
Message SavedMessage(const SaveOutcome& outcome);

// Why a save failed, said to the user in the window's words.
std::string SaveFailureReason(std::error_code error);

// The right click: with an empty edit box nothing happens (nullopt); a picture the module has
// not made in this run (picture null: the logo) is not saved but explained; otherwise the
// picture is saved under the time's name and the message says where, or why not.
std::optional<Message> SaveShownPicture(std::string_view editText, const std::vector<std::uint8_t>* picture,
                                        std::string_view desktopFolder, const DateTime& now);

}  // namespace pixmond::app

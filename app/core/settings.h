#pragma once
// The web addresses the program reaches. They are fixed when the program is built; an empty one
// means the build left it out, and the button that needs it says so.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/messages.h"

namespace pixmond::app {

struct AppSettings {
    std::string pushBaseAddress;   // a secure address ending in "/"
    std::string pushKey;           // 54 letters and digits
    std::string batchPageAddress;  // already percent-encoded
    std::string mobileAddress;     // where the mobile version is downloaded
};

// The title that every feedback message carries.
inline constexpr std::string_view kFeedbackTitle = "来自Pixmond Windows版本的反馈";

// Every byte of a UTF-8 text as "%XX" (upper-case digits) except letters, digits and "-._~",
// and except the characters of keep.
std::string PercentEncode(std::string_view utf8, std::string_view keep = {});

// base + key + ".send?text=" + title + "&desp=" + feedback, the title and the feedback
// percent-encoded as UTF-8 so that no character of theirs can end the value or add a parameter.
// nullopt while the base address or the key is not set.
std::optional<std::string> FeedbackAddress(const AppSettings& settings, std::string_view feedback);

// Opens an address with open (which says whether a handler took it); the message to show when
// the address is not set in this build (named by what) or nothing took it, else nullopt.
std::optional<Message> OpenSetAddress(std::string_view address, std::string_view what,
                                      const std::function<bool(std::string_view)>& open);

}  // namespace pixmond::app

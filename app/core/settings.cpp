/*
 * Builds the feedback address and opens the other set addresses, reporting when an address is
 * empty in this build or nothing could open it.
 */
#include "core/settings.h"

namespace pixmond::app {

std::string PercentEncode(std::string_view utf8, std::string_view keep) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || keep.find(c) != std::string_view::npos;
        if (plain) {
            out += c;
        } else {
            // A space, byte 0x20, becomes "%20"; each byte of a multi-byte UTF-8 character is
            // encoded on its own.
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xF];
        }
    }
    return out;
}

std::optional<std::string> FeedbackAddress(const AppSettings& settings, std::string_view feedback) {
    if (settings.pushBaseAddress.empty() || settings.pushKey.empty()) return std::nullopt;
    // Both parts are encoded with no kept characters, so '&' and '=' in the feedback become "%26"
    // and "%3D".
    return settings.pushBaseAddress + settings.pushKey + ".send?text=" + PercentEncode(kFeedbackTitle) + "&desp=" +
           PercentEncode(feedback);
}

std::optional<Message> OpenSetAddress(std::string_view address, std::string_view what,
                                      const std::function<bool(std::string_view)>& open) {
    // An empty address is reported before open is ever called.
    if (address.empty()) return NotSet(what);
    if (!open(address)) return CannotOpen(address);
    return std::nullopt;
}

}  // namespace pixmond::app

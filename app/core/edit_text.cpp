/*
 * Converts the edit box's UTF-8 text to the module's bytes, which both the length counter and the
 * generate check use, and rewrites line breaks for the two kinds of text box.
 */
#include "core/edit_text.h"

#include "pixmond/text.h"

namespace pixmond::app {

std::string ModuleBytes(std::string_view utf8) { return pixmond::FromUtf8(utf8); }

std::string CounterCaption(std::string_view editText) {
    return std::string(kCounterStart) + " - " + std::to_string(ModuleBytes(editText).size());
}

namespace {

std::string WithLineBreaks(std::string_view text, std::string_view lineBreak) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // "\r\n" is one break, not two: "a\r\nb" becomes "a\nb".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += lineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string AsEditBoxText(std::string_view text) { return WithLineBreaks(text, "\r\n"); }

std::string AsPlainLines(std::string_view text) { return WithLineBreaks(text, "\n"); }

std::optional<std::string> CheckedModuleText(std::string_view editText) {
    std::string bytes = ModuleBytes(editText);
    // Empty text, and text of 800 bytes or more, is refused.
    if (bytes.empty() || bytes.size() >= kTextLimit) return std::nullopt;
    return bytes;
}

}  // namespace pixmond::app

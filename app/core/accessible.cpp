/*
 * Builds what a screen reader says for a code picture and for a control: the control's own
 * caption, or, for a box without one and for a choice box, its numbered label's caption, else its
 * group box's.
 */
#include "core/accessible.h"

#include <cstddef>

namespace pixmond::app {

std::string CodePictureName(std::string_view text) {
    constexpr int kShownCharacters = 20;
    std::string name = "二维码：";
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        const bool starts = (byte & 0xC0) != 0x80;
        // The ellipsis is added only when a 21st character starts, so a text of exactly 20
        // characters is shown whole.
        if (starts && characters++ == kShownCharacters) return name + "…";
        // For "\r\n" the "\r" is skipped and the "\n" becomes the one space; the skipped "\r"
        // still counts toward the 20.
        if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        name += byte == '\r' || byte == '\n' ? ' ' : static_cast<char>(byte);
    }
    return name;
}

std::string_view AccessibleName(const WindowLayout& window, const Control& control) {
    // A choice box's caption is its items: it is named by its label, as a box is.
    if (!control.caption.empty() && control.kind != ControlKind::ChoiceBox) return control.caption;
    for (const std::string_view kind : {std::string_view("编辑框"), std::string_view("列表框"), std::string_view("选择框")}) {
        if (!control.name.starts_with(kind)) continue;
        const std::string label = "标签" + std::string(control.name.substr(kind.size()));
        for (const Control& other : window.controls)
            if (other.name == label && other.group == control.group && !other.caption.empty()) return other.caption;
        for (const Control& other : window.controls)
            if (other.name == control.group) return other.caption;
    }
    return {};
}

}  // namespace pixmond::app

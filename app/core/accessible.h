#pragma once
// The names assistive technology reads for the windows' controls: a screen reader says them as
// the focus reaches each control.

#include <string>
#include <string_view>

#include "core/layout.h"

namespace pixmond::app {

// What the logo is called where a picture box shows it.
inline constexpr std::string_view kLogoName = "Pixmond 标志";

// A picture of the code of text: "二维码：" and its first 20 characters (line breaks as
// spaces), "…" after them when there are more.
std::string CodePictureName(std::string_view text);

// A control's name other than a picture box's: its caption; for a box without one ("编辑框N",
// "列表框N") or a choice box ("选择框N", whose caption lists its items), the caption of the label of its number ("标签N") beside it in the same group, else
// that of the group box it sits in; empty when it has none of these.
std::string_view AccessibleName(const WindowLayout& window, const Control& control);

}  // namespace pixmond::app

#pragma once
// "生成设置": what its boxes show for the choices, and the choices its boxes hold once 确定 is
// pressed, or why they are refused.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "core/messages.h"
#include "core/user_settings.h"

namespace pixmond::app {

// The title of the form's messages and questions.
inline constexpr std::string_view kSettingsTitle = "生成设置";
// The open dialog of the logo's file: its title, and the kinds of picture a logo may be.
inline constexpr std::string_view kChooseLogoTitle = "选择标志的图片";
inline constexpr std::string_view kLogoFileSuffixes[] = {"png", "jpg", "jpeg", "webp"};

// The text of each of kSettingsForm's boxes, check boxes and choice box for choices, by the
// control's name.
std::map<std::string, std::string, std::less<>> SettingsFormTexts(const PictureChoices& choices);

// The choices the form's controls hold (text: a control's text by its name, as a face hands it
// over), checked in the form's order: the colours "RRGGBB" (a leading '#' and spaces allowed),
// the logo's size from 10 to 100, and a logo that is on needs a level of Q or H and a file that
// LoadLogoFile takes. A level the choice box does not hold keeps was's; the first refusal is
// returned instead.
std::variant<PictureChoices, Message> SettingsOfForm(const std::function<std::string(std::string_view)>& text,
                                                     const PictureChoices& was);

// Asks whether to keep a pair of colours that ColourWarning warned of.
Message KeepColoursQuestion(std::string_view warning);

}  // namespace pixmond::app

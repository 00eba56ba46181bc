/*
 * Moves the choices between PictureChoices and the texts of the "生成设置" form's controls.
 * SettingsFormTexts fills the controls. SettingsOfForm reads them back through the text callback a
 * face supplies, starting from the old choices and returning the first refusal as a Message.
 * Colours go through ColourOfHex and HexOfColour, and a logo file is tried with LoadLogoFile
 * before it is accepted.
 */
#include "core/settings_form.h"

#include <charconv>
#include <optional>

#include "core/layout.h"
#include "core/picture_out.h"

namespace pixmond::app {
namespace {

namespace f = settings_form;

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<int> Whole(std::string_view s, int low, int high) {
    s = Trimmed(s);
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars takes no leading '+' and no spaces, and the end check refuses trailing text. So "
    // 50 " gives 50, while "5x" and "120" (for 10 to 100) give nullopt.
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<Colour> FormColour(std::string_view s) {
    s = Trimmed(s);
    // "#ff0000" and "ff0000" both reach ColourOfHex as six hex digits.
    if (s.starts_with('#')) s.remove_prefix(1);
    return ColourOfHex(s);
}

Message Refusal(std::string text) { return Message{std::move(text), std::string(kSettingsTitle), BoxIcon::None}; }

}  // namespace

std::map<std::string, std::string, std::less<>> SettingsFormTexts(const PictureChoices& choices) {
    std::map<std::string, std::string, std::less<>> texts;
    // The level is written as its number in the enum, the index that ChosenItem gives back when
    // the form is read.
    texts[std::string(f::kLevel)] = std::to_string(static_cast<int>(choices.level));
    texts[std::string(f::kForeground)] = HexOfColour(choices.foreground);
    texts[std::string(f::kBackground)] = HexOfColour(choices.background);
    texts[std::string(f::kEci)] = choices.utf8Eci ? std::string(kChecked) : std::string();
    texts[std::string(f::kLogo)] = choices.logo ? std::string(kChecked) : std::string();
    texts[std::string(f::kLogoFile)] = choices.logoFile;
    texts[std::string(f::kLogoSize)] = std::to_string(choices.logoPercent);
    return texts;
}

std::variant<PictureChoices, Message> SettingsOfForm(const std::function<std::string(std::string_view)>& text,
                                                     const PictureChoices& was) {
    PictureChoices choices = was;
    if (const auto level = ChosenItem(ControlNamed(kSettingsForm, f::kLevel), text(f::kLevel)))
        choices.level = static_cast<Level>(*level);
    const auto foreground = FormColour(text(f::kForeground));
    // Both colours are checked before either is stored; since a refusal returns at once, was's
    // choices are left unchanged by a failed form.
    if (!foreground) return Refusal("前景色须是六位十六进制数 RRGGBB（红、绿、蓝），例如 000000 是黑色。");
    const auto background = FormColour(text(f::kBackground));
    if (!background) return Refusal("背景色须是六位十六进制数 RRGGBB（红、绿、蓝），例如 FFFFFF 是白色。");
    choices.foreground = *foreground;
    choices.background = *background;
    choices.utf8Eci = text(f::kEci) == kChecked;
    choices.logo = text(f::kLogo) == kChecked;
    choices.logoFile = std::string(Trimmed(text(f::kLogoFile)));
    const auto percent = Whole(text(f::kLogoSize), 10, 100);
    // The size is checked even when the logo is off, so a bad size is refused either way.
    if (!percent) return Refusal("标志的大小须是 10 到 100 之间的整数：它占二维码所能容下的最大标志的百分之几。");
    choices.logoPercent = *percent;
    if (!choices.logo) return choices;
    if (choices.level == Level::L || choices.level == Level::M)
        return Refusal("标志只能加在纠错等级为 Q 或 H 的二维码上：请选 Q 或 H，或者不加标志。");
    if (choices.logoFile.empty()) return Refusal("请选择标志的图片文件，或者不加标志。");
    // The file is loaded only to see whether LoadLogoFile accepts it; the picture it returns is
    // not kept here.
    auto logo = LoadLogoFile(choices.logoFile);
    if (auto* refused = std::get_if<std::string>(&logo)) return Refusal(std::move(*refused));
    return choices;
}

Message KeepColoursQuestion(std::string_view warning) {
    return Message{std::string(warning) + "\n\n仍然使用这对颜色吗？", std::string(kSettingsTitle), BoxIcon::None};
}

}  // namespace pixmond::app

#pragma once
// Whether a code's two colours are easy for readers: the check "生成设置…" makes before it is
// closed. The user may keep a pair it warns about.

#include <optional>
#include <string>

#include "pixmond/colour.h"

namespace pixmond::app {

// The relative luminance of a colour (0x00BBGGRR), 0 for black to 1 for white: its sRGB channels
// made linear and weighted 0.2126 red, 0.7152 green, 0.0722 blue.
double RelativeLuminance(Colour colour) noexcept;

// (lighter + 0.05) / (darker + 0.05) of two colours' relative luminances: 1 for equal colours,
// 21 for black and white.
double ContrastRatio(Colour a, Colour b) noexcept;

// Readers need a clear step between the modules and the ground, and most look for dark modules
// on a light ground: a pair under kLeastContrast, or a background darker than the foreground,
// gets a sentence that says so and what to do; else nullopt.
inline constexpr double kLeastContrast = 3.0;
std::optional<std::string> ColourWarning(Colour foreground, Colour background);

}  // namespace pixmond::app

/*
 * Judges a foreground and background pair by the WCAG-style contrast ratio and by which colour is
 * darker. ColourWarning builds its sentence from RelativeLuminance and ContrastRatio.
 */
#include "core/colour_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pixmond::app {
namespace {

double Linear(unsigned channel) noexcept {
    // The sRGB transfer curve: values up to 0.04045 lie on its straight segment, the rest on the
    // power curve.
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Colour colour) noexcept {
    // Colour is 0x00BBGGRR, so the low byte is red.
    return 0.2126 * Linear(colour & 0xFF) + 0.7152 * Linear((colour >> 8) & 0xFF) + 0.0722 * Linear((colour >> 16) & 0xFF);
}

double ContrastRatio(Colour a, Colour b) noexcept {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<std::string> ColourWarning(Colour foreground, Colour background) {
    std::string warning;
    const double ratio = ContrastRatio(foreground, background);
    if (ratio < kLeastContrast) {
        char text[16];
        // Rounds down, so a ratio of 2.98 shows as 2.9 and never as a "3.0" that would seem to
        // pass.
        std::snprintf(text, sizeof text, "%.1f", std::floor(ratio * 10) / 10);
        warning = "前景色与背景色的对比度只有 " + std::string(text) + ":1，低于 3:1，手机可能扫不出来。";
    }
    // This can stand alone or follow the contrast sentence, and the closing advice is added to
    // either.
    if (RelativeLuminance(background) < RelativeLuminance(foreground))
        warning += "背景色比前景色深，很多识读软件只认浅底深色的二维码。";
    if (warning.empty()) return std::nullopt;
    return warning + "请换一对颜色，或者仍然使用这对颜色。";
}

}  // namespace pixmond::app

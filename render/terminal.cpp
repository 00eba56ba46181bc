/*
 * Draws a symbol as text for a terminal, framed by a margin of light modules on every side. The
 * Ascii style writes two characters for each module, one line for each row. The other style packs
 * two module rows into each line with half-block characters, and TerminalColumns gives the width
 * either style takes. TerminalWantsColour decides from the two given environment values whether
 * TerminalText should be asked for ANSI colours.
 */
#include "pixmond/render/terminal.h"

#include <string_view>

namespace pixmond::render {
namespace {

// One character stands for two modules stacked vertically, and a true half is the inked one: both
// give a full block, one gives the upper or the lower half block, and neither gives a space.
void AppendHalfBlock(std::string& out, bool top, bool bottom) {
    if (top && bottom)
        out += "\u2588";
    else if (top)
        out += "\u2580";
    else if (bottom)
        out += "\u2584";
    else
        out += ' ';
}

}  // namespace

// For example, size 21 and margin 2 give a side of 25: 50 columns in Ascii and 25 with half
// blocks.
std::int32_t TerminalColumns(std::int32_t symbolSize, TextStyle style, std::int32_t margin) noexcept {
    const std::int32_t side = symbolSize + 2 * margin;
    return style == TextStyle::Ascii ? 2 * side : side;
}

std::string TerminalText(const Symbol& symbol, TextStyle style, bool ansiColours, std::int32_t margin) {
    const std::int32_t side = symbol.size() + 2 * margin;
    // Shifts picture coordinates back into the symbol, so every cell of the margin counts as
    // light.
    auto light = [&](std::int32_t x, std::int32_t y) {
        x -= margin;
        y -= margin;
        if (x < 0 || y < 0 || x >= symbol.size() || y >= symbol.size()) return true;
        return !symbol.dark(x, y);
    };
    // Bright white on black, reset before each newline, so the colours stay within the picture's
    // lines.
    const char* const lineStart = ansiColours ? "\x1b[97;40m" : "";
    const char* const lineEnd = ansiColours ? "\x1b[0m\n" : "\n";
    std::string out;
    if (style == TextStyle::Ascii) {
        for (std::int32_t y = 0; y < side; ++y) {
            out += lineStart;
            for (std::int32_t x = 0; x < side; ++x) out += light(x, y) ? "  " : "##";
            out += lineEnd;
        }
        return out;
    }
    // The row below the last one is outside the picture: no ink there.
    for (std::int32_t y = 0; y < side; y += 2) {
        out += lineStart;
        // Each line covers rows y and y+1. An odd side of 25 gives 13 lines, and the last line's
        // lower half is always false.
        for (std::int32_t x = 0; x < side; ++x) AppendHalfBlock(out, light(x, y), y + 1 < side && light(x, y + 1));
        out += lineEnd;
    }
    return out;
}

// A null or empty NO_COLOR value leaves colour on, and a null term counts as wanting it.
bool TerminalWantsColour(const char* noColor, const char* term) noexcept {
    if (noColor && *noColor) return false;
    return !(term && std::string_view(term) == "dumb");
}

}  // namespace pixmond::render

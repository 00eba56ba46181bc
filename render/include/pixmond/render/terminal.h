#pragma once
// The symbol as text for a terminal.

#include <cstdint>
#include <string>

#include "pixmond/qr.h"

namespace pixmond::render {

// Light modules around the symbol in terminal output: the four that ISO/IEC 18004 asks for,
// so a phone camera finds the code on a dark screen.
inline constexpr std::int32_t kTerminalMargin = 4;

// HalfBlocks draws two module rows a line with light modules as ink (a terminal's ink is light
// on its dark background): "█", "▀", "▄" or a space. Ascii draws "##" for a dark module and two
// spaces for a light one.
enum class TextStyle { HalfBlocks, Ascii };

// The symbol inside a light margin of `margin` modules (0 to 64, not checked), every line
// ended by a line feed. With ansiColours each line is wrapped in "\x1b[97;40m" … "\x1b[0m",
// which fixes the ink white on black for light-themed terminals.
std::string TerminalText(const Symbol& symbol, TextStyle style, bool ansiColours,
                         std::int32_t margin = kTerminalMargin);

// How many columns a line of TerminalText takes on a terminal: a half block is one column, "##"
// two. symbolSize is 21 to 177, margin 0 to 64.
std::int32_t TerminalColumns(std::int32_t symbolSize, TextStyle style, std::int32_t margin = kTerminalMargin) noexcept;

// Whether a terminal wants colour escapes, by its environment: not when NO_COLOR is set to
// anything but the empty text, nor when TERM is "dumb". noColor and term are the variables'
// values, null when unset.
bool TerminalWantsColour(const char* noColor, const char* term) noexcept;

}  // namespace pixmond::render

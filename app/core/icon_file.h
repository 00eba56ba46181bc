#pragma once
// The program's icon file for Windows: the logo at the sides Windows asks for, each a 32-bit
// picture. Plain bytes, written by a build tool.

#include <cstdint>
#include <vector>

namespace pixmond::app {

// An .ico file of the logo at 16, 24, 32, 48, 64 and 256 pixels.
std::vector<std::uint8_t> LogoIconFile();

}  // namespace pixmond::app

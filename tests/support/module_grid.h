#pragma once
// The modules a picture of a code shows, found from the picture alone: the symbol is the box
// around every pixel unlike the corner's (the finder patterns reach its corners), cut into
// equal squares, each read at its centre.

#include <cstdint>
#include <optional>
#include <vector>

#include "support/bmp.h"

namespace testsupport {

struct ModuleGrid {
    int size = 0;                      // modules a side
    std::vector<std::uint8_t> dark;    // size × size, row by row, 1 dark
    Rgb light, ink;                    // the corner's colour and the first finder's
    bool operator==(const ModuleGrid&) const = default;
};

// nullopt when the dark box is no square or does not split into `size` modules a side.
std::optional<ModuleGrid> ReadModuleGrid(const Picture& picture, int size);

}  // namespace testsupport

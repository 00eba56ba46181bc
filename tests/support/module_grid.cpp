/*
 * Recovers a code's module grid from a decoded picture: the top-left pixel's colour counts as
 * light, and every other pixel must fall in a square box that splits evenly into size modules a
 * side. Each module is read at its centre pixel and must be light or the box's top-left colour.
 */
#include "support/module_grid.h"

#include <algorithm>

namespace testsupport {

std::optional<ModuleGrid> ReadModuleGrid(const Picture& picture, int size) {
    if (picture.width <= 0 || picture.height <= 0 || size <= 0) return std::nullopt;
    const Rgb light = picture.at(0, 0);
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (!(picture.at(x, y) == light)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int side = right - left + 1;
    if (right < 0 || side != bottom - top + 1 || side % size != 0) return std::nullopt;
    const int pitch = side / size;
    ModuleGrid grid{size, {}, light, picture.at(left, top)};
    grid.dark.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // With a 50-pixel side and size 5 the pitch is 10, so module (1, 2) is read at left +
            // 15, top + 25; a centre that is neither colour ends the read.
            const Rgb& centre = picture.at(left + x * pitch + pitch / 2, top + y * pitch + pitch / 2);
            if (!(centre == light) && !(centre == grid.ink)) return std::nullopt;
            grid.dark.push_back(centre == grid.ink ? 1 : 0);
        }
    return grid;
}

}  // namespace testsupport

#include "finder_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "looks.h"
#include "memory_headroom.h"

namespace pixmond::reading::detail {
namespace {

// A pixel is dark when a margin below the mean of the row around it, light when a margin
// above, and otherwise what the pixel before it was: edges are found wherever the light
// changes, and a wide flat patch keeps its side however large its modules are. The margin is
// this at the least, and more in a grainy picture (MarginFor).
constexpr int kLeastMargin = 4;
// Half the width of the stretch of row the mean is taken over.
constexpr std::int32_t kReach = 16;
// More marks than this in one picture (a page of text drawn in small squares) would make the
// search for three in place (a look at every three of them) dearer than it saves: the picture
// is taken to hold a code.
constexpr std::size_t kMaxMarks = 300;

struct Mark {
    float x, y, module;
    bool darkMiddle;
    std::int32_t level;  // the threshold it was found under: between its dark and its light
};

// Five runs across a finder: 1:1:3:1:1. Blur and the threshold widen one colour's runs and
// narrow the other's by as much, so the sums of neighbouring runs are compared, which that
// leaves alone: 2, 4, 4, 2 modules.
bool FinderLike(const std::array<std::int32_t, 5>& r) {
    const std::int32_t p1 = r[0] + r[1], p2 = r[1] + r[2], p3 = r[2] + r[3], p4 = r[3] + r[4];
    const std::int32_t outer = std::max(p1, p4), inner = std::min(p2, p3);
    // The middle pairs sum twice the outer ones (1.5 to 3 times, a few pixels more for rounding).
    if (2 * inner < 3 * outer) return false;
    if (std::max(p2, p3) > 3 * std::min(p1, p4) + 3) return false;
    // Both sides alike (a pixel of rounding, a turned or tilted code).
    if (2 * std::abs(p1 - p4) > outer + 2 || 2 * std::abs(p2 - p3) > std::max(p2, p3) + 2) return false;
    // No run under half a module (less half a pixel): the threshold moves both edges of a run
    // alike, so only a ring that barely shows comes out much thinner. Thin strokes far apart,
    // as in text, are not rings.
    const std::int32_t twelveModules = r[0] + 2 * (r[1] + r[2] + r[3]) + r[4];
    return std::all_of(r.begin(), r.end(), [&](std::int32_t run) { return 24 * run + 12 >= twelveModules; });
}

class Screen {
public:
    Screen(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height)
        : pixels_(pixels), width_(width), height_(height), margin_(MarginFor(pixels, width, height)),
          sums_(static_cast<std::size_t>(width) + 1, 0) {}

    // Whether the picture is grainy: its margin above the least.
    bool Grainy() const { return margin_ > kLeastMargin; }

    // False when the marks grew too many to tell.
    bool Scan(std::vector<Mark>& marks) {
        for (std::int32_t y = 0; y < height_; ++y)
            if (!ScanRow(y, marks)) return false;
        return true;
    }

private:
    // The margin above the picture's grain: one and a half times the median difference between
    // neighbours along every fourth row, which edges, being few, leave alone. A module stands
    // out of grain that zbar reads it through by much more.
    static int MarginFor(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height) {
        std::array<std::uint32_t, 256> counts{};
        std::uint64_t seen = 0;
        for (std::int32_t y = 0; y < height; y += 4) {
            const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (std::int32_t x = 1; x < width; ++x) ++counts[static_cast<std::size_t>(std::abs(row[x] - row[x - 1]))];
            seen += static_cast<std::uint64_t>(width - 1);
        }
        std::uint64_t below = 0;
        int median = 0;
        while (median < 255 && 2 * (below + counts[static_cast<std::size_t>(median)]) <= seen) below += counts[static_cast<std::size_t>(median++)];
        return std::max(kLeastMargin, (3 * median + 1) / 2);
    }

    std::uint8_t At(std::int32_t x, std::int32_t y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

    bool ScanRow(std::int32_t y, std::vector<Mark>& marks) {
        const std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (std::int32_t x = 0; x < width_; ++x) sums_[static_cast<std::size_t>(x) + 1] = sums_[static_cast<std::size_t>(x)] + row[x];
        // The last six runs' starts, the newest last; `side` is the colour of the run under way.
        std::array<std::int32_t, 6> starts{};
        int runs = 0;
        int side = -1;  // -1: not yet told, 1 dark, 0 light
        for (std::int32_t x = 0; x <= width_; ++x) {
            int now = side;
            if (x == width_) {
                now = side < 0 ? -1 : 1 - side;  // the row's end closes the run under way
            } else {
                const auto [sum, n] = Around(x);
                const std::int32_t p = row[x] * n;
                if (p + margin_ * n < sum) now = 1;
                else if (p > sum + margin_ * n) now = 0;
            }
            if (now == side) continue;
            if (side < 0) {
                side = now;
                starts[5] = 0;  // the first run starts at the row's start
                runs = 1;
                continue;
            }
            // Runs alternate: the middle of the five runs just ended has the colour of the last.
            const bool darkMiddle = side == 1;
            std::rotate(starts.begin(), starts.begin() + 1, starts.end());
            starts[5] = x;
            side = now;
            if (++runs < 6) continue;
            // starts[0 ..< 6] bound the five runs just ended.
            const std::array<std::int32_t, 5> across = {starts[1] - starts[0], starts[2] - starts[1], starts[3] - starts[2],
                                                        starts[4] - starts[3], starts[5] - starts[4]};
            if (!FinderLike(across) || !SmoothMiddle(row, starts)) continue;
            const std::int32_t middle = starts[2] + across[2] / 2;
            const auto [sum, n] = Around(middle);
            if (!Confirm(middle, y, sum / n, darkMiddle, starts[5] - starts[0], marks)) return false;
        }
        return true;
    }

    // The sum of the row's pixels within kReach of x (sums_ holds the row's), and how many.
    std::pair<std::int32_t, std::int32_t> Around(std::int32_t x) const {
        const std::int32_t x0 = std::max(0, x - kReach), x1 = std::min(width_, x + kReach + 1);
        return {static_cast<std::int32_t>(sums_[static_cast<std::size_t>(x1)] - sums_[static_cast<std::size_t>(x0)]),
                x1 - x0};
    }

    struct Runs {
        std::array<std::int32_t, 5> lengths;
        std::int32_t shift;  // steps from the line's start to the middle of its middle run
    };

    // The five runs along a line through (x, y), a step of (dx, dy) at a time: the middle one,
    // of the middle's colour, about (x, y), then two more each way; nothing when the picture's
    // edge or `limit` steps come before two runs each way.
    std::optional<Runs> RunsAlong(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, std::int32_t mean,
                                  int middle, std::int32_t limit) const {
        // Runs met going back and going on: the middle's part, then two more.
        std::array<std::int32_t, 3> back{}, on{};
        for (const int way : {-1, 1}) {
            std::array<std::int32_t, 3>& r = way < 0 ? back : on;
            int side = middle, k = 0;
            std::int32_t xx = x, yy = y;
            for (std::int32_t walked = 0; walked <= limit; xx += way * dx, yy += way * dy, ++walked) {
                if (xx < 0 || xx >= width_ || yy < 0 || yy >= height_) break;
                const int p = At(xx, yy);
                const int now = p + margin_ < mean ? 1 : p > mean + margin_ ? 0 : side;
                if (now != side) {
                    if (++k == 3) break;
                    side = now;
                }
                ++r[static_cast<std::size_t>(k)];
            }
            if (k < 2 || r[0] == 0) return std::nullopt;
        }
        return Runs{{back[2], back[1], back[0] + on[0] - 1, on[1], on[2]}, (on[0] - back[0]) / 2};
    }

    // Down the column through the middle of a row's finder-like runs, and along a diagonal
    // through the middle found there: the same runs, about as long. Adds a mark when they are.
    // False when the marks grew too many to tell.
    bool Confirm(std::int32_t x, std::int32_t y, std::int32_t mean, bool darkMiddle, std::int32_t across,
                 std::vector<Mark>& marks) const {
        const int middle = darkMiddle ? 1 : 0;
        const std::int32_t limit = 3 * across + 4;
        const std::optional<Runs> down = RunsAlong(x, y, 0, 1, mean, middle, limit);
        if (!down || !FinderLike(down->lengths)) return true;
        const std::int32_t high = Sum(down->lengths);
        // Turned or tilted, a finder is about as wide as it is high.
        if (high > 2 * across + 2 || across > 2 * high + 2) return true;
        const std::int32_t middleY = y + down->shift;
        // Both diagonals too, as the rings close round the middle; not under three pixels a
        // module, where steps of √2 pixels round the runs off too far.
        if (across >= 21)
            for (const std::int32_t dy : {1, -1}) {
                const std::optional<Runs> slant = RunsAlong(x, middleY, 1, dy, mean, middle, limit);
                if (!slant || !FinderLike(slant->lengths)) return true;
            }
        const Mark mark{static_cast<float>(x), static_cast<float>(middleY), static_cast<float>(across + high) / 14.0f,
                        darkMiddle, mean};
        // The same finder, seen from the rows next to this one.
        for (auto it = marks.rbegin(); it != marks.rend() && it - marks.rbegin() < 64; ++it)
            if (it->darkMiddle == mark.darkMiddle && std::abs(it->x - mark.x) < 2 * it->module &&
                std::abs(it->y - mark.y) < 2 * it->module)
                return true;
        if (marks.size() >= kMaxMarks) return false;
        marks.push_back(mark);
        return true;
    }

    // A finder's middle is three modules of one colour: flat inside, set off from its ring by
    // far more than the steps between its own pixels (six times their mean). Grain in a photo,
    // broken into runs by a margin under it, is as rough inside its runs as between them.
    static bool SmoothMiddle(const std::uint8_t* row, const std::array<std::int32_t, 6>& starts) {
        const auto mean = [&](std::int32_t from, std::int32_t to) {
            std::int32_t sum = 0;
            for (std::int32_t x = from; x < to; ++x) sum += row[x];
            return sum / std::max(1, to - from);
        };
        std::int32_t steps = 0, count = 0;
        for (std::int32_t x = starts[2] + 1; x + 2 < starts[3]; ++x, ++count) steps += std::abs(row[x + 1] - row[x]);
        if (count == 0) return true;
        const std::int32_t ring = (mean(starts[1], starts[2]) + mean(starts[3], starts[4])) / 2;
        return 6 * steps <= count * std::abs(mean(starts[2], starts[3]) - ring);
    }

    static std::int32_t Sum(const std::array<std::int32_t, 5>& r) { return r[0] + r[1] + r[2] + r[3] + r[4]; }

    std::span<const std::uint8_t> pixels_;
    std::int32_t width_, height_;
    int margin_;
    std::vector<std::uint32_t> sums_;  // the row's sums from its start: sums_[x] of pixels 0 ..< x
};

// Whether the straight way from one finder mark to another across the code, through its middle,
// is about as much of the marks' middle colour as of the other, as a code's modules are: its
// masks keep them near half and half. Text, at a tenth or so of ink, is not.
bool HalfAndHalfBetween(std::span<const std::uint8_t> pixels, std::int32_t width, const Mark& a, const Mark& c) {
    const std::int32_t level = (a.level + c.level) / 2;
    const float dx = c.x - a.x, dy = c.y - a.y;
    const auto steps = static_cast<std::int32_t>(std::max(std::abs(dx), std::abs(dy)));
    if (steps == 0) return true;
    std::int32_t middleColour = 0;
    for (std::int32_t i = 0; i <= steps; ++i) {
        const auto x = static_cast<std::int32_t>(a.x + dx * static_cast<float>(i) / static_cast<float>(steps) + 0.5f);
        const auto y = static_cast<std::int32_t>(a.y + dy * static_cast<float>(i) / static_cast<float>(steps) + 0.5f);
        const int p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        middleColour += a.darkMiddle ? p < level : p > level;
    }
    // A fifth to four fifths, leaving room for a logo in the middle and for blur.
    return 5 * middleColour >= steps + 1 && 5 * middleColour <= 4 * (steps + 1);
}

// Three marks of one colour and like size (within 1.5 times), two at either side of the third,
// as far from it as a code of 21 to 177 modules puts them, within 1.5 times as far as each
// other, and square to it within some 20 degrees, with about as much dark as light between the
// two.
bool ThreeInPlace(std::span<const std::uint8_t> pixels, std::int32_t width, const std::vector<Mark>& marks,
                  bool darkMiddle) {
    for (const Mark& b : marks) {
        if (b.darkMiddle != darkMiddle) continue;
        for (const Mark& a : marks) {
            if (&a == &b || a.darkMiddle != b.darkMiddle) continue;
            if (2 * a.module > 3 * b.module || 2 * b.module > 3 * a.module) continue;
            const float ax = a.x - b.x, ay = a.y - b.y;
            const float ab = std::sqrt(ax * ax + ay * ay);
            for (const Mark& c : marks) {
                if (&c == &b || &c <= &a || c.darkMiddle != b.darkMiddle) continue;
                if (2 * c.module > 3 * b.module || 2 * b.module > 3 * c.module) continue;
                const float cx = c.x - b.x, cy = c.y - b.y;
                const float cb = std::sqrt(cx * cx + cy * cy);
                const float module = (a.module + b.module + c.module) / 3.0f;
                if (ab < 8 * module || cb < 8 * module || ab > 220 * module || cb > 220 * module) continue;
                if (2 * ab > 3 * cb || 2 * cb > 3 * ab) continue;
                if (std::abs(ax * cx + ay * cy) > 0.35f * ab * cb) continue;
                if (!HalfAndHalfBetween(pixels, width, a, c)) continue;
                return true;
            }
        }
    }
    return false;
}

// The kinds of code whose three marks the screen finds in place; `grainy` tells whether the
// picture is.
CodeMarks ScreenSays(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height, bool& grainy) {
    std::vector<Mark> marks;
    Screen screen(pixels, width, height);
    grainy = screen.Grainy();
    if (!screen.Scan(marks)) return {true, true};
    return {ThreeInPlace(pixels, width, marks, true), ThreeInPlace(pixels, width, marks, false)};
}

}  // namespace

CodeMarks MarksOfCodes(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height) {
    bool grainy = false;
    const CodeMarks seen = ScreenSays(pixels, width, height, grainy);
    // Camera grain or noise breaks a code's runs at its own size; the halved copy, which averages
    // it away, shows them. A clean picture shows them as they are.
    if ((seen.darkOnLight && seen.lightOnDark) || !grainy || width < 2 || height < 2) return seen;
    const std::uint64_t area = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const MemoryClaim room(area / 4);
    const PackedGrey halved = Halved(pixels, width, height);
    const CodeMarks more = ScreenSays(halved.pixels, halved.width, halved.height, grainy);
    return {seen.darkOnLight || more.darkOnLight, seen.lightOnDark || more.lightOnDark};
}

}  // namespace pixmond::reading::detail

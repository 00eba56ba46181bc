/*
 * Builds fixed colour scenes and turns them grey. MakeScene allocates a zeroed RGB buffer and
 * hands it to one of three painters. The screen painter draws through a Canvas, which clips every
 * write to the picture. The gradient and noise painters write the bytes directly. The screen takes
 * its photo from PhotoLike and its code from Encode, and draws all its random text from one
 * generator seeded once, so the order of the drawing calls decides the picture. Grey reduces any
 * scene to one byte a pixel with integer luma weights.
 */
#include "scenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "photo_like.h"
#include "pixmond/qr.h"

namespace pixmond::bench {
namespace {

using Colour = std::array<std::uint8_t, 3>;

// Holds a reference to the picture, so it must not outlive it; because Fill and Set clip, callers
// may draw rectangles partly or wholly off the picture.
class Canvas {
public:
    explicit Canvas(ColourPicture& p) : p_(p) {}

    void Fill(int x0, int y0, int w, int h, Colour c) {
        // A negative width or height leaves the end before the start, so nothing is drawn;
        // Fill(-5, 10, 20, 3) on a picture 100 wide paints columns 0 to 14 only.
        const int x1 = std::min(p_.width, x0 + w), y1 = std::min(p_.height, y0 + h);
        for (int y = std::max(0, y0); y < y1; ++y)
            for (int x = std::max(0, x0); x < x1; ++x) Set(x, y, c);
    }
    // A one-pixel frame just inside the rectangle.
    void Frame(int x0, int y0, int w, int h, Colour c) {
        // Top, bottom, left and right edges in turn; where a side is one pixel long the edges
        // overlap.
        Fill(x0, y0, w, 1, c);
        Fill(x0, y0 + h - 1, w, 1, c);
        Fill(x0, y0, 1, h, c);
        Fill(x0 + w - 1, y0, 1, h, c);
    }
    void Set(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= p_.width || y >= p_.height) return;
        // Pixels are row-major at three bytes each, the product taken in ptrdiff_t: (2, 1) in a
        // picture 10 wide starts at byte 3 × 12 = 36.
        std::copy(c.begin(), c.end(), p_.rgb.begin() + 3 * (static_cast<std::ptrdiff_t>(y) * p_.width + x));
    }
    int Width() const { return p_.width; }
    int Height() const { return p_.height; }

private:
    ColourPicture& p_;
};

// A line of text `size` pixels high from (x, y) to at most `right`: Latin-like letters (upright
// strokes, bowls drawn as boxes, a few ascenders) and Chinese-like characters (square, strokes
// across and down, some enclosed) with gaps for words; antialiased edges in a lighter ink.
void Text(Canvas& canvas, std::mt19937& rng, int x, int y, int right, int size, Colour ink, Colour paper) {
    // The channel-wise mean of ink and paper, for edge pixels: ink 30 on paper 250 gives 140.
    const Colour soft = {static_cast<std::uint8_t>((ink[0] + paper[0]) / 2), static_cast<std::uint8_t>((ink[1] + paper[1]) / 2),
                         static_cast<std::uint8_t>((ink[2] + paper[2]) / 2)};
    std::uniform_int_distribution<int> pick(0, 99);
    // Stops once a full square cell no longer fits before `right`, so a line may end short of it.
    while (x + size < right) {
        // One draw of 0 to 99 picks a space for 0 to 11, a Chinese-like character for 12 to 54,
        // and a Latin-like letter for the rest.
        const int kind = pick(rng);
        if (kind < 12) {  // a space
            x += size / 2;
            continue;
        }
        if (kind < 55) {  // a Chinese-like character
            const int s = size;
            const int strokes = 2 + pick(rng) % 5;
            for (int k = 0; k < strokes; ++k) {
                // Needs a size of at least 3, so that neither modulo is by zero; the callers pass
                // at least 9.
                const int at = 1 + pick(rng) % (s - 2);
                // The length is cut to s - from, so a stroke stays inside its cell.
                const int from = pick(rng) % (s / 2), length = s / 3 + pick(rng) % (s / 2);
                if (pick(rng) % 2)
                    canvas.Fill(x + from, y + at, std::min(length, s - from), 1, ink);
                else
                    canvas.Fill(x + at, y + from, 1, std::min(length, s - from), ink);
            }
            // About one character in five gets an enclosing box, and about one in twelve an inner
            // one.
            if (pick(rng) < 20) canvas.Frame(x + 1, y + 1, s - 2, s - 2, ink);  // 口, 回, 国
            if (pick(rng) < 8) canvas.Frame(x + s / 3, y + s / 3, s / 3 + 1, s / 3 + 1, ink);
            // A single lighter pixel on the right edge stands in for antialiasing.
            canvas.Set(x + s - 1, y + s / 2, soft);
            x += s + 2;
        } else {  // a Latin-like letter
            // The letter is half the size wide, plus 0 or 1; roughly three in ten start at the top
            // as ascenders, and the rest start a third down.
            const int w = size / 2 + pick(rng) % 2, top = pick(rng) < 30 ? 0 : size / 3;
            canvas.Fill(x, y + top, 1, size - top, ink);
            // Roughly six in ten get a box for a bowl; the rest get a second upright stroke.
            if (pick(rng) < 60) canvas.Frame(x, y + size / 3, w, size - size / 3, ink);
            else canvas.Fill(x + w - 1, y + size / 3, 1, size - size / 3, ink);
            canvas.Set(x + w, y + size - 1, soft);
            x += w + 2;
        }
    }
}

void Photo(Canvas& canvas, int x0, int y0, int w, int h) {
    const std::vector<std::uint8_t> grey = PhotoLike(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int g = grey[static_cast<std::size_t>(y) * w + x];
            // Warm at the top, green below, as a landscape.
            const int r = std::clamp(g + 20 - 40 * y / h, 0, 255), b = std::clamp(g - 25 + 30 * x / w, 0, 255);
            canvas.Set(x0 + x, y0 + y, {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
        }
}

// Draws a white square with four modules of margin on each side, then each dark module as a 4 × 4
// black block; a symbol of 25 modules takes (25 + 8) × 4 = 132 pixels.
void Code(Canvas& canvas, int x0, int y0) {
    const Symbol symbol = Encode(kPhotoText, Level::M);
    constexpr int kModule = 4;
    canvas.Fill(x0, y0, (symbol.size() + 8) * kModule, (symbol.size() + 8) * kModule, {255, 255, 255});
    for (int v = 0; v < symbol.size(); ++v)
        for (int u = 0; u < symbol.size(); ++u)
            if (symbol.dark(u, v)) canvas.Fill(x0 + (u + 4) * kModule, y0 + (v + 4) * kModule, kModule, kModule, {0, 0, 0});
}

// Later windows overdraw earlier ones, and the task bar goes last so it lies on top of everything.
void Screen(Canvas& canvas, bool withCode) {
    const int W = canvas.Width(), H = canvas.Height();
    std::mt19937 rng(20261214);
    // The desktop: a calm gradient, then windows, the task bar last.
    for (int y = 0; y < H; ++y)
        canvas.Fill(0, y, W, 1, {static_cast<std::uint8_t>(30 + 40 * y / H), static_cast<std::uint8_t>(70 + 50 * y / H), 140});
    // At 1080 rows, 1080 / 70 gives 15 pixels.
    const int text = std::max(12, H / 70);  // line height in pixels
    const std::array<Colour, 4> bars = {{{45, 105, 200}, {230, 230, 232}, {60, 60, 66}, {0, 150, 136}}};
    // Windows cascade across the screen: a page of text, a chat with a photo, a table, an editor.
    const int windows = 5;
    for (int k = 0; k < windows; ++k) {
        // Widths grow from 40 % to 68 % of the screen; heights cycle through 45, 51 and 57 %.
        const int w = W * (40 + 7 * k) / 100, h = H * (45 + 6 * (k % 3)) / 100;
        // x0 moves from the left edge for window 0 to the right edge for window 4. (k × 3) % 5
        // orders the rows 0, 3, 1, 4, 2. At 1920 × 1080, window 1 is 902 × 550 at (254, 375).
        const int x0 = (W - w) * k / (windows - 1), y0 = (H - h - 2 * text) * ((k * 3) % windows) / (windows - 1);
        // Window 2 is dark, with light text.
        const Colour paper = k == 2 ? Colour{40, 42, 48} : Colour{250, 250, 250};
        const Colour ink = k == 2 ? Colour{220, 220, 220} : Colour{30, 30, 30};
        canvas.Fill(x0, y0, w, h, paper);
        canvas.Fill(x0, y0, w, 2 * text, bars[static_cast<std::size_t>(k) % bars.size()]);
        // The title is white on the bar colour and takes only the left half of the bar.
        Text(canvas, rng, x0 + text, y0 + text / 2, x0 + w / 2, text, {255, 255, 255}, bars[static_cast<std::size_t>(k) % bars.size()]);
        canvas.Frame(x0, y0, w, h, {120, 120, 128});
        int y = y0 + 3 * text;
        if (k == 1) {  // the chat: a photo, and the code below it when there is one
            const int pw = w / 2, ph = h / 3;
            Photo(canvas, x0 + text, y, pw, ph);
            y += ph + text;
            if (withCode) {
                Code(canvas, x0 + text, y);
                // The text below starts a fixed 180 pixels plus one line further down.
                y += 45 * 4 + text;
            }
        }
        if (k == 3) {  // a table: rules between rows and columns
            // Three vertical rules at the quarters of the window.
            for (int c = 1; c < 4; ++c) canvas.Fill(x0 + w * c / 4, y, 1, h - 4 * text, {200, 200, 205});
        }
        // A text row every one and a half line heights, at three quarters of a line high, stopping
        // early enough to leave room for the buttons.
        for (; y + 2 * text < y0 + h - 2 * text; y += text * 3 / 2) {
            Text(canvas, rng, x0 + text, y, x0 + w - text, text * 3 / 4, ink, paper);
            if (k == 3) canvas.Fill(x0, y + text * 5 / 4, w, 1, {200, 200, 205});
        }
        // Two flat buttons at the bottom right.
        for (int b = 0; b < 2; ++b)
            canvas.Fill(x0 + w - (b + 1) * 6 * text, y0 + h - 2 * text, 5 * text, 3 * text / 2, b ? Colour{225, 225, 228} : Colour{45, 105, 200});
    }
    canvas.Fill(0, H - 2 * text, W, 2 * text, {32, 32, 36});
    // Eight icons in the bar colours, three lines apart.
    for (int i = 0; i < 8; ++i) canvas.Fill(text + i * 3 * text, H - 2 * text + text / 3, 2 * text, 4 * text / 3, bars[static_cast<std::size_t>(i) % bars.size()]);
}

void Gradient(ColourPicture& p) {
    // Light from a corner, and the hue turning slowly across: a wallpaper or a slide.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double u = double(x) / p.width, v = double(y) / p.height;
            // d is the distance from the top-left corner, scaled to reach 1 at the far corner.
            const double d = std::sqrt(u * u + v * v) / std::sqrt(2.0);
            const auto at = static_cast<std::ptrdiff_t>(3 * (static_cast<std::size_t>(y) * p.width + x));
            // Every channel stays within a byte: red 40 to 240, green 60 to 210, blue 90 to 230.
            p.rgb[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(40 + 200 * u * (1 - d / 2));
            p.rgb[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(60 + 150 * (1 - d));
            p.rgb[static_cast<std::size_t>(at) + 2] = static_cast<std::uint8_t>(90 + 140 * v);
        }
}

// Each colour channel random at every pixel, then blurred by a box of 5 × 5 twice.
void Noise(ColourPicture& p) {
    // The same seed as Screen; each byte takes the low eight bits of one draw.
    std::mt19937 rng(20261214);
    for (std::uint8_t& b : p.rgb) b = static_cast<std::uint8_t>(rng() & 0xFF);
    std::vector<std::uint8_t> line;
    const auto blur = [&](std::size_t count, std::size_t step, std::uint8_t* first) {
        // The line is copied first, so each average reads values not yet blurred.
        line.assign(count, 0);
        for (std::size_t i = 0; i < count; ++i) line[i] = first[i * step];
        for (std::size_t i = 0; i < count; ++i) {
            // The window runs from i - 2 to i + 2, cut at the ends, and the sum is divided by what
            // was actually summed: at i = 0, three values.
            const std::size_t a = i < 2 ? 0 : i - 2, b = std::min(count, i + 3);
            unsigned sum = 0;
            for (std::size_t j = a; j < b; ++j) sum += line[j];
            first[i * step] = static_cast<std::uint8_t>(sum / (b - a));
        }
    };
    const auto w = static_cast<std::size_t>(p.width), h = static_cast<std::size_t>(p.height);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t c = 0; c < 3; ++c) {
            // A step of 3 moves between pixels of one channel along a row, and 3 × w moves down a
            // column.
            for (std::size_t y = 0; y < h; ++y) blur(w, 3, p.rgb.data() + 3 * y * w + c);
            for (std::size_t x = 0; x < w; ++x) blur(h, 3 * w, p.rgb.data() + 3 * x + c);
        }
}

}  // namespace

ColourPicture MakeScene(Scene scene, int width, int height, bool withCode) {
    // The buffer starts zeroed; the sizes are not checked here.
    ColourPicture p{std::vector<std::uint8_t>(3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height)), width, height};
    switch (scene) {
        case Scene::Screen: {
            Canvas canvas(p);
            Screen(canvas, withCode);
            break;
        }
        case Scene::Gradient:
            Gradient(p);
            break;
        case Scene::Noise:
            Noise(p);
            break;
    }
    return p;
}

// On an unknown name, scene is left as it was.
bool SceneNamed(std::string_view name, Scene& scene) {
    if (name == "screen") scene = Scene::Screen;
    else if (name == "gradient") scene = Scene::Gradient;
    else if (name == "noise") scene = Scene::Noise;
    else return false;
    return true;
}

std::vector<std::uint8_t> Grey(const ColourPicture& picture) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<std::uint8_t>((77u * picture.rgb[3 * i] + 150u * picture.rgb[3 * i + 1] + 29u * picture.rgb[3 * i + 2] + 128) >> 8);
    return grey;
}

}  // namespace pixmond::bench

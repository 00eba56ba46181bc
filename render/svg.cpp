#include "pixmond/render/svg.h"

#include <algorithm>
#include <cstdio>

#include "pixmond/render/layout.h"

namespace pixmond::render {
namespace {

// Up to four decimals, no trailing zeros: viewBox numbers stay short and exact for whole ones.
std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    std::string s(buffer);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace

std::string HtmlColour(Colour colour) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return buffer;
}

std::string Svg(const Symbol& symbol, const PictureOptions& options) {
    const Layout checked(symbol.size(), options);  // the same ranges as the bitmaps
    const std::int32_t quiet = options.quietZone;
    const std::int32_t width = options.width, height = options.height;
    const std::int32_t n = symbol.size() + 2 * quiet;
    // The viewBox keeps the picture's own proportions, so a wide picture centres the code with
    // more margin left and right, as the bitmaps do.
    const double unit = static_cast<double>(std::min(width, height)) / n;
    const double viewWidth = width / unit, viewHeight = height / unit;
    const double left = -(viewWidth - n) / 2, top = -(viewHeight - n) / 2;
    const std::string box = Number(left) + " " + Number(top) + " " + Number(viewWidth) + " " + Number(viewHeight);

    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" viewBox=\"" + box + "\" shape-rendering=\"crispEdges\">\n";
    out += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" + Number(viewWidth) +
           "\" height=\"" + Number(viewHeight) + "\" fill=\"" + HtmlColour(options.background) + "\"/>\n";
    out += "<path fill=\"" + HtmlColour(options.foreground) + "\" d=\"";
    for (std::int32_t y = 0; y < symbol.size(); ++y) {
        const auto row = symbol.row(y);
        for (std::int32_t x = 0; x < symbol.size();) {
            if (!row[static_cast<std::size_t>(x)]) {
                ++x;
                continue;
            }
            const std::int32_t start = x;
            while (x < symbol.size() && row[static_cast<std::size_t>(x)]) ++x;
            const std::string run = std::to_string(x - start);
            out += 'M';
            out += std::to_string(start + quiet);
            out += ' ';
            out += std::to_string(y + quiet);
            out += 'h';
            out += run;
            out += "v1h-";
            out += run;
            out += 'z';
        }
    }
    out += "\"/>\n</svg>\n";
    return out;
}

}  // namespace pixmond::render

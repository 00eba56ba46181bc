#include "pixmond/render/svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "logo_writers.h"
#include "pixmond/render/layout.h"
#include "pixmond/render/logo.h"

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

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (left > 2 ? bytes[i + 2] : 0);
        out += kDigits[group >> 18];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

// The logo as an image element over its cleared square, in the picture's module units; the
// embedded PNG has the pixels the logo covers at the SVG's own size (unit pixels a module).
std::string LogoImage(const LogoPainter& painter, std::int32_t quiet, double unit) {
    const auto pixels = [&](double units) { return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(units * unit))); };
    const std::int32_t width = pixels(painter.logoWidth()), height = pixels(painter.logoHeight());
    const std::vector<std::uint8_t> png = detail::RgbaPng(painter.Scaled(width, height), width, height);
    return "<image x=\"" + Number(painter.logoLeft() + quiet) + "\" y=\"" + Number(painter.logoTop() + quiet) +
           "\" width=\"" + Number(painter.logoWidth()) + "\" height=\"" + Number(painter.logoHeight()) +
           "\" preserveAspectRatio=\"none\" href=\"data:image/png;base64," + Base64(png) + "\"/>\n";
}

}  // namespace

std::string HtmlColour(Colour colour) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return buffer;
}

std::string Svg(const Symbol& symbol, const PictureOptions& options) {
    const Layout checked(symbol.size(), options);  // the same ranges as the bitmaps
    // A logo's square is left out of the path; the logo goes over it.
    std::optional<LogoPainter> logo;
    if (options.logo.present()) logo.emplace(symbol, options);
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
            const auto dark = [&](std::int32_t at) { return row[static_cast<std::size_t>(at)] && !(logo && logo->Cleared(at, y)); };
            if (!dark(x)) {
                ++x;
                continue;
            }
            const std::int32_t start = x;
            while (x < symbol.size() && dark(x)) ++x;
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
    out += "\"/>\n";
    if (logo) out += LogoImage(*logo, quiet, unit);
    out += "</svg>\n";
    return out;
}

}  // namespace pixmond::render

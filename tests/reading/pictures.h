#pragma once
// Pictures of codes as people really have them, made from our own symbols with Qt's image
// transforms: turned, scaled down, blurred, JPEG-compressed, noisy, inverted, faint, several
// codes at once. Every picture is 8-bit grey.

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "pixmond/gb18030.h"
#include "pixmond/reading/read_codes.h"
#include "support/raw_symbol.h"

namespace readingtest {

// The module's symbol for a UTF-8 text at a level ('L', 'M', 'Q' or 'H'); version set when given.
pixmond::ByteMatrix SymbolOf(const std::string& utf8, char level, std::int32_t* version = nullptr);

// The symbol drawn black on white, `module` pixels a module, with a quiet zone of four modules.
QImage Draw(const pixmond::ByteMatrix& symbol, int module);

// The picture turned about its middle on a white ground large enough to hold it, smoothly.
QImage Turned(const QImage& picture, double degrees);
// Scaled by factor, smoothly.
QImage Scaled(const QImage& picture, double factor);
// Softened: scaled down by `by` and back up, smoothly.
QImage Blurred(const QImage& picture, int by);
// Saved as JPEG at the quality (0 to 100) and loaded again.
QImage Jpeg(const QImage& picture, int quality);
// Each pixel moved by a uniform amount in ±amplitude, from a fixed seed.
QImage Noisy(const QImage& picture, int amplitude, std::uint32_t seed);
QImage Inverted(const QImage& picture);
// Black mapped to `dark` and white to `light`, linearly.
QImage Faint(const QImage& picture, int dark, int light);
// Pictures side by side in a row on a white ground, `gap` pixels apart; rows below each other.
QImage Together(const std::vector<std::vector<QImage>>& rows, int gap);

// A seeded set of hard pictures, the same on every run: five texts at every level through each
// distortion people meet (turned, small, blurred, JPEG, noisy, inverted, faint, large blurred
// noisy), `perText` of each; `kind` names the distortion, `bytes` the code's text.
struct HardPicture {
    std::string kind;
    std::string bytes;
    QImage picture;
};
std::vector<HardPicture> HardPictures(int perText);

// A view of an 8-bit grey picture for the reader (its rows keep their padding).
pixmond::reading::GreyPicture View(const QImage& grey);

}  // namespace readingtest

/*
 * Makes the seeded set of hard pictures the reading survey uses. SymbolOf encodes text at a level
 * into a module matrix, Draw paints it in grey with a white border, and distortion helpers
 * (turning, scaling, blurring, JPEG round trips, noise, inversion and faintness) remake that
 * drawing; each helper paints on an RGB canvas or converts, then hands back 8-bit grey. View wraps
 * such a grey QImage as the reader's picture without copying its pixels. HardPictures runs every
 * text through every distortion perText times from one generator with a fixed seed. It keeps each
 * distortion's pictures together, which the survey's grouping relies on.
 */
#include "pictures.h"

#include <QBuffer>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <functional>
#include <cmath>
#include <random>
#include <stdexcept>

#include "pixmond/gb18030.h"

namespace readingtest {
namespace {

const pixmond::EcLevel& LevelOf(char level) {
    const auto& levels = pixmond::EcLevels();
    switch (level) {
        case 'L': return levels.L;
        case 'M': return levels.M;
        case 'Q': return levels.Q;
        case 'H': return levels.H;
    }
    // Any letter other than L, M, Q or H throws.
    throw std::invalid_argument("no such level");
}

// Painted in RGB, where QPainter does all it can, and handed out grey.
QImage WhiteCanvas(int width, int height) {
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    return canvas;
}

}  // namespace

pixmond::ByteMatrix SymbolOf(const std::string& utf8, char level, std::int32_t* version) {
    pixmond::QrCode record;
    pixmond::EncodeText(pixmond::FromUtf8(utf8), LevelOf(level), record);
    // The version is written only when a pointer is given; a null pointer skips it.
    if (version) *version = record.GetVersion();
    return record.GetMatrix();
}

QImage Draw(const pixmond::ByteMatrix& symbol, int module) {
    const int n = symbol.GetWidth();
    // A white border of 4 modules on each side makes the side (n + 8) × module. For example, a
    // 21-module symbol at 4 pixels a module is 116 pixels.
    QImage picture = WhiteCanvas((n + 8) * module, (n + 8) * module);
    QPainter painter(&picture);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (symbol.Get(x, y) == 1) painter.fillRect((x + 4) * module, (y + 4) * module, module, module, Qt::black);
    painter.end();
    return picture.convertToFormat(QImage::Format_Grayscale8);
}

QImage Turned(const QImage& picture, double degrees) {
    const QTransform turn = QTransform().rotate(degrees);
    // The bounding box of the turned rectangle sizes the canvas so no corner is cut off. Corners
    // that the turned picture leaves uncovered stay white.
    const QRect bounds = turn.mapRect(picture.rect());
    QImage canvas = WhiteCanvas(bounds.width(), bounds.height());
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the canvas centre, turning, and then drawing the picture centred on
    // that origin turns it about its own centre.
    painter.translate(canvas.width() / 2.0, canvas.height() / 2.0);
    painter.rotate(degrees);
    painter.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
    painter.end();
    return canvas.convertToFormat(QImage::Format_Grayscale8);
}

QImage Scaled(const QImage& picture, double factor) {
    // Each new side is rounded to the nearest pixel, and the aspect may change by up to a pixel.
    return picture.scaled(static_cast<int>(std::lround(picture.width() * factor)),
                          static_cast<int>(std::lround(picture.height() * factor)), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

QImage Blurred(const QImage& picture, int by) {
    // Shrinking by an integer factor and growing back loses detail in between. For example, by 4
    // turns 116 pixels into 29 and back into 116.
    return picture.scaled(picture.width() / by, picture.height() / by, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Jpeg(const QImage& picture, int quality) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The picture is compressed and read back in memory. This throws when Qt has no JPEG support,
    // rather than returning an unchanged picture.
    if (!picture.save(&buffer, "JPG", quality)) throw std::runtime_error("Qt cannot write JPEG here");
    QImage back;
    if (!back.loadFromData(buffer.data(), "JPG")) throw std::runtime_error("Qt cannot read its own JPEG");
    return back.convertToFormat(QImage::Format_Grayscale8);
}

QImage Noisy(const QImage& picture, int amplitude, std::uint32_t seed) {
    QImage out = picture.convertToFormat(QImage::Format_Grayscale8);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> shift(-amplitude, amplitude);
    for (int y = 0; y < out.height(); ++y) {
        uchar* row = out.scanLine(y);
        // Each pixel shifts by a uniform amount in ±amplitude and is clamped to 0..255. The
        // generator is seeded separately, so the noise depends only on the seed given.
        for (int x = 0; x < out.width(); ++x) row[x] = static_cast<uchar>(std::clamp(row[x] + shift(rng), 0, 255));
    }
    return out;
}

QImage Inverted(const QImage& picture) {
    QImage out = picture.convertToFormat(QImage::Format_Grayscale8);
    out.invertPixels();
    return out;
}

QImage Faint(const QImage& picture, int dark, int light) {
    QImage out = picture.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < out.height(); ++y) {
        uchar* row = out.scanLine(y);
        // Maps 0..255 linearly onto dark..light with integer division. For example, with dark 100
        // and light 120, 0 becomes 100, 255 becomes 120 and 128 becomes 110.
        for (int x = 0; x < out.width(); ++x) row[x] = static_cast<uchar>(dark + (light - dark) * row[x] / 255);
    }
    return out;
}

QImage Together(const std::vector<std::vector<QImage>>& rows, int gap) {
    // The first pass measures the layout: the width is the widest row with its gaps, and the
    // height adds each row's tallest picture and a gap.
    int width = 0, height = gap;
    for (const auto& row : rows) {
        int w = gap, h = 0;
        for (const QImage& p : row) {
            w += p.width() + gap;
            h = std::max(h, p.height());
        }
        width = std::max(width, w);
        height += h + gap;
    }
    QImage canvas = WhiteCanvas(width, height);
    QPainter painter(&canvas);
    int top = gap;
    // The second pass draws each row left to right, then moves down by that row's tallest picture
    // and the gap.
    for (const auto& row : rows) {
        int left = gap, h = 0;
        for (const QImage& p : row) {
            painter.drawImage(left, top, p);
            left += p.width() + gap;
            h = std::max(h, p.height());
        }
        top += h + gap;
    }
    painter.end();
    return canvas.convertToFormat(QImage::Format_Grayscale8);
}

pixmond::reading::GreyPicture View(const QImage& grey) {
    // Only 8-bit grey is accepted. The view points into the QImage's own memory, so the QImage
    // must outlive it.
    if (grey.format() != QImage::Format_Grayscale8) throw std::invalid_argument("not an 8-bit grey picture");
    return {{grey.constBits(), static_cast<std::size_t>(grey.sizeInBytes())},
            grey.width(),
            grey.height(),
            static_cast<std::size_t>(grey.bytesPerLine())};
}

namespace {

struct Distortion {
    std::string name;
    std::function<QImage(const QImage&, std::mt19937&)> apply;
    // The distortions that shrink use 8 pixels a module, so a factor of 1.6..2.6 / 8 leaves
    // 1.6..2.6 pixels a module.
    int module = 4;  // pixels a module before the distortion
};

}  // namespace

std::vector<HardPicture> HardPictures(int perText) {
    const std::vector<std::pair<std::string, char>> texts = {
        {"https://example.com/pixmond?id=1234", 'H'},
        {"二维码是一种矩阵式条码，手机摄像头扫一扫就能读出其中的文字。", 'Q'},
        {"0123456789012345678901234567890123456789", 'L'},
        {"PIXMOND READS CODES BACK 2026", 'M'},
        {"我们为写中文的人做了这个小工具：输入文字，选择容错等级，便可得到一张清晰的图片，打印出来贴在门口或者发给朋友。"
         "二维码是一种矩阵式条码，它用黑白相间的小方块记录信息。",
         'M'},
    };
    const std::vector<Distortion> distortions = {
        {"turned", [](const QImage& p, std::mt19937& r) { return Turned(p, std::uniform_real_distribution<>(5, 85)(r)); }},
        {"small", [](const QImage& p, std::mt19937& r) { return Scaled(p, std::uniform_real_distribution<>(1.6, 2.6)(r) / 8); }, 8},
        {"small turned",
         [](const QImage& p, std::mt19937& r) {
             return Turned(Scaled(p, std::uniform_real_distribution<>(2.0, 3.0)(r) / 8), std::uniform_real_distribution<>(5, 40)(r));
         },
         8},
        {"blurred 3", [](const QImage& p, std::mt19937&) { return Blurred(p, 3); }, 6},
        {"blurred 4", [](const QImage& p, std::mt19937&) { return Blurred(p, 4); }, 6},
        {"blurred 5", [](const QImage& p, std::mt19937&) { return Blurred(p, 5); }, 6},
        {"jpeg", [](const QImage& p, std::mt19937& r) { return Jpeg(Scaled(p, 0.75), std::uniform_int_distribution<>(1, 15)(r)); }},
        {"noisy", [](const QImage& p, std::mt19937& r) { return Noisy(p, std::uniform_int_distribution<>(60, 140)(r), r()); }},
        {"inverted", [](const QImage& p, std::mt19937& r) { return Inverted(Turned(p, std::uniform_real_distribution<>(0, 30)(r))); }},
        {"faint", [](const QImage& p, std::mt19937& r) {
             const int dark = std::uniform_int_distribution<>(90, 140)(r);
             return Faint(p, dark, dark + std::uniform_int_distribution<>(12, 40)(r));
         }},
        {"large blurred noisy",
         [](const QImage& p, std::mt19937& r) {
             // At 16 pixels a module, blurring by 8 leaves about 2 pixels a module's worth of
             // detail before the noise is added.
             return Noisy(Blurred(Turned(p, std::uniform_real_distribution<>(0, 20)(r)), 8), 60, r());
         },
         16},
    };
    // One generator serves the whole set in drawing order, so adding or reordering a distortion or
    // text changes every picture after it.
    std::mt19937 rng(20261211);
    std::vector<HardPicture> pictures;
    for (const Distortion& d : distortions)
        for (const auto& [text, level] : texts) {
            // The clean picture is drawn once per text and distortion, and each of the perText
            // pictures draws new random values from it.
            const QImage clean = Draw(SymbolOf(text, level), d.module);
            for (int k = 0; k < perText; ++k) pictures.push_back({d.name, text, d.apply(clean, rng)});
        }
    return pictures;
}

}  // namespace readingtest

// The pictures the window hands out: the clipboard's picture and the save dialog.

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <cstring>

#include "platform.h"
#include "texts.h"

namespace pixmond::app {

// The pixels as an opaque image, which every program that pastes takes, with the PNG file beside
// them for those that ask for one.
bool QtPlatform::SetClipboardPicture(const PictureForClipboard& picture) {
    const BgraPicture& pixels = picture.pixels;
    QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
    const std::size_t row = static_cast<std::size_t>(pixels.width) * 4;
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(image.scanLine(y), pixels.pixels.data() + row * static_cast<std::size_t>(y), row);
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("image/png"),
                  QByteArray(reinterpret_cast<const char*>(picture.png.data()), static_cast<qsizetype>(picture.png.size())));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    return true;
}

std::optional<SaveAnswer> QtPlatform::ChooseSaveFile(const SaveDialog& dialog) {
    QStringList filters;
    for (const FileType& type : dialog.types)
        filters << FromUtf8(type.label) + QStringLiteral(" (*.") + FromUtf8(type.extension) + QLatin1Char(')');
    QString chosen = filters.value(0);
    const QString suggested = FromUtf8(dialog.folder) + QLatin1Char('/') + FromUtf8(dialog.name) + QLatin1Char('.') +
                              FromUtf8(dialog.types.empty() ? std::string() : dialog.types[0].extension);
    const QString path = QFileDialog::getSaveFileName(owner_, FromUtf8(dialog.title), suggested,
                                                      filters.join(QStringLiteral(";;")), &chosen);
    if (path.isEmpty()) return std::nullopt;
    return SaveAnswer{Utf8(path), static_cast<std::size_t>(std::max<qsizetype>(filters.indexOf(chosen), 0))};
}

}  // namespace pixmond::app

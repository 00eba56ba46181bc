// The pictures the window hands out: the clipboard's picture and the save dialog.

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>

#include "platform.h"
#include "texts.h"

namespace pixmond::app {

// An image, which every program that pastes takes (Qt offers it in the image types asked for),
// with the PNG file itself as image/png.
bool QtPlatform::SetClipboardPicture(const PictureForClipboard& picture) {
    const QImage image = QImage::fromData(picture.png.data(), static_cast<int>(picture.png.size()), "PNG");
    if (image.isNull()) return false;
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("image/png"),
                  QByteArray(reinterpret_cast<const char*>(picture.png.data()), static_cast<qsizetype>(picture.png.size())));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    return true;
}

// The dialog adds the chosen type's ending to a name without one before it asks whether to
// replace a file, so the question is about the file that will be written.
std::optional<SaveAnswer> QtPlatform::ChooseSaveFile(const SaveDialog& request) {
    if (request.types.empty()) return std::nullopt;
    QStringList filters;
    for (const FileType& type : request.types)
        filters << FromUtf8(type.label) + QStringLiteral(" (*.") + FromUtf8(type.extension) + QLatin1Char(')');
    QFileDialog dialog(owner_, FromUtf8(request.title), FromUtf8(request.folder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(FromUtf8(request.types[0].extension));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const auto index = filters.indexOf(filter);
        if (index >= 0) dialog.setDefaultSuffix(FromUtf8(request.types[static_cast<std::size_t>(index)].extension));
    });
    dialog.selectFile(FromUtf8(request.name) + QLatin1Char('.') + FromUtf8(request.types[0].extension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const auto index = filters.indexOf(dialog.selectedNameFilter());
    return SaveAnswer{Utf8(dialog.selectedFiles().constFirst()), static_cast<std::size_t>(std::max<qsizetype>(index, 0))};
}

}  // namespace pixmond::app

#include "code_reading.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "platform.h"
#include "texts.h"

namespace pixmond::app {
namespace {

// The first local file among the dropped ones that Qt can read as a picture, judged by name.
QString DroppedPictureFile(const QMimeData& data) {
    if (!data.hasUrls()) return {};
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (formats.contains(QFileInfo(path).suffix().toLower().toLatin1())) return path;
    }
    return {};
}

}  // namespace

ReadOutcome ReadQtPictureFile(const QString& path) {
    const std::string where = FileWhere(Utf8(path));
    // Qt's readers allocate no picture beyond the reader's pixel limit at eight bytes a pixel
    // (16-bit colour with opacity), whatever their header claims.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(static_cast<int>(reading::kMaxPicturePixels * 8 >> 20));
        return true;
    }();
    (void)limited;
    QImageReader reader(path);
    reader.setAutoTransform(true);  // a photo turned by its EXIF tag is read as it is shown
    // The size in the file's header, where its reader knows it, is refused before decoding.
    if (const QSize size = reader.size(); size.isValid())
        if (std::string refusal = SizeRefusal(size.width(), size.height()); !refusal.empty())
            return {where, {}, std::move(refusal)};
    const QImage picture = reader.read();
    if (picture.isNull()) return {where, {}, Utf8(reader.errorString())};
    return ReadBgraPicture(BgraOf(picture), where);
}

PictureDrops::PictureDrops(std::function<void(const QString&)> file, std::function<void(const QImage&)> picture,
                           QObject* parent)
    : QObject(parent), file_(std::move(file)), picture_(std::move(picture)) {}

void PictureDrops::AcceptDropsOn(QWidget* widget) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool PictureDrops::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    const QString path = data ? DroppedPictureFile(*data) : QString();
    const bool picture = !path.isEmpty() || (data && data->hasImage());
    if (!picture) return QObject::eventFilter(watched, event);
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        if (!path.isEmpty())
            file_(path);
        else
            picture_(qvariant_cast<QImage>(data->imageData()));
    }
    return true;
}

}  // namespace pixmond::app

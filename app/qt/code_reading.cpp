/*
 * Filters drag-and-drop events on the widgets it is given. A drop that holds a local file with a
 * known picture ending, or holds an image, is accepted and handed to the file callback or the
 * picture callback. Any other drop goes on to the widget untouched.
 */
#include "code_reading.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "platform.h"
#include "texts.h"

namespace pixmond::app {
namespace {

// The first local file among the dropped ones that the reader takes, judged by name.
QString DroppedPictureFile(const QMimeData& data) {
    if (!data.hasUrls()) return {};
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        // The ending is lowercased before it is compared with each listed suffix.
        const QString suffix = QFileInfo(path).suffix().toLower();
        for (std::string_view known : kPictureFileSuffixes)
            if (suffix == FromUtf8(known)) return path;
    }
    return {};
}

}  // namespace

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
    // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so one cast serves all three
    // event types.
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    const QString path = data ? DroppedPictureFile(*data) : QString();
    // A file is preferred over image data: when a drop carries both, only the file callback runs.
    const bool picture = !path.isEmpty() || (data && data->hasImage());
    if (!picture) return QObject::eventFilter(watched, event);
    // Enter and move must be accepted too, or the drop never arrives; only the Drop event reaches
    // a callback.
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

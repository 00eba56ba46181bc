#include "code_reading.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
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

ReadOutcome ReadPicture(const QImage& picture, const std::string& where) {
    if (std::string refusal = SizeRefusal(picture.width(), picture.height()); !refusal.empty())
        return {where, {}, std::move(refusal)};
    // Transparent parts of a code are most often meant as paper: lay the picture on white.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    const QImage grey = flat.convertToFormat(QImage::Format_Grayscale8);
    return ReadGreyPicture({{grey.constBits(), static_cast<std::size_t>(grey.sizeInBytes())},
                            grey.width(),
                            grey.height(),
                            static_cast<std::size_t>(grey.bytesPerLine())},
                           where);
}

ReadOutcome ReadPictureFile(const QString& path) {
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
    return ReadPicture(picture, where);
}

CodeReading::CodeReading(Platform& platform, QObject* parent) : QObject(parent), platform_(platform) {
    connect(this, &CodeReading::ReadingHandedOver, this, &CodeReading::Finish, Qt::QueuedConnection);
}

CodeReading::~CodeReading() {
    if (worker_.valid()) worker_.wait();
}

void CodeReading::AcceptDropsOn(QWidget* widget) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

void CodeReading::ReadClipboardOrFile() {
    if (reading_) return;
    const QImage picture = platform_.ClipboardImage();
    if (!picture.isNull()) {
        ReadImage(picture, std::string(kClipboardWhere));
        return;
    }
    const QString path = platform_.ChoosePictureFile();
    if (!path.isEmpty()) ReadFile(path);
}

void CodeReading::ReadFile(const QString& path) {
    if (!reading_) Start([path] { return ReadPictureFile(path); });
}

void CodeReading::ReadImage(const QImage& picture, const std::string& where) {
    if (!reading_) Start([picture, where] { return ReadPicture(picture, where); });
}

// One picture at a time: what comes while one is read is left alone. The worker is a
// standard-library thread, as the generation's is, so that ThreadSanitizer sees its hand-overs;
// when it is done it emits a signal connected on the window's thread, queued to Finish.
void CodeReading::Start(std::function<ReadOutcome()> work) {
    reading_ = true;
    worker_ = std::async(std::launch::async, [this, work = std::move(work)] {
        const auto tell = qScopeGuard([this] { emit ReadingHandedOver(); });
        return work();
    });
    emit ReadingStarted();
}

// Whatever else the worker threw comes out of get() here, after the reader is free again,
// and the application's guard shows it.
void CodeReading::Finish() {
    reading_ = false;
    const auto finished = qScopeGuard([this] { emit ReadingFinished(); });
    const ReadOutcome outcome = worker_.get();
    auto reply = ReplyTo(outcome);
    std::optional<FoundText> found;
    if (const auto* message = std::get_if<Message>(&reply)) {
        Show(platform_, *message);
    } else if (const auto* choice = std::get_if<Choice>(&reply)) {
        QStringList entries;
        for (const std::string& entry : choice->entries) entries << FromUtf8(entry);
        found = Picked(outcome, platform_.ChooseOne(FromUtf8(choice->title), FromUtf8(choice->prompt), entries));
    } else {
        found = std::get<FoundText>(std::move(reply));
    }
    if (!found) return;
    emit TextFound(FromUtf8(found->text));
    if (found->note) Show(platform_, *found->note);
}

bool CodeReading::eventFilter(QObject* watched, QEvent* event) {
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
            ReadFile(path);
        else
            ReadImage(qvariant_cast<QImage>(data->imageData()), std::string(kDroppedWhere));
    }
    return true;
}

}  // namespace pixmond::app

#include "code_reading.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include "platform.h"

#include <algorithm>
#include <cmath>

namespace pixmond::app {
namespace {

const QString kTitle = QStringLiteral("识别二维码");
// A list entry shows this much of a text's first line.
constexpr int kShownCharacters = 40;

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

QString ListEntry(int number, const reading::FoundCode& code) {
    QString text = QString::fromUtf8(code.text.text);
    const auto lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    const bool cut = lineEnd >= 0 || text.size() > kShownCharacters;
    text = text.left(std::min<qsizetype>(lineEnd >= 0 ? lineEnd : text.size(), kShownCharacters));
    return QString::number(number) + QStringLiteral(". ") + text + (cut ? QStringLiteral("…") : QString());
}

// Why a picture of this size is not read, or nothing when it may be: the reader's own limit.
QString SizeRefusal(QSize size) {
    try {
        reading::CheckPictureSize(size.width(), size.height());
    } catch (const reading::PictureTooLarge& e) {
        return QStringLiteral("图片为%1 × %2像素，超过了可识别的上限%3像素（%4 × %4）。")
            .arg(e.width())
            .arg(e.height())
            .arg(e.maxPixels())
            .arg(std::llround(std::sqrt(static_cast<double>(e.maxPixels()))));
    } catch (const reading::BadPicture& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace

ReadOutcome ReadPicture(const QImage& picture, const QString& where) {
    ReadOutcome outcome{where, {}, {}};
    if (const QString refusal = SizeRefusal(picture.size()); !refusal.isEmpty()) return {where, {}, refusal};
    // Transparent parts of a code are most often meant as paper: lay the picture on white.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    const QImage grey = flat.convertToFormat(QImage::Format_Grayscale8);
    try {
        outcome.codes = reading::ReadCodes({{grey.constBits(), static_cast<std::size_t>(grey.sizeInBytes())},
                                            grey.width(),
                                            grey.height(),
                                            static_cast<std::size_t>(grey.bytesPerLine())});
    } catch (const reading::BadPicture& e) {
        outcome.failure = QString::fromUtf8(e.what());
    } catch (const reading::ReadingFailure& e) {
        outcome.failure = QString::fromUtf8(e.what());
    }
    return outcome;
}

ReadOutcome ReadPictureFile(const QString& path) {
    const QString where = QStringLiteral("图片文件“") + path + QStringLiteral("”");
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
        if (const QString refusal = SizeRefusal(size); !refusal.isEmpty()) return {where, {}, refusal};
    const QImage picture = reader.read();
    if (picture.isNull()) return {where, {}, reader.errorString()};
    return ReadPicture(picture, where);
}

CodeReading::CodeReading(Platform& platform, QObject* parent) : QObject(parent), platform_(platform) {
    connect(&worker_, &QFutureWatcher<ReadOutcome>::finished, this, &CodeReading::Finish);
}

CodeReading::~CodeReading() { worker_.waitForFinished(); }

void CodeReading::AcceptDropsOn(QWidget* widget) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

void CodeReading::ReadClipboardOrFile() {
    if (reading_) return;
    const QImage picture = platform_.ClipboardImage();
    if (!picture.isNull()) {
        ReadImage(picture, QStringLiteral("剪贴板中的图片"));
        return;
    }
    const QString path = platform_.ChoosePictureFile();
    if (!path.isEmpty()) ReadFile(path);
}

void CodeReading::ReadFile(const QString& path) {
    if (!reading_) Start(QtConcurrent::run(ReadPictureFile, path));
}

void CodeReading::ReadImage(const QImage& picture, const QString& where) {
    if (!reading_) Start(QtConcurrent::run(ReadPicture, picture, where));
}

// One picture at a time: what comes while one is read is left alone.
void CodeReading::Start(QFuture<ReadOutcome> work) {
    reading_ = true;
    worker_.setFuture(std::move(work));
    emit ReadingStarted();
}

// Whatever else the worker threw comes out of result() here, after the reader is free again,
// and the application's guard shows it.
void CodeReading::Finish() {
    reading_ = false;
    const auto finished = qScopeGuard([this] { emit ReadingFinished(); });
    const ReadOutcome outcome = worker_.result();
    if (!outcome.failure.isEmpty()) {
        platform_.ShowMessage(QStringLiteral("无法读取") + outcome.where + QStringLiteral("：") + outcome.failure,
                              kTitle, BoxIcon::Error);
        return;
    }
    if (outcome.codes.empty()) {
        platform_.ShowMessage(QStringLiteral("在") + outcome.where + QStringLiteral("中没有找到二维码。"), kTitle,
                              BoxIcon::None);
        return;
    }
    std::size_t chosen = 0;
    if (outcome.codes.size() > 1) {
        QStringList entries;
        for (std::size_t i = 0; i < outcome.codes.size(); ++i)
            entries << ListEntry(static_cast<int>(i) + 1, outcome.codes[i]);
        const auto pick = platform_.ChooseOne(
            kTitle, outcome.where + QStringLiteral("中有%1个二维码，请选择一个：").arg(outcome.codes.size()), entries);
        if (!pick || *pick < 0 || static_cast<std::size_t>(*pick) >= outcome.codes.size()) return;
        chosen = static_cast<std::size_t>(*pick);
    }
    const reading::FoundCode& code = outcome.codes[chosen];
    emit TextFound(QString::fromUtf8(code.text.text));
    if (code.text.encoding == reading::TextEncoding::Bytes)
        platform_.ShowMessage(QStringLiteral("这个二维码里的内容不是文字，输入框中是它的字节（十六进制）。"), kTitle,
                              BoxIcon::None);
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
            ReadImage(qvariant_cast<QImage>(data->imageData()), QStringLiteral("拖入的图片"));
    }
    return true;
}

}  // namespace pixmond::app

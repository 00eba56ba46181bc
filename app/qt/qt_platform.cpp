#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputDialog>
#include <QMimeData>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <chrono>

#include "core/code_reading.h"
#include "platform.h"
#include "texts.h"

namespace pixmond::app {

void Show(Platform& platform, const Message& message) {
    platform.ShowMessage(FromUtf8(message.text), FromUtf8(message.title), message.icon);
}

void QtPlatform::ShowMessage(const QString& text, const QString& title, BoxIcon icon) {
    QMessageBox box(icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon, title, text,
                    QMessageBox::Ok);
    box.exec();
}

QString QtPlatform::ClipboardText() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }

QImage QtPlatform::ClipboardImage() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
}

QString QtPlatform::ChoosePictureFile() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QFileDialog::getOpenFileName(
        nullptr, FromUtf8(kChooseFileTitle), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        FromUtf8(kPictureFilesName) + QStringLiteral(" (%1);;").arg(patterns.join(QLatin1Char(' '))) +
            FromUtf8(kAllFilesName) + QStringLiteral(" (*)"));
}

std::optional<int> QtPlatform::ChooseOne(const QString& title, const QString& prompt, const QStringList& items) {
    bool ok = false;
    const QString chosen = QInputDialog::getItem(nullptr, title, prompt, items, 0, false, &ok);
    if (!ok) return std::nullopt;
    const auto index = items.indexOf(chosen);
    return index < 0 ? std::nullopt : std::optional<int>(static_cast<int>(index));
}

QString QtPlatform::DesktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

bool QtPlatform::OpenAddress(const QString& encodedAddress) {
    const QUrl url = QUrl::fromEncoded(encodedAddress.toLatin1(), QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

QString QtPlatform::ProgramFolder() { return QCoreApplication::applicationDirPath(); }

int QtPlatform::ScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

std::uint32_t QtPlatform::TickMilliseconds() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<std::uint32_t>(ms);
}

DateTime QtPlatform::Now() { return LocalNow(); }

}  // namespace pixmond::app

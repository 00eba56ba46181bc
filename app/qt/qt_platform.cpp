#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMimeData>
#include <QPushButton>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <cstring>

#include "code_reading.h"
#include "platform.h"

#include "core/settings_form.h"
#include "texts.h"

namespace pixmond::app {

BgraPicture BgraOf(const QImage& picture) {
    // ARGB32 lies in memory as blue, green, red, alpha on the little-endian machines Qt runs on
    // here; each row is four bytes a pixel with no gap.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    BgraPicture out{argb.width(), argb.height(), {}, !picture.hasAlphaChannel(), {}};
    const std::size_t row = static_cast<std::size_t>(argb.width()) * 4;
    out.pixels.resize(row * static_cast<std::size_t>(argb.height()));
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(out.pixels.data() + row * static_cast<std::size_t>(y), argb.constScanLine(y), row);
    return out;
}

QImage ImageOf(const BgraPicture& picture) {
    const QImage shared(picture.pixels.data(), picture.width, picture.height, picture.width * 4,
                        picture.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    return shared.copy();
}

// The box belongs to the window the user is in (a form, say), which has the focus back after it.
void QtPlatform::ShowMessage(const Message& message) {
    QWidget* active = QApplication::activeWindow();
    QMessageBox box(message.icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    FromUtf8(message.title), FromUtf8(message.text), QMessageBox::Ok, active ? active : owner_);
    box.exec();
}

bool QtPlatform::SetClipboardText(std::string_view utf8) {
    QGuiApplication::clipboard()->setText(FromUtf8(utf8), QClipboard::Clipboard);
    return true;
}

// 否 is the default: Enter pressed in haste opens nothing.
bool QtPlatform::Ask(const Message& question) {
    QMessageBox box(QMessageBox::Question, FromUtf8(question.title), FromUtf8(question.text),
                    QMessageBox::Yes | QMessageBox::No, owner_);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::string QtPlatform::ClipboardText() { return Utf8(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); }

std::optional<BgraPicture> QtPlatform::ClipboardPicture() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasImage()) return std::nullopt;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull()) return std::nullopt;
    return BgraOf(picture);
}

namespace {

// A picture file from the system's open dialog, offering the kinds of file named by suffixes
// first; the empty text when cancelled.
template <std::size_t N>
std::string ChooseFile(QWidget* owner, std::string_view title, const std::string_view (&suffixes)[N]) {
    QStringList patterns;
    for (std::string_view suffix : suffixes) patterns << QStringLiteral("*.") + FromUtf8(suffix);
    // The pictures folder, where there is one: a folder that does not exist would stand in the
    // dialog as a file name, which its 打开 then cannot find.
    QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QDir(start).exists()) start = QDir::homePath();
    return Utf8(QFileDialog::getOpenFileName(
        owner, FromUtf8(title), start,
        FromUtf8(kPictureFilesName) + QStringLiteral(" (%1);;").arg(patterns.join(QLatin1Char(' '))) +
            FromUtf8(kAllFilesName) + QStringLiteral(" (*)")));
}

}  // namespace

std::string QtPlatform::ChoosePictureFile() { return ChooseFile(owner_, kChooseFileTitle, kPictureFileSuffixes); }

std::string QtPlatform::ChooseLogoFile() { return ChooseFile(owner_, kChooseLogoTitle, kLogoFileSuffixes); }

std::optional<Colour> QtPlatform::ChooseColour(Colour initial, std::string_view title) {
    const QColor chosen = QColorDialog::getColor(QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF),
                                                 owner_, FromUtf8(title));
    if (!chosen.isValid()) return std::nullopt;
    return static_cast<Colour>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

std::optional<int> QtPlatform::ChooseOne(const Choice& choice) {
    QStringList items;
    for (const std::string& entry : choice.entries) items << FromUtf8(entry);
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(owner_, FromUtf8(choice.title), FromUtf8(choice.prompt), items, 0, false, &ok);
    if (!ok) return std::nullopt;
    const auto index = items.indexOf(chosen);
    return index < 0 ? std::nullopt : std::optional<int>(static_cast<int>(index));
}


std::string QtPlatform::DesktopFolder() {
    return Utf8(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

bool QtPlatform::OpenAddress(std::string_view encodedAddress) {
    const QUrl url = QUrl::fromEncoded(QByteArray(encodedAddress.data(), static_cast<qsizetype>(encodedAddress.size())),
                                       QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

std::string QtPlatform::ProgramFolder() { return Utf8(QCoreApplication::applicationDirPath()); }

int QtPlatform::ScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

}  // namespace pixmond::app

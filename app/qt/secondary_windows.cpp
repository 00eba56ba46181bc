#include "secondary_windows.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "core/layout.h"
#include "core/vcard.h"
#include "logo.h"
#include "picture_box.h"
#include "placing.h"
#include "platform.h"
#include "texts.h"

namespace pixmond::app {
namespace {

// A window opened from the main window, gone once closed, with its layout's title and size.
void SetUp(QDialog& dialog, const WindowLayout& layout, bool modal) {
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    dialog.setModal(modal);
    dialog.setWindowTitle(FromUtf8(layout.title));
    if (layout.clientWidth > 0) dialog.setFixedSize(layout.clientWidth, layout.clientHeight);
}

}  // namespace

LargeView::LargeView(const PictureBox& source, int screenHeight, QWidget* owner) : QDialog(owner) {
    SetUp(*this, kLargeView, true);
    picture_ = Place(new PictureBox(this), kLargeView, "图片框1");
    picture_->CopyPicture(source);
    const LargeViewPlace place = LargeViewOpening(screenHeight);
    resize(place.side, place.side);
    move(place.left, place.top);
}

void LargeView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int side = LargeViewPictureSide(event->size().width(), event->size().height());
    picture_->setGeometry(0, 0, side, side);
}

BusinessCard::BusinessCard(QWidget* owner) : QDialog(owner) {
    const WindowLayout& layout = kBusinessCard;
    SetUp(*this, layout, false);

    auto* basic = Place(new QGroupBox(Caption(layout, "分组框1"), this), layout, "分组框1");
    PlaceLabel(basic, layout, "标签1");
    name_ = Place(new QLineEdit(basic), layout, "编辑框1");
    PlaceLabel(basic, layout, "标签2");
    mobile_ = Place(new QLineEdit(basic), layout, "编辑框2");

    auto* extra = Place(new QGroupBox(Caption(layout, "分组框2"), this), layout, "分组框2");
    PlaceLabel(extra, layout, "标签3");
    note_ = Place(new QLineEdit(extra), layout, "编辑框3");
    PlaceLabel(extra, layout, "标签4");
    email_ = Place(new QLineEdit(extra), layout, "编辑框4");
    PlaceLabel(extra, layout, "标签5");
    organisation_ = Place(new QLineEdit(extra), layout, "编辑框5");
    PlaceLabel(extra, layout, "标签6");
    address_ = Place(new QLineEdit(extra), layout, "编辑框6");

    auto* make = PlaceButton(this, layout, "按钮1");
    connect(make, &QPushButton::clicked, this, [this] {
        emit CardMade(FromUtf8(VCardText({Utf8(name_->text()), Utf8(mobile_->text()), Utf8(note_->text()),
                                          Utf8(email_->text()), Utf8(organisation_->text()),
                                          Utf8(address_->text())})));
        close();
    });
}

AboutWindow::AboutWindow(Platform& platform, const AppSettings& settings, QWidget* owner)
    : QDialog(owner), platform_(platform), settings_(settings) {
    const WindowLayout& layout = kAboutWindow;
    SetUp(*this, layout, true);

    auto* about = Place(new QGroupBox(Caption(layout, "分组框1"), this), layout, "分组框1");
    Place(new PictureBox(about), layout, "图片框1")->SetImage(LogoImage());
    PlaceLabel(about, layout, "标签1");

    auto* feedback = Place(new QGroupBox(Caption(layout, "分组框2"), this), layout, "分组框2");
    feedback_ = Place(new QPlainTextEdit(feedback), layout, "编辑框1");
    auto* send = PlaceButton(feedback, layout, "按钮1");
    connect(send, &QPushButton::clicked, this, &AboutWindow::SendFeedback);
}

void AboutWindow::SendFeedback() {
    const auto address = FeedbackAddress(settings_, Utf8(EditBoxText(*feedback_)));
    OpenAddress(platform_, address.value_or(std::string()), kPushWhat);
}

OtherVersions::OtherVersions(std::vector<std::uint8_t> picture, QWidget* owner) : QDialog(owner) {
    const WindowLayout& layout = kOtherVersions;
    SetUp(*this, layout, true);
    PlaceLabel(this, layout, "标签1");
    Place(new PictureBox(this), layout, "图片框1")->SetPictureBytes(std::move(picture));
}

void OpenAddress(Platform& platform, std::string_view encodedAddress, std::string_view what) {
    const auto shown = OpenSetAddress(encodedAddress, what, [&platform](std::string_view address) {
        return platform.OpenAddress(FromUtf8(address));
    });
    if (shown) Show(platform, *shown);
}

}  // namespace pixmond::app

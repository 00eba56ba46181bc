#include "secondary_windows.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include "core/layout.h"
#include "core/vcard.h"
#include "logo.h"
#include "picture_box.h"
#include "placing.h"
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

LargeView::LargeView(const PictureBox& source, int screenHeight, std::function<void(Role, int)> menuChosen,
                     QWidget* owner)
    : QDialog(owner) {
    SetUp(*this, kLargeView, true);
    picture_ = Place(new PictureBox(this), kLargeView, "图片框1");
    picture_->CopyPicture(source);
    picture_->SetPictureMenu(std::move(menuChosen), false);
    picture_->setFocus();  // its one control: Ctrl+C and the menu key work at once
    // Inside the work area of the screen that holds the main window.
    const QRect work = owner->screen()->availableGeometry();
    const LargeViewPlace place =
        LargeViewOpening(screenHeight, {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()});
    resize(place.side, place.side);
    move(place.left, place.top);
}

void LargeView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int side = LargeViewPictureSide(event->size().width(), event->size().height());
    picture_->setGeometry(0, 0, side, side);
}

BusinessCard::BusinessCard(std::function<bool(const CardFields&)> made, QWidget* owner)
    : QDialog(owner), made_(std::move(made)) {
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
        if (made_({Utf8(name_->text()), Utf8(mobile_->text()), Utf8(note_->text()), Utf8(email_->text()),
                    Utf8(organisation_->text()), Utf8(address_->text())}))
            close();
    });
}

AboutWindow::AboutWindow(std::function<void(std::string_view feedback)> send, QWidget* owner)
    : QDialog(owner), send_(std::move(send)) {
    const WindowLayout& layout = kAboutWindow;
    SetUp(*this, layout, true);

    auto* about = Place(new QGroupBox(Caption(layout, "分组框1"), this), layout, "分组框1");
    Place(new PictureBox(about), layout, "图片框1")->SetImage(LogoImage());
    PlaceLabel(about, layout, "标签1");

    auto* feedback = Place(new QGroupBox(Caption(layout, "分组框2"), this), layout, "分组框2");
    feedback_ = Place(new QPlainTextEdit(feedback), layout, "编辑框1");
    auto* button = PlaceButton(feedback, layout, "按钮1");
    connect(button, &QPushButton::clicked, this, [this] { send_(Utf8(EditBoxText(*feedback_))); });
}

OtherVersions::OtherVersions(std::vector<std::uint8_t> picture, QWidget* owner) : QDialog(owner) {
    const WindowLayout& layout = kOtherVersions;
    SetUp(*this, layout, true);
    PlaceLabel(this, layout, "标签1");
    Place(new PictureBox(this), layout, "图片框1")->SetPictureBytes(std::move(picture));
}

}  // namespace pixmond::app

#include "secondary_windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include "picture_box.h"
#include "placing.h"
#include "texts.h"

namespace pixmond::app {
namespace {

// A window opened from the main window, gone once closed, with its layout's title and size.
void SetUp(QDialog& dialog, const WindowLayout& layout) {
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    dialog.setModal(layout.modal);
    dialog.setWindowTitle(FromUtf8(layout.title));
    if (layout.clientWidth > 0) dialog.setFixedSize(layout.clientWidth, layout.clientHeight);
}

}  // namespace

LargeView::LargeView(const PictureBox& source, int screenHeight, MainPresenter& presenter, QWidget* owner)
    : QDialog(owner) {
    SetUp(*this, kLargeView);
    MakeControls(kLargeView, *this);
    picture_ = ControlOn<PictureBox>(*this, "图片框1");
    picture_->CopyPicture(source);
    picture_->TellGestures(presenter, kLargeView);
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

FormWindow::FormWindow(const WindowLayout& form, const BgraPicture& picture, MainPresenter& presenter, QWidget* owner)
    : QDialog(owner), form_(form) {
    SetUp(*this, form);
    MakeControls(form, *this);
    if (auto* box = ControlOn<PictureBox>(*this, "图片框1")) box->SetPicture(picture);
    for (QPushButton* button : findChildren<QPushButton*>()) {
        connect(button, &QPushButton::clicked, this, [this, button, &presenter] {
            if (presenter.FormPressed(form_, Utf8(button->objectName()), [this](std::string_view name) { return Text(name); }))
                close();
        });
    }
}

std::string FormWindow::Text(std::string_view control) const {
    if (const auto* line = ControlOn<QLineEdit>(*this, control)) return Utf8(line->text());
    if (const auto* box = ControlOn<QPlainTextEdit>(*this, control)) return Utf8(EditBoxText(*box));
    return {};
}

}  // namespace pixmond::app

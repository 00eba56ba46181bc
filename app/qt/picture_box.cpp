#include "picture_box.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "platform.h"
#include "texts.h"

namespace pixmond::app {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetPicture(const BgraPicture& picture) {
    image_ = ImageOf(picture);
    update();
}

void PictureBox::CopyPicture(const PictureBox& other) {
    image_ = other.image_;
    update();
}

void PictureBox::TellGestures(MainPresenter& presenter, const WindowLayout& window) {
    presenter_ = &presenter;
    window_ = &window;
    // A click gives it the focus, as in the Win32 face; Tab keeps going round the controls as before.
    setFocusPolicy(Qt::ClickFocus);
}

void PictureBox::Gestured(PictureGesture gesture, QPoint at) {
    if (!presenter_ || !presenter_->PictureGestured(*window_, gesture, width())) return;
    QMenu menu(this);
    for (const Role item : kPictureMenuRoles) {
        connect(menu.addAction(FromUtf8(PictureMenuLabel(item))), &QAction::triggered, this,
                [this, item] { presenter_->PictureMenu(item, width()); });
    }
    menu.exec(at);
}

// A right click is taken when the button is released, as any other click; the event Qt makes of
// it here is the keyboard's alone.
void PictureBox::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) Gestured(PictureGesture::MenuKey, event->globalPos());
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    if (presenter_ && event->matches(QKeySequence::Copy)) {
        Gestured(PictureGesture::CopyKey, {});
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    // Enlarged QR modules must stay sharp squares; only a picture made smaller is smoothed.
    const bool shrinking = image_.width() > width() || image_.height() > height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, shrinking);
    painter.drawImage(rect(), image_);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint())) return;
    const QPoint at = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) Gestured(PictureGesture::LeftClick, at);
    if (event->button() == Qt::RightButton)
        Gestured(event->modifiers() & Qt::ShiftModifier ? PictureGesture::ShiftRightClick : PictureGesture::RightClick, at);
}

}  // namespace pixmond::app

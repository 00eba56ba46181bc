#include "picture_box.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "core/keys.h"
#include "platform.h"
#include "texts.h"

namespace pixmond::app {

void InstallPictureAccessibility() {
    QAccessible::installFactory([](const QString& key, QObject* object) -> QAccessibleInterface* {
        if (key != QLatin1String("pixmond::app::PictureBox")) return nullptr;
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    });
}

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
}

void PictureBox::Gestured(PictureGesture gesture, QPoint at) {
    if (!presenter_ || !presenter_->PictureGestured(*window_, gesture)) return;
    QMenu menu(this);
    for (const MenuItem& item : kPictureMenuItems)
        connect(menu.addAction(FromUtf8(MenuLabel(*window_, KeyAction::PictureItem, item))), &QAction::triggered, this,
                [this, role = item.role] { presenter_->PictureMenu(role, width()); });
    menu.exec(at);
}

// A right click is taken when the button is released, as any other click; the event Qt makes of
// it here is the keyboard's alone.
void PictureBox::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) Gestured(PictureGesture::MenuKey, event->globalPos());
}

void PictureBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    // Enlarged QR modules must stay sharp squares; only a picture made smaller is smoothed.
    const bool shrinking = image_.width() > width() || image_.height() > height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, shrinking);
    painter.drawImage(rect(), image_);
    // The focus mark: a frame in the highlight colour, inside the code's quiet zone.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
        painter.drawRect(rect().adjusted(2, 2, -2, -2));
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint())) return;
    const QPoint at = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) Gestured(PictureGesture::LeftClick, at);
    if (event->button() == Qt::RightButton)
        Gestured(event->modifiers() & Qt::ShiftModifier ? PictureGesture::ShiftRightClick : PictureGesture::RightClick, at);
}

}  // namespace pixmond::app

#include "picture_box.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "texts.h"

namespace pixmond::app {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetImage(QImage image) {
    image_ = std::move(image);
    bytes_.reset();
    update();
}

bool PictureBox::SetPictureBytes(std::vector<std::uint8_t> bytes) {
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) return false;
    image_ = std::move(image);
    bytes_ = std::move(bytes);
    update();
    return true;
}

void PictureBox::CopyPicture(const PictureBox& other) {
    image_ = other.image_;
    bytes_ = other.bytes_;
    update();
}

void PictureBox::SetPictureMenu(std::function<void(Role, int)> chosen, bool rightClickSaves) {
    menuChosen_ = std::move(chosen);
    rightClickSaves_ = rightClickSaves;
    // A click gives it the focus, as in the Win32 face; Tab keeps going round the controls as before.
    setFocusPolicy(Qt::ClickFocus);
}

void PictureBox::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (!menuChosen_) return;
    if (event->reason() == QContextMenuEvent::Mouse && rightClickSaves_ && !(event->modifiers() & Qt::ShiftModifier))
        return;
    QMenu menu(this);
    for (const Role item : kPictureMenuRoles) {
        connect(menu.addAction(FromUtf8(PictureMenuLabel(item))), &QAction::triggered, this,
                [this, item] { menuChosen_(item, width()); });
    }
    menu.exec(event->globalPos());
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    if (menuChosen_ && event->matches(QKeySequence::Copy)) {
        menuChosen_(Role::CopyPicture, width());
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
    if (event->button() == Qt::LeftButton) emit LeftReleased();
    // Shift with the right button asks for the context menu instead.
    if (event->button() == Qt::RightButton && !(event->modifiers() & Qt::ShiftModifier)) emit RightReleased();
}

}  // namespace pixmond::app

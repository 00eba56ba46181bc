/*
 * Captures every screen into one picture and lets the user pick part of it in a frameless,
 * always-on-top window spread over the desktop. CaptureDesktop unites the screens' geometries,
 * scales by the largest device pixel ratio and paints each screen's grab in its place.
 * CaptureWindow converts mouse positions to capture pixels, feeds them and keys into a
 * CaptureSelection, and repaints the dimmed picture with the dragged area. When the selection
 * yields anything but Waiting, Choose closes the window and hands the choice to the callback
 * exactly once.
 */
#include "screen_capture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "texts.h"

namespace pixmond::app {

DesktopCapture CaptureDesktop() {
    DesktopCapture capture;
    // Qt reads no screen on Wayland: it has no way to the desktop portal's screenshot.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        capture.failure = std::string(kCaptureRefusedWayland);
        return capture;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Starting at 1 keeps the picture at least the desktop's logical size.
    qreal ratio = 1;
    for (const QScreen* screen : screens) {
        // The union of all screen rectangles: screens at (0,0,1920×1080) and (1920,0,1280×1024)
        // give a desktop of (0,0,3200×1080).
        capture.desktop |= screen->geometry();
        ratio = std::max(ratio, screen->devicePixelRatio());
    }
    if (screens.isEmpty() || capture.desktop.isEmpty()) {
        capture.failure = std::string(kCaptureRefused);
        return capture;
    }
    // Each screen's pixels where the screen lies on the desktop, at the finest screen's scale.
    QImage picture(static_cast<int>(std::lround(capture.desktop.width() * ratio)),
                   static_cast<int>(std::lround(capture.desktop.height() * ratio)), QImage::Format_RGB32);
    // Black is left wherever no screen lies, such as below the shorter of two side-by-side
    // screens.
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (QScreen* screen : screens) {
        // A null grab fails the whole capture rather than returning a partial picture; picture
        // then stays null while desktop is already set.
        const QPixmap shot = screen->grabWindow(0);
        if (shot.isNull()) {
            capture.failure = std::string(kCaptureRefused);
            return capture;
        }
        // Shifts the screen so the desktop's top-left is 0,0: with the desktop starting at x =
        // -1920, a screen at -1920 lands at 0.
        const QRect place = screen->geometry().translated(-capture.desktop.topLeft());
        // Each shot is scaled into its place at the common ratio, so a screen with a lower ratio
        // is scaled up to match the finest one.
        painter.drawPixmap(QRectF(place.x() * ratio, place.y() * ratio, place.width() * ratio, place.height() * ratio),
                           shot, QRectF(shot.rect()));
    }
    painter.end();
    capture.picture = std::move(picture);
    return capture;
}

CaptureWindow::CaptureWindow(const DesktopCapture& capture, std::function<void(CaptureChoice)> chosen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(capture.picture),
      selection_(capture.picture.width(), capture.picture.height()),
      chosen_(std::move(chosen)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("屏幕截图"));
    setCursor(Qt::CrossCursor);
    // The window covers the desktop in logical coordinates, while picture_ is in physical pixels;
    // InCapture and OnWindow convert between the two.
    setGeometry(capture.desktop);
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Falls back to the whole desktop when there is no primary screen.
    hintScreen_ = (primary ? primary->geometry() : capture.desktop).translated(-capture.desktop.topLeft());
}

// Maps a window point to a picture pixel by the ratio of sizes: with a 6400-pixel-wide picture in
// a 3200-wide window, x = 100.5 gives floor(201.0) = 201. The max(1, …) avoids dividing by zero
// before the window has a size.
QPoint CaptureWindow::InCapture(const QPointF& point) const {
    return {static_cast<int>(std::floor(point.x() * picture_.width() / std::max(1, width()))),
            static_cast<int>(std::floor(point.y() * picture_.height() / std::max(1, height())))};
}

QRectF CaptureWindow::OnWindow(const ScreenArea& area) const {
    // The inverse of InCapture, without rounding: a capture area scaled back into window
    // coordinates.
    const qreal x = qreal(width()) / picture_.width(), y = qreal(height()) / picture_.height();
    return {area.left * x, area.top * y, (area.right - area.left) * x, (area.bottom - area.top) * y};
}

void CaptureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), picture_);
    const QColor dim(0, 0, 0, kCaptureDimming);
    // While dragging, only the part outside the chosen area is dimmed; with no drag, the whole
    // capture is dimmed.
    if (const auto dragged = selection_.Dragged()) {
        const QRectF chosen = OnWindow(*dragged);
        // toAlignedRect rounds outward, so the dimmed parts never reach into the chosen area.
        for (const QRect& part : QRegion(rect()).subtracted(QRegion(chosen.toAlignedRect()))) painter.fillRect(part, dim);
        painter.setPen(QPen(QColor(0x2F, 0x8F, 0xFF), 2));
        painter.drawRect(chosen);
    } else {
        painter.fillRect(rect(), dim);
    }
    const QString hint = FromUtf8(kCaptureHint);
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    painter.setFont(font);
    const QRect text = painter.fontMetrics().boundingRect(hint);
    // QRect::right() and bottom() are inclusive, while ScreenArea's right and bottom are exclusive
    // (OnWindow takes right - left as width), hence the +1.
    const ScreenArea place = CaptureHintBox(text.width(), text.height(), {hintScreen_.left(), hintScreen_.top(),
                                                                          hintScreen_.right() + 1, hintScreen_.bottom() + 1});
    const QRect box(place.left, place.top, place.right - place.left, place.bottom - place.top);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 190));
    painter.drawRoundedRect(box, 8, 8);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, hint);
}

void CaptureWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right click goes straight to Choose, which ignores a Waiting result.
        Choose(selection_.RightClick());
    } else if (event->button() == Qt::LeftButton) {
        const QPoint at = InCapture(event->position());
        selection_.Press(at.x(), at.y());
        update();
    }
}

void CaptureWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = InCapture(event->position());
    selection_.Move(at.x(), at.y());
    // Repaints only while a drag is shown, not on every hover move.
    if (selection_.Dragged()) update();
}

void CaptureWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = InCapture(event->position());
    const CaptureChoice choice = selection_.Release(at.x(), at.y());
    update();
    // A release that leaves the selection Waiting keeps the window open.
    if (choice.what != CaptureChoice::What::Waiting) Choose(choice);
}

void CaptureWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Choose(selection_.DoubleClick());
}

void CaptureWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Choose(selection_.KeyPressed(Key::Enter));
    else if (event->key() == Qt::Key_Escape)
        Choose(selection_.KeyPressed(Key::Escape));
    else
        QWidget::keyPressEvent(event);
}

void CaptureWindow::Choose(CaptureChoice choice) {
    // Clearing chosen_ before anything else makes any later event, such as a release after a
    // double click, find it empty and return, so the callback runs once.
    if (choice.what == CaptureChoice::What::Waiting || !chosen_) return;
    // The callback is moved into a local, so it can still be called after close() has scheduled
    // the window's deletion.
    auto chosen = std::move(chosen_);
    chosen_ = nullptr;
    // Gives up any keyboard grab before the window closes.
    releaseKeyboard();
    close();
    chosen(choice);
}

}  // namespace pixmond::app

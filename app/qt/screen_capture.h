#pragma once
// Reading a code on the screen, in Qt: the whole desktop captured once, and the full-screen
// window that shows it frozen and dimmed while the user chooses (core/screen_capture.h).

#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>
#include <string>

#include "core/screen_capture.h"

namespace pixmond::app {

// Every screen of the desktop in one picture, in physical pixels, and where the desktop lies in
// Qt's coordinates; or why the system refused (the picture is null then).
struct DesktopCapture {
    QImage picture;
    QRect desktop;
    std::string failure;
};
DesktopCapture CaptureDesktop();

// The capture over the whole desktop, borderless, until the user has chosen; chosen hears the
// choice once (never Waiting), after the window is gone.
class CaptureWindow : public QWidget {
    Q_OBJECT
public:
    CaptureWindow(const DesktopCapture& capture, std::function<void(CaptureChoice)> chosen);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPoint InCapture(const QPointF& point) const;
    QRectF OnWindow(const ScreenArea& area) const;
    void Choose(CaptureChoice choice);

    QImage picture_;
    QRect hintScreen_;  // the primary screen, in the window's coordinates: the hint's place
    CaptureSelection selection_;
    std::function<void(CaptureChoice)> chosen_;
};

}  // namespace pixmond::app

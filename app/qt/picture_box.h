#pragma once
// A picture box: paints the picture the core made fitted to its size, and tells of gestures on it.

#include <QImage>
#include <QWidget>

#include "core/presenter.h"

namespace pixmond::app {

// Assistive technology sees a picture box as a picture, named by its accessible name (which
// its window sets to what it shows).
void InstallPictureAccessibility();

// Shows a focus mark while it has the focus.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void SetPicture(const BgraPicture& picture);
    // The same picture as another box.
    void CopyPicture(const PictureBox& other);
    // Hands each gesture on the box (PictureGesture: a button released over it, the menu key or
    // Shift+F10) to the presenter, as one on the picture of window (kMainWindow or kLargeView),
    // and runs the picture's menu when the presenter asks for it. presenter must outlive the box.
    void TellGestures(MainPresenter& presenter, const WindowLayout& window);

    // What it paints, at the picture's own size.
    const QImage& Image() const noexcept { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // at: where the menu opens, on the screen.
    void Gestured(PictureGesture gesture, QPoint at);

    MainPresenter* presenter_ = nullptr;
    const WindowLayout* window_ = nullptr;
    QImage image_;
};

}  // namespace pixmond::app

#pragma once
// A picture box: shows a picture fitted to its size and keeps the bytes it was given, so that
// saving writes exactly what the module made.

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/presenter.h"

namespace pixmond::app {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // A picture that did not come from the module (the logo): nothing to save.
    void SetImage(QImage image);
    // The bytes of a picture file; false (and nothing changed) when they are no picture.
    bool SetPictureBytes(std::vector<std::uint8_t> bytes);
    // The same picture and bytes as another box.
    void CopyPicture(const PictureBox& other);
    // Hands each gesture on the box (PictureGesture: a button released over it, the menu key or
    // Shift+F10, Ctrl+C) to the presenter, as one on the picture of window (kMainWindow or
    // kLargeView), and runs the picture's menu when the presenter asks for it. A click gives the
    // box the focus. presenter must outlive the box.
    void TellGestures(MainPresenter& presenter, const WindowLayout& window);

    const QImage& Image() const noexcept { return image_; }
    const std::optional<std::vector<std::uint8_t>>& PictureBytes() const noexcept { return bytes_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // at: where the menu opens, on the screen.
    void Gestured(PictureGesture gesture, QPoint at);

    MainPresenter* presenter_ = nullptr;
    const WindowLayout* window_ = nullptr;
    QImage image_;
    std::optional<std::vector<std::uint8_t>> bytes_;
};

}  // namespace pixmond::app

#pragma once
// A picture box: shows a picture fitted to its size and keeps the bytes it was given, so that
// saving writes exactly what the module made.

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/role.h"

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
    // Gives the box the picture's context menu ("复制图片", "另存为…"), and Ctrl+C once it has the
    // focus: chosen is told the item and the box's side. The menu opens with the keyboard's menu
    // key or Shift+F10, and with a right click: where a plain right click saves (the main
    // window's box), with Shift held.
    void SetPictureMenu(std::function<void(Role item, int side)> chosen, bool rightClickSaves);

    const QImage& Image() const noexcept { return image_; }
    const std::optional<std::vector<std::uint8_t>>& PictureBytes() const noexcept { return bytes_; }

signals:
    void LeftReleased();
    void RightReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(Role, int)> menuChosen_;
    bool rightClickSaves_ = false;
    QImage image_;
    std::optional<std::vector<std::uint8_t>> bytes_;
};

}  // namespace pixmond::app

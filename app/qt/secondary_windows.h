#pragma once
// The windows opened from the main window: the large view, and the forms made from their layout
// alone (business card, about, other versions, 生成设置, 识别结果).

#include <QDialog>

#include "core/presenter.h"

namespace pixmond::app {

class PictureBox;

// The current picture enlarged; modal.
class LargeView : public QDialog {
    Q_OBJECT
public:
    // Gestures on its picture go to the presenter, which must outlive the view.
    LargeView(const PictureBox& source, int screenHeight, MainPresenter& presenter, QWidget* owner);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PictureBox* picture_ = nullptr;
};

// A window made from its layout alone (see View::OpenForm), gone once closed. Its buttons go to
// the presenter, which must outlive it, with the texts of its controls; it closes when the
// presenter says it is done with, and its boxes open with what they held when it last closed.
class FormWindow : public QDialog {
    Q_OBJECT
public:
    // picture: for its picture box.
    FormWindow(const WindowLayout& form, const BgraPicture& picture, MainPresenter& presenter, QWidget* owner);

    const WindowLayout& Layout() const noexcept { return form_; }

private:
    // The text of its control of that name, line breaks as "\r\n"; empty for one it has not.
    std::string Text(std::string_view control) const;
    // Each box as the presenter keeps it (FormText): as it opens, and after a press that leaves
    // it open. A box already showing it is left alone, its cursor where it is.
    void ShowKept();

    const WindowLayout& form_;
    MainPresenter& presenter_;
};

}  // namespace pixmond::app

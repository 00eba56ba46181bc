/*
 * Builds the large view and the form windows from their layouts alone. Both are set up by SetUp
 * (self-deleting, titled and sized from the layout, owner reactivated when finished) and filled by
 * MakeControls. The presenter supplies list rows, which controls show, the kept texts and which
 * buttons are unavailable. A FormWindow reads its controls back through Text and passes them to
 * the presenter on each button press and on close. After a press that leaves it open, ShowKept
 * rewrites its controls to what the presenter now keeps.
 */
#include "secondary_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include "keys.h"
#include "core/edit_text.h"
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
    // A layout with no width leaves the dialog resizable, as the large view needs for its own
    // sizing.
    if (layout.clientWidth > 0) dialog.setFixedSize(layout.clientWidth, layout.clientHeight);
    // Closed, it hands the keyboard back to its owner, focus where it was.
    if (QWidget* owner = dialog.parentWidget())
        QObject::connect(&dialog, &QDialog::finished, owner, [owner] { owner->activateWindow(); });
}

}  // namespace

LargeView::LargeView(const PictureBox& source, int screenHeight, MainPresenter& presenter, QWidget* owner)
    : QDialog(owner) {
    SetUp(*this, kLargeView);
    MakeControls(kLargeView, *this);
    // kLargeView must hold a picture box under this name, since resizeEvent uses picture_
    // unchecked.
    picture_ = ControlOn<PictureBox>(*this, FormName(Role::Picture));
    picture_->CopyPicture(source);
    picture_->TellGestures(presenter, kLargeView);
    picture_->setAccessibleName(FromUtf8(presenter.PictureName(kLargeView)));
    new WindowKeys(*this, kLargeView, presenter);
    SetUpFocus(kLargeView, *this);  // its picture: Ctrl+C and the menu key work at once
    // Inside the work area of the screen that holds the main window.
    const QRect work = owner->screen()->availableGeometry();
    const LargeViewPlace place =
        LargeViewOpening(screenHeight, {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()});
    resize(place.side, place.side);
    move(place.left, place.top);
}

void LargeView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // On every resize, the picture is set to a square whose side LargeViewPictureSide derives from
    // the new client size.
    const int side = LargeViewPictureSide(event->size().width(), event->size().height());
    picture_->setGeometry(0, 0, side, side);
}

FormWindow::FormWindow(const WindowLayout& form, const BgraPicture& picture, MainPresenter& presenter, QWidget* owner)
    : QDialog(owner), form_(form), presenter_(presenter) {
    SetUp(*this, form);
    MakeControls(form, *this);
    // Forms without a picture box skip this.
    if (auto* box = ControlOn<PictureBox>(*this, FormName(Role::Picture))) {
        box->SetPicture(picture);
        box->setAccessibleName(FromUtf8(presenter.PictureName(form)));
    }
    // What the presenter puts in: the rows of its lists, and what was typed the last time it
    // was open.
    for (const Control& control : form.controls) {
        // ControlOn returns null when the named control is not a QListWidget, so only list
        // controls get rows.
        if (auto* list = ControlOn<QListWidget>(*this, control.name))
            for (const std::string& row : presenter.FormItems(form, control.name)) list->addItem(FromUtf8(row));
        // The default QWidget type finds a control of any kind.
        if (!presenter.FormShows(form, control.name)) ControlOn(*this, control.name)->hide();
    }
    // Lists are filled first, so that a kept row index has a row to select.
    ShowKept();
    // However it closes: its button, Esc, its close box.
    connect(this, &QDialog::finished, this,
            [this] { presenter_.FormClosed(form_, [this](std::string_view name) { return Text(name); }); });
    new WindowKeys(*this, form, presenter);
    SetUpFocus(form, *this);
    if (form.framesMainButton) ControlOn<QPushButton>(*this, form.mainButton)->setDefault(true);
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // A button this build cannot serve is greyed, and says why.
        if (const std::string why = presenter.Unavailable(form, Utf8(button->objectName())); !why.empty()) {
            button->setEnabled(false);
            button->setToolTip(FromUtf8(why));
        }
        connect(button, &QPushButton::clicked, this, [this, button, &presenter] {
            // True from the presenter closes the form; false keeps it open and refreshes its
            // controls.
            if (presenter.FormPressed(form_, Utf8(button->objectName()), [this](std::string_view name) { return Text(name); }))
                close();
            else
                ShowKept();
        });
    }
}

// Tries each widget type in turn and the first match wins. A check box gives kChecked or empty, a
// choice box its index, and a list its row, or empty when none is selected.
std::string FormWindow::Text(std::string_view control) const {
    if (const auto* line = ControlOn<QLineEdit>(*this, control)) return Utf8(line->text());
    if (const auto* box = ControlOn<QPlainTextEdit>(*this, control)) return Utf8(EditBoxText(*box));
    if (const auto* check = ControlOn<QCheckBox>(*this, control))
        return check->isChecked() ? std::string(kChecked) : std::string();
    if (const auto* choice = ControlOn<QComboBox>(*this, control)) return std::to_string(choice->currentIndex());
    if (const auto* list = ControlOn<QListWidget>(*this, control))
        return list->currentRow() < 0 ? std::string() : std::to_string(list->currentRow());
    if (const auto* label = ControlOn<QLabel>(*this, control)) return Utf8(label->text());
    return {};
}

void FormWindow::ShowKept() {
    for (const Control& control : form_.controls) {
        const std::string kept = presenter_.FormText(form_, control.name);
        // Comparing with the current text leaves a control that already matches untouched, so its
        // cursor and selection stay.
        if (Text(control.name) == kept) continue;
        const QString shown = FromUtf8(kept);
        if (auto* line = ControlOn<QLineEdit>(*this, control.name)) line->setText(shown);
        if (auto* box = ControlOn<QPlainTextEdit>(*this, control.name))
            box->setPlainText(FromUtf8(AsPlainLines(kept)));
        if (auto* check = ControlOn<QCheckBox>(*this, control.name)) check->setChecked(kept == kChecked);
        if (auto* choice = ControlOn<QComboBox>(*this, control.name))
            if (const auto item = ChosenItem(control, kept)) choice->setCurrentIndex(*item);
        if (auto* list = ControlOn<QListWidget>(*this, control.name))
            if (const auto row = ChosenRow(kept, static_cast<std::size_t>(list->count())))
                list->setCurrentRow(static_cast<int>(*row));
        if (auto* label = ControlOn<QLabel>(*this, control.name)) label->setText(shown);
    }
}

}  // namespace pixmond::app

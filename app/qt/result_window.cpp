/*
 * Shows the result of a code read in a self-deleting dialog built from kResultWindow. It fills the
 * kind label, the read-only text and the field list. Each result button is wired to the presenter
 * with the selected field row, and the dialog closes itself when the presenter returns true.
 * Keyboard handling comes from WindowKeys with the same layout.
 */
#include "result_window.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "keys.h"
#include "core/edit_text.h"
#include "placing.h"
#include "texts.h"

namespace pixmond::app {

ResultWindow::ResultWindow(const ResultShown& result, MainPresenter& presenter, QWidget* owner) : QDialog(owner) {
    const WindowLayout& layout = kResultWindow;
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(layout.modal);
    setWindowTitle(FromUtf8(layout.title));
    setFixedSize(layout.clientWidth, layout.clientHeight);
    MakeControls(layout, *this);

    ControlOn<QLabel>(*this, kResultKind)->setText(FromUtf8(result.kind));
    auto* text = ControlOn<QPlainTextEdit>(*this, kResultText);
    text->setPlainText(FromUtf8(AsPlainLines(result.text)));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* fields = ControlOn<QListWidget>(*this, kResultFields);
    for (const std::string& field : result.fields) fields->addItem(FromUtf8(field));
    // Selecting row 0 means a button pressed straight away sends the first field rather than no
    // row; an empty list stays with no row, which is sent as nullopt.
    if (fields->count() > 0) fields->setCurrentRow(0);

    for (const Role role : kResultRoles) {
        auto* button = ControlOn<QPushButton>(*this, ResultButtonName(role));
        // The row is read at click time, so it follows the user's selection; currentRow() of -1
        // becomes nullopt. The presenter is captured by reference and must outlive the dialog.
        connect(button, &QPushButton::clicked, this, [this, role, fields, &presenter] {
            const int row = fields->currentRow();
            if (presenter.ResultPressed(role, row < 0 ? std::nullopt : std::optional<std::size_t>(row))) close();
        });
    }
    // Only CopyField and OpenLink depend on the result: one is greyed out, the other hidden.
    ControlOn<QPushButton>(*this, ResultButtonName(Role::CopyField))->setEnabled(result.copiesField);
    ControlOn<QPushButton>(*this, ResultButtonName(Role::OpenLink))->setVisible(result.opensLink);
    auto* main = ControlOn<QPushButton>(*this, layout.mainButton);
    // The main button takes both Enter (as default) and the initial focus.
    main->setDefault(true);
    main->setFocus();

    // Enter, Esc and Ctrl+C as the core's table says.
    new WindowKeys(*this, layout, presenter);
}

}  // namespace pixmond::app

/*
 * Turns key presses in one window into the core's chords and acts on the presenter's reply.
 * WindowKeys watches events application-wide and keeps only presses for widgets of its own window.
 * It takes each press once, at its first receiver, and lets copies that are passed up to parents
 * go through. ChordOf maps Qt keys, FocusName names the layout control holding the focus, and
 * SetUpFocus sets the tab chain and the starting focus from the layout.
 */
#include "keys.h"

#include <QApplication>
#include <QPointer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "picture_box.h"
#include "placing.h"

namespace pixmond::app {
namespace {

// The name of the layout's control that holds widget; empty when none does.
std::string FocusName(const WindowLayout& layout, const QWidget& window, const QWidget* widget) {
    // Walks up from widget through its parents, stopping before window, and returns the first
    // object name that matches a layout control; an unnamed child inside a named control gives the
    // control's name.
    for (; widget && widget != &window; widget = widget->parentWidget()) {
        const std::string name = Utf8(widget->objectName());
        for (const Control& control : layout.controls)
            if (control.name == name) return name;
    }
    return {};
}

}  // namespace

std::optional<KeyChord> ChordOf(const QKeyEvent& event) {
    Key key;
    switch (event.key()) {
        case Qt::Key_Return:
        // Return and keypad Enter both become Key::Enter.
        case Qt::Key_Enter: key = Key::Enter; break;
        case Qt::Key_Escape: key = Key::Escape; break;
        case Qt::Key_C: key = Key::C; break;
        case Qt::Key_S: key = Key::S; break;
        case Qt::Key_Q: key = Key::Q; break;
        default: return std::nullopt;
    }
    // Only Ctrl, Shift and Alt are carried, so Ctrl with keypad Enter reads the same as
    // Ctrl+Enter.
    unsigned modifiers = kNoModifier;
    if (event.modifiers() & Qt::ControlModifier) modifiers |= kCtrl;
    if (event.modifiers() & Qt::ShiftModifier) modifiers |= kShift;
    if (event.modifiers() & Qt::AltModifier) modifiers |= kAlt;
    return KeyChord{key, modifiers};
}

WindowKeys::WindowKeys(QWidget& window, const WindowLayout& layout, MainPresenter& presenter)
    : QObject(&window), window_(window), layout_(layout), presenter_(presenter) {
    // Installed on the application, so it sees a press before the receiving child handles it;
    // being the window's child, it is destroyed with the window.
    qApp->installEventFilter(this);
}

// Taken once a key, at the control it is sent to (the focus): Qt hands a key that a control
// leaves to its parents as well, the same event each time.
bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &window_) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // The same event pointer alone is not enough, because a new event can reuse an old address:
    // the receiver must also be a parent of the earlier one, with the same key and modifiers.
    const bool passedUp = event == seen_.event && seen_.receiver && widget->isAncestorOf(seen_.receiver) &&
                          key.key() == seen_.key && key.modifiers() == seen_.modifiers;
    seen_ = {event, widget, key.key(), key.modifiers()};
    if (passedUp) return false;
    // Ctrl+Tab types a tab only in a plain text box; anywhere else it goes on to Qt and is never
    // offered to the presenter.
    if (key.key() == Qt::Key_Tab && key.modifiers() == Qt::ControlModifier) {
        if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
            box->insertPlainText(QStringLiteral("\t"));
            return true;
        }
        return false;
    }
    const auto chord = ChordOf(key);
    if (!chord) return false;
    const auto* picture = ControlOn<PictureBox>(window_, kPictureBox);
    // The presenter gets the picture box's width, or 0 when the window has none; any reply other
    // than NotTaken consumes the press.
    switch (presenter_.KeyPressed(layout_, FocusName(layout_, window_, widget), *chord, picture ? picture->width() : 0)) {
        case KeyReply::NotTaken: return false;
        case KeyReply::Taken: return true;
        case KeyReply::CloseWindow: window_.close(); return true;
        case KeyReply::PressMainButton:
            if (auto* button = ControlOn<QPushButton>(window_, layout_.mainButton)) button->click();
            return true;
    }
    return false;
}

void SetUpFocus(const WindowLayout& layout, QWidget& window) {
    QWidget* previous = nullptr;
    for (const std::string_view name : layout.tabOrder) {
        QWidget* control = ControlOn(window, name);
        if (!control) continue;
        // StrongFocus lets Tab reach the picture box; the multi-line box gives Tab up to move the
        // focus instead of typing it.
        if (auto* box = qobject_cast<PictureBox*>(control)) box->setFocusPolicy(Qt::StrongFocus);
        if (auto* text = qobject_cast<QPlainTextEdit*>(control)) text->setTabChangesFocus(true);
        // Each control found is chained after the previous one found, so a name with no control is
        // skipped without breaking the chain.
        if (previous) QWidget::setTabOrder(previous, control);
        previous = control;
    }
    if (QWidget* first = ControlOn(window, layout.firstFocus)) first->setFocus(Qt::OtherFocusReason);
}

}  // namespace pixmond::app

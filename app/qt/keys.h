#pragma once
// The keyboard in a window of the Qt face: each key pressed in it goes to the presenter
// (MainPresenter::KeyPressed) before the control with the focus sees it, and what comes back is
// done here: the window closes, or its main button is pressed.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "core/presenter.h"

class QKeyEvent;

namespace pixmond::app {

// A key of Qt's as the core names it; nullopt for a key no row of the core's table can take.
std::optional<KeyChord> ChordOf(const QKeyEvent& event);

// Watches the keys of window (made from layout) for as long as it lives; presenter must
// outlive it. Ctrl+Tab in a multi-line box types a tab, as Tab moves on.
class WindowKeys : public QObject {
    Q_OBJECT
public:
    WindowKeys(QWidget& window, const WindowLayout& layout, MainPresenter& presenter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    const WindowLayout& layout_;
    MainPresenter& presenter_;
    // The last key seen, and where.
    struct {
        const QEvent* event = nullptr;
        QPointer<QWidget> receiver;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
    } seen_;
};

// The focus as the layout describes it: the controls of its tabOrder in that order (a picture
// box among them takes the focus, a multi-line box lets Tab go on), and the focus at the start
// on its firstFocus.
void SetUpFocus(const WindowLayout& layout, QWidget& window);

}  // namespace pixmond::app

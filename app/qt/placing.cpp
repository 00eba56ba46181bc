/*
 * Builds a window's widgets from a core WindowLayout. For each control in order, it picks the Qt
 * widget class that the control's kind names and parents it to the window or to its group box. It
 * then sets the object name, tooltip, accessible name and geometry. The group box is looked up by
 * object name among widgets already made, so a group box must come before its members in the
 * layout's control list.
 */
#include "placing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/accessible.h"
#include "core/keys.h"
#include "picture_box.h"

namespace pixmond::app {

void MakeControls(const WindowLayout& layout, QWidget& window) {
    for (const Control& control : layout.controls) {
        // ControlOn searches the window's children by name, so the group must already exist here;
        // if it does not, parent is null and the widget is made without a parent.
        QWidget* parent = control.group.empty() ? &window : ControlOn(window, control.group);
        const QString caption = FromUtf8(control.caption);
        QWidget* made = nullptr;
        switch (control.kind) {
            case ControlKind::PictureBox: made = new PictureBox(parent); break;
            case ControlKind::Label: made = new QLabel(caption, parent); break;
            case ControlKind::LineEdit: made = new QLineEdit(parent); break;
            case ControlKind::TextEdit: {
                auto* box = new QPlainTextEdit(parent);
                if (control.readOnly) {
                    box->setReadOnly(true);
                    // Read-only boxes still let the user select and copy their text, with the
                    // mouse and with the keyboard.
                    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
                }
                made = box;
                break;
            }
            case ControlKind::Button: made = new QPushButton(caption, parent); break;
            case ControlKind::GroupBox: made = new QGroupBox(caption, parent); break;
            case ControlKind::ListBox: made = new QListWidget(parent); break;
            case ControlKind::CheckBox: made = new QCheckBox(caption, parent); break;
            case ControlKind::ChoiceBox: {
                auto* box = new QComboBox(parent);
                for (const std::string_view item : ChoiceItems(control)) box->addItem(FromUtf8(item));
                made = box;
                break;
            }
        }
        // The object name is the layout's control name, which is what ControlOn and FormWindow
        // later find the widget by.
        made->setObjectName(FromUtf8(control.name));
        made->setToolTip(FromUtf8(KeyTooltip(layout, control.name)));
        // An empty accessible name is not set, so Qt's default stays in place.
        if (const std::string_view name = AccessibleName(layout, control); !name.empty())
            made->setAccessibleName(FromUtf8(name));
        // Geometry is relative to the parent, so a group box member's x and y count from the group
        // box's corner, not the window's.
        made->setGeometry(control.x, control.y, control.width, control.height);
    }
}

}  // namespace pixmond::app

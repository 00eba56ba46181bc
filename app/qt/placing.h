#pragma once
// A window's controls, made from the core's layout: each of the kind the layout says, where it
// puts it, carrying its name as object name.

#include <QWidget>

#include "core/layout.h"

namespace pixmond::app {

// Makes every control of layout on window: a control in a group box is the group box's child,
// the others the window's. Found afterwards by name (findChild). Each carries its keys in its
// tooltip and its name for assistive technology.
void MakeControls(const WindowLayout& layout, QWidget& window);

// The control of that name on window, of type W; nullptr when there is none (or no name).
template <class W = QWidget>
W* ControlOn(const QWidget& window, std::string_view name);

}  // namespace pixmond::app

#include "texts.h"

template <class W>
W* pixmond::app::ControlOn(const QWidget& window, std::string_view name) {
    return name.empty() ? nullptr : window.findChild<W*>(FromUtf8(name));
}

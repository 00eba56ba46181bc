#pragma once
// Controls sit where the core's layout puts them, and carry their names as object names.

#include <QLabel>
#include <QPushButton>
#include <QString>

#include "core/layout.h"
#include "texts.h"

namespace pixmond::app {

// The widget placed as the layout's control of that name.
template <class W>
W* Place(W* widget, const WindowLayout& layout, std::string_view name) {
    const Control& control = ControlNamed(layout, name);
    widget->setObjectName(FromUtf8(control.name));
    widget->setGeometry(control.x, control.y, control.width, control.height);
    return widget;
}

inline QString Caption(const WindowLayout& layout, std::string_view name) {
    return FromUtf8(ControlNamed(layout, name).caption);
}

inline QPushButton* PlaceButton(QWidget* parent, const WindowLayout& layout, std::string_view name) {
    return Place(new QPushButton(Caption(layout, name), parent), layout, name);
}

inline QLabel* PlaceLabel(QWidget* parent, const WindowLayout& layout, std::string_view name) {
    return Place(new QLabel(Caption(layout, name), parent), layout, name);
}

}  // namespace pixmond::app

#pragma once
// The core's logo as a Qt picture.

#include <QImage>

namespace pixmond::app {

QImage LogoImage();

}  // namespace pixmond::app

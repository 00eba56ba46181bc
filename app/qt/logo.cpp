/*
 * Wraps the core's painted logo pixels in a QImage, copied so it outlives them.
 */
#include "logo.h"

#include "core/logo.h"

namespace pixmond::app {

QImage LogoImage() {
    const LogoPicture logo = PaintLogo();
    return QImage(reinterpret_cast<const uchar*>(logo.pixels.data()), logo.side, logo.side, QImage::Format_RGB32).copy();
}

}  // namespace pixmond::app

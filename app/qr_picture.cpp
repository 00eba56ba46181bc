/*
 * Makes one QR picture of moduleText at error correction level H on a white background, and turns
 * any standard exception into the outcome's failure report.
 */
#include "qr_picture.h"

#include <exception>

#include "pixmond/gb18030.h"

namespace pixmond::app {

PictureOutcome MakeQrPicture(const std::string& moduleText, std::int64_t width, std::int32_t height,
                             Colour foreground) {
    PictureOutcome outcome;
    try {
        QrCode record;
        outcome.picture = CreateQrCodeInto(record, moduleText, "H", width, height, kWhite, foreground);
    } catch (const std::exception& failure) {
        // A throw leaves picture as an empty vector, so a caller gets either bytes or a report.
        outcome.failureReport = failure.what();
    }
    return outcome;
}

}  // namespace pixmond::app

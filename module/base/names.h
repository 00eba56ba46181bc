#pragma once
// Class-name texts that failures are reported under, for the pieces that report under a class
// of a higher layer: the level and version tables fail as the QR code record ("二维码类") does,
// without seeing the record itself.

#include <string>

namespace pixmond {

const std::string& QrCodeClassName();  // "二维码类"

}  // namespace pixmond

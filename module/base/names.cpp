#include "base/names.h"

namespace pixmond {

const std::string& QrCodeClassName() {
    static const std::string name = "二维码类";
    return name;
}

}  // namespace pixmond

/*
 * Checks, resets and reads a symbol record: validity means all seven integer fields are set, a
 * reset puts them back to −1, and reading a matrix cell fails on any value other than 0 or 1.
 */
#include "codewords/qr_code.h"

#include <string>

#include "arithmetic/gf256.h"
#include "base/ec_level.h"
#include "base/mode.h"
#include "base/names.h"
#include "base/version.h"
#include "pixmond/failure.h"

namespace pixmond {

const std::string& QrCode::ClassName() { return QrCodeClassName(); }

bool QrCode::IsValid() const noexcept {
    return version_ != -1 && dimension_ != -1 && maskPattern_ != -1 && totalCodewords_ != -1 &&
           dataCodewords_ != -1 && ecCodewords_ != -1 && blockCount_ != -1;
}

void QrCode::SetUpTables() {
    ResetFields();
    Modes();
    VersionTable();
    EcLevels();
    QrField();
}

void QrCode::ResetFields() noexcept {
    version_ = dimension_ = maskPattern_ = totalCodewords_ = dataCodewords_ = ecCodewords_ = blockCount_ = -1;
}

std::int32_t QrCode::GetMatrixValue(std::int32_t x, std::int32_t y) const {
    const std::int32_t v = matrix_.Get(x, y);
    // Any other value, such as 2, fails with that value in the message.
    if (v != 0 && v != 1) Fail(ClassName(), "矩阵取值", "值异常，当前值为：" + std::to_string(v));
    return v;
}

}  // namespace pixmond

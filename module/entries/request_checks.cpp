#include "entries/request_checks.h"

#include "pixmond/failure.h"

namespace pixmond {
namespace {

// True when the text holds nothing but 0x20 and the ideographic space. Scanning stops at the
// first other byte, so an ideographic space is only ever seen where a character starts.
bool OnlySpaces(std::string_view text, std::string_view ideographicSpace) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
        } else if (text.substr(i, ideographicSpace.size()) == ideographicSpace) {
            i += ideographicSpace.size();
        } else {
            return false;
        }
    }
    return true;
}

std::int32_t SideOrDefault(std::optional<std::int64_t> side) {
    if (!side || *side <= 0) return kDefaultPictureSide;
    return static_cast<std::int32_t>(*side);
}

}  // namespace

const std::string& ModuleName() {
    static const std::string name = "二维码模块";
    return name;
}

void CheckNotOnlySpaces(std::string_view text, TextForm form) {
    if (OnlySpaces(text, form == TextForm::Utf8 ? "\xE3\x80\x80" : "\xA1\xA1"))
        Fail(FailureKind::EmptyText, ModuleName(), "编码()", "没有编码内容");
}

void FailBadLevel() { Fail(FailureKind::BadLevel, ModuleName(), "创建二维码()", "容错等级必须为L、M、Q、H四个之一。"); }

CheckedSize CheckPictureSides(std::optional<std::int64_t> width, std::optional<std::int64_t> height) {
    // Sides above the limit are refused before they are cut to 32 bits, so that a huge
    // request never turns into a small or negative one.
    const std::int64_t w = width.value_or(0);
    const std::int64_t h = height.value_or(0);
    if (w > kMaxDrawnPictureSide || h > kMaxDrawnPictureSide) {
        FailureDetail detail;
        detail.maximumSide = kMaxDrawnPictureSide;
        Fail(FailureKind::BadSize, ModuleName(), "创建二维码()",
             "图片尺寸超出范围，宽和高最大为" + std::to_string(kMaxDrawnPictureSide) + "像素。当前尺寸：" + std::to_string(w) +
                 "x" + std::to_string(h),
             detail);
    }
    return CheckedSize{SideOrDefault(width), SideOrDefault(height)};
}

}  // namespace pixmond

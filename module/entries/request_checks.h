#pragma once
// The checks an entry makes before it encodes, shared by the GB18030 and the UTF-8 entry so
// that both refuse the same requests with the same reports.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_form.h"
#include "entries/gb18030_entry.h"

namespace pixmond {

// "二维码模块": the source of the entries' own failures.
const std::string& ModuleName();

// Fails (kind EmptyText, method "编码()", message "没有编码内容") when the text holds nothing
// but spaces: 0x20 and the ideographic space (A1 A1 in GB18030, E3 80 80 in UTF-8).
void CheckNotOnlySpaces(std::string_view text, TextForm form);

// Fails with kind BadLevel, method "创建二维码()", message "容错等级必须为L、M、Q、H四个之一。".
[[noreturn]] void FailBadLevel();

// The picture size a request comes to: omitted or <= 0 gives kDefaultPictureSide. Fails (kind
// BadSize, method "创建二维码()") when a side is above kMaxDrawnPictureSide.
CheckedSize CheckPictureSides(std::optional<std::int64_t> width, std::optional<std::int64_t> height);

}  // namespace pixmond

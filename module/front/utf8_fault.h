#pragma once
// Where and how a UTF-8 text goes wrong, and the module's message for it: shared by the
// conversion to GB18030 and the UTF-8 entry, so that both describe a bad text alike.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pixmond {

struct Utf8Fault {
    std::size_t offset = 0;  // of the first byte that does not start a well-formed character
    bool cutShort = false;   // the character there starts well but the text ends inside it
};

// The first fault of the text, or nullopt when it is well-formed UTF-8 (see FindInvalidUtf8).
std::optional<Utf8Fault> FindUtf8Fault(std::string_view utf8) noexcept;

// "文本不是有效的UTF-8编码，含有无效字节。字节偏移：N", or "…以不完整的字符结束。字节偏移：N"
// for a character cut short.
std::string InvalidUtf8Message(const Utf8Fault& fault);

}  // namespace pixmond

#pragma once
// Text checks and conversions: whether a text is well-formed UTF-8 and where it goes wrong, and
// conversions between GB18030 (a superset of GBK: every GBK text has the same bytes) and UTF-8,
// by tables made from the C library's GB18030 character map, which give iconv's results.
// Invalid input is never dropped or replaced: it fails with the byte offset of the first
// invalid sequence (source "文本转换", method "ToUtf8" or "FromUtf8").

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pixmond {

std::string ToUtf8(std::string_view gb18030);
// The same into out (replacing its contents), reusing out's storage.
void ToUtf8(std::string_view gb18030, std::string& out);
std::string FromUtf8(std::string_view utf8);

// The offset of the first byte that does not start a well-formed UTF-8 character (no overlong
// forms, no surrogates, nothing above U+10FFFF, nothing cut off at the end), or nullopt when
// the whole text is well formed. FromUtf8 also refuses a few well-formed characters that have
// no GB18030 form (some private-use ones); its message tells the two apart.
std::optional<std::size_t> FindInvalidUtf8(std::string_view utf8) noexcept;

// Where and how a UTF-8 text goes wrong.
struct Utf8Fault {
    std::size_t offset = 0;  // of the first byte that does not start a well-formed character
    bool cutShort = false;   // the character there starts well but the text ends inside it
};

// The first fault of the text, as FindInvalidUtf8 finds it, or nullopt when it is well formed.
// Needs no conversion and is reentrant.
std::optional<Utf8Fault> FindUtf8Fault(std::string_view utf8) noexcept;

// The module's description of a fault: "文本不是有效的UTF-8编码，含有无效字节。字节偏移：N",
// or "…以不完整的字符结束。字节偏移：N" for a character cut short.
std::string InvalidUtf8Message(const Utf8Fault& fault);

}  // namespace pixmond

#pragma once
// GB18030 to and from UTF-8 by tables generated at build time from the C library's own GB18030
// character map (make_gb18030_table.py): the same conversion in every build, where Windows'
// code page 54936 cannot be relied on (Wine has none). The module's tests check that the tables
// and the C library's iconv agree on every code point and every GB18030 code.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pixmond::detail {

// Where a conversion stopped: the offset of the first byte of the character it could not
// convert, and whether the text ends inside that character.
struct ConversionStop {
    std::size_t offset = 0;
    bool cutShort = false;
};

// Replace out's contents with the converted text, or stop at the first character that is not
// valid input or has no form in the other encoding (out then holds what came before it).
std::optional<ConversionStop> Gb18030ToUtf8ByTable(std::string_view gb18030, std::string& out);
std::optional<ConversionStop> Utf8ToGb18030ByTable(std::string_view utf8, std::string& out);

}  // namespace pixmond::detail

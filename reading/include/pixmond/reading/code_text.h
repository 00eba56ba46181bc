#pragma once
// What a code's bytes say as text. QR codes carry bytes without saying their character set;
// most carry UTF-8, but many made in China carry GBK with no ECI header.

#include <string>
#include <string_view>

namespace pixmond::reading {

enum class TextEncoding { Utf8, Gb18030, Bytes };

// "UTF-8", "GB18030" or "bytes".
std::string_view EncodingName(TextEncoding encoding) noexcept;

struct CodeText {
    std::string text;  // UTF-8; for TextEncoding::Bytes the bytes in hexadecimal, "e4 00 ff"
    TextEncoding encoding = TextEncoding::Utf8;
};

// bytes: any length, any values. UTF-8 when the bytes are well-formed UTF-8 (the empty text
// included); otherwise GB18030 when they are well-formed GB18030, converted to UTF-8; otherwise
// the bytes in hexadecimal, two lower-case digits each, separated by single spaces.
CodeText DecodeCodeText(std::string_view bytes);

// Two lower-case hexadecimal digits a byte, separated by `separator` (none when empty).
std::string HexBytes(std::string_view bytes, std::string_view separator = {});

}  // namespace pixmond::reading

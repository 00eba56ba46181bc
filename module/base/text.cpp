#include "pixmond/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/gb18030_table.h"
#include "pixmond/failure.h"


namespace pixmond {
namespace {

using detail::ConversionStop;

// Every build converts by tables generated from the C library's GB18030 character map, the same
// code on Linux and Windows: Windows' own code page 54936 is missing under Wine, where its tests
// run, and the C library's iconv would need a descriptor per thread, kept in thread-local
// storage whose destructors MinGW's runtime runs after freeing it. The tests check the tables
// against iconv.
std::optional<ConversionStop> Gb18030ToUtf8(std::string_view in, std::string& out) {
    return detail::Gb18030ToUtf8ByTable(in, out);
}
std::optional<ConversionStop> Utf8ToGb18030(std::string_view in, std::string& out) {
    return detail::Utf8ToGb18030ByTable(in, out);
}

std::string Refusal(const char* what, std::size_t offset, bool cutShort) {
    return std::string(what) + (cutShort ? "以不完整的字符结束。字节偏移：" : "含有无效字节。字节偏移：") + std::to_string(offset);
}

// Each describes a refusal and says which fault it is.
std::string DescribeGb18030(std::string_view, std::size_t offset, bool cutShort, TextFault& fault) {
    fault = TextFault::NotGb18030;
    return Refusal("文本不是有效的GB18030编码，", offset, cutShort);
}

std::string DescribeUtf8(std::string_view in, std::size_t offset, bool cutShort, TextFault& fault) {
    // Everything before the offset converted; the character there is either malformed or
    // well formed with no GB18030 form.
    if (FindInvalidUtf8(in.substr(offset)) == std::size_t{0}) {
        fault = TextFault::NotUtf8;
        return InvalidUtf8Message(Utf8Fault{offset, cutShort});
    }
    fault = TextFault::NoGb18030Form;
    return "文本含有无法用GB18030表示的字符。字节偏移：" + std::to_string(offset);
}

[[noreturn]] void FailConversion(const char* method, std::string_view in, const ConversionStop& stop,
                                 std::string (*describe)(std::string_view, std::size_t, bool, TextFault&)) {
    FailureDetail d;
    d.offset = static_cast<std::int64_t>(stop.offset);
    std::string message = describe(in, stop.offset, stop.cutShort, d.textFault);
    Fail(FailureKind::BadText, "文本转换", method, std::move(message), d);
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

void ToUtf8(std::string_view gb18030, std::string& out) {
    if (IsAscii(gb18030)) {  // the same bytes in both
        out.assign(gb18030);
        return;
    }
    if (const auto stop = Gb18030ToUtf8(gb18030, out))
        FailConversion("ToUtf8", gb18030, *stop, DescribeGb18030);
}

std::string ToUtf8(std::string_view gb18030) {
    std::string out;
    ToUtf8(gb18030, out);
    return out;
}

std::string FromUtf8(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    std::string out;
    if (const auto stop = Utf8ToGb18030(utf8, out))
        FailConversion("FromUtf8", utf8, *stop, DescribeUtf8);
    return out;
}

std::optional<std::size_t> FindInvalidUtf8(std::string_view s) noexcept {
    if (const auto fault = FindUtf8Fault(s)) return fault->offset;
    return std::nullopt;
}

std::string InvalidUtf8Message(const Utf8Fault& fault) {
    return Refusal("文本不是有效的UTF-8编码，", fault.offset, fault.cutShort);
}

std::optional<Utf8Fault> FindUtf8Fault(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
        if (c < 0x80) {
            // ASCII, the usual case, eight bytes at a time.
            ++i;
            for (std::uint64_t word; i + 8 <= s.size(); i += 8) {
                std::memcpy(&word, s.data() + i, 8);
                if (word & 0x8080808080808080u) break;
            }
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0) lo = 0xA0;  // overlong
            if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0) lo = 0x90;  // overlong
            if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
        } else {
            return Utf8Fault{i, false};
        }
        const std::size_t present = std::min(n, s.size() - i - 1);
        for (std::size_t k = 1; k <= present; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return Utf8Fault{i, false};
        }
        if (present < n) return Utf8Fault{i, true};  // a good start, cut off at the end
        i += n + 1;
    }
    return std::nullopt;
}

}  // namespace pixmond

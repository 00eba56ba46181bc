// The GB18030 tables the module converts by, against the C library's iconv: every code point
// one way, every GB18030 code the other, and where each stops.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "base/gb18030_table.h"

namespace {

using pixmond::detail::ConversionStop;

// A conversion's bytes, or where it stopped.
using Outcome = std::variant<std::string, std::pair<std::size_t, bool>>;

// Prints byte values in decimal, or the stop offset and whether input ran out mid-character, so
// outcomes can be compared as text.
std::string Show(const Outcome& o) {
    if (const auto* s = std::get_if<std::string>(&o)) {
        std::string hex = "bytes";
        for (unsigned char c : *s) (hex += ' ') += std::to_string(c);
        return hex;
    }
    const auto& [offset, cutShort] = std::get<1>(o);
    return "stop at " + std::to_string(offset) + (cutShort ? " cut short" : "");
}

// Wraps one iconv descriptor. A failed iconv_open leaves (iconv_t)-1, and then the descriptor is
// never closed.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (Opened()) iconv_close(cd_);
    }
    bool Opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // The all-null call resets shift state, so each input starts fresh. On failure, the offset is
    // the number of bytes consumed; EINVAL means the input ended inside a character, while other
    // errors mark a bad or unconvertible character.
    Outcome operator()(const std::string& in) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[64];
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1))
            return std::pair{in.size() - srcLeft, errno == EINVAL};
        return std::string(buffer, dst);
    }

private:
    iconv_t cd_;
};

using Table = std::optional<ConversionStop> (*)(std::string_view, std::string&);
// Puts the table converter's result in the same shape as iconv's, so the two compare with ==.
Outcome ByTable(Table convert, const std::string& in) {
    std::string out;
    if (const auto stop = convert(in, out)) return std::pair{stop->offset, stop->cutShort};
    return out;
}

// Encodes a code point as 1–4 UTF-8 bytes; for example, U+20AC gives E2 82 AC.
std::string Utf8Of(std::uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
        s += {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F))};
    } else {
        s += {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3F)),
              static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
    return s;
}

// Surrogates are skipped because UTF-8 cannot hold them. The leading 'a' makes a refusal's offset
// 1, so the converter must count the byte it already converted. Only the first ten mismatches are
// printed. iconv must refuse some code points but fewer than 100.
TEST(Gb18030Table, EveryCodePointConvertsAsIconvConvertsIt) {
    Iconv iconv("GB18030", "UTF-8");
    ASSERT_TRUE(iconv.Opened());
    int mismatches = 0, refused = 0;
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string in = "a";
        in += Utf8Of(cp);
        const Outcome want = iconv(in), got = ByTable(pixmond::detail::Utf8ToGb18030ByTable, in);
        refused += want.index() == 1;
        if (want != got && ++mismatches <= 10) ADD_FAILURE() << "U+" << std::hex << cp << ": iconv " << Show(want) << ", table " << Show(got);
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(refused, 0);  // a few private-use characters have no form
    EXPECT_LT(refused, 100);
}

TEST(Gb18030Table, EveryGb18030CodeConvertsAsIconvConvertsIt) {
    Iconv iconv("UTF-8", "GB18030");
    ASSERT_TRUE(iconv.Opened());
    int mismatches = 0, checked = 0;
    auto check = [&](const std::string& in) {
        ++checked;
        const Outcome want = iconv(in), got = ByTable(pixmond::detail::Gb18030ToUtf8ByTable, in);
        if (want != got && ++mismatches <= 10) {
            std::string hex;
            for (unsigned char c : in) (hex += ' ') += std::to_string(c);
            ADD_FAILURE() << "bytes" << hex << ": iconv " << Show(want) << ", table " << Show(got);
        }
    };
    // Every byte and pair of bytes, alone and followed by ASCII; every four-byte code; every
    // start of one cut short; bad third and fourth bytes.
    for (int a = 0; a < 256; ++a) {
        // Trailing "xy" tells apart a pair cut short from a pair whose second byte is bad.
        const char c1 = static_cast<char>(a);
        check({c1});
        for (int b = 0; b < 256; ++b) {
            const char c2 = static_cast<char>(b);
            check({c1, c2});
            check({c1, c2, 'x', 'y'});
        }
    }
    // Every four-byte pattern: 126·10·126 = 158,760 three-byte starts, each with its 10 endings,
    // which adds 1,746,360 checks to the 131,328 one- and two-byte ones.
    for (int a = 0x81; a <= 0xFE; ++a)
        for (int b = 0x30; b <= 0x39; ++b)
            for (int c = 0x81; c <= 0xFE; ++c) {
                const std::string start{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
                check(start);
                for (int d = 0x30; d <= 0x39; ++d) {
                    std::string whole = start;
                    whole += static_cast<char>(d);
                    check(whole);
                }
            }
    // Third bytes out of range after 81 30, and fourth bytes after 84 31 A4, the start of the last
    // BMP code.
    for (int x = 0; x < 256; ++x) {
        check({'\x81', '\x30', static_cast<char>(x), '\x30'});
        check({'\x84', '\x31', '\xA4', static_cast<char>(x)});
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(checked, 1'700'000);
}

// Covers stray continuations, overlong forms, truncations at each length, surrogates, code points
// above U+10FFFF, and a refused character followed by a bad byte. The stop offset and cut-short
// flag must match iconv's.
TEST(Gb18030Table, MalformedUtf8StopsWhereIconvStops) {
    Iconv iconv("GB18030", "UTF-8");
    ASSERT_TRUE(iconv.Opened());
    const std::string texts[] = {
        "ab\x80",         "ab\xC0\xAF",     "ab\xC2",         "ab\xE4\xBD",     "ab\xE4\x41",
        "ab\xED\xA0\x80", "ab\xF0\x9F\x98", "ab\xF4\x90\x80\x80", "ab\xFF",   "\xE4\xBD\xA0\xC2",
        "\xEE\x9E\x8D\xFF",
    };
    for (const std::string& in : texts)
        EXPECT_EQ(Show(ByTable(pixmond::detail::Utf8ToGb18030ByTable, in)), Show(iconv(in))) << in;
}

}  // namespace

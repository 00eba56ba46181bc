// The rule for a list's encoding, on short byte strings: marks, well-formed UTF-8, GB18030's
// structure and the edges of its four-byte ranges (the index numbers of the WHATWG Encoding
// Standard: 39419 is U+FFFF, 189000 U+10000, 1237575 U+10FFFF), each fed whole and one byte at
// a time, which must agree.
#include <gtest/gtest.h>

#include "pixmond/list_encoding.h"

using namespace pixmond;

using namespace std::string_literals;

namespace {

ListEncoding Whole(std::string_view bytes) {
    ListEncodingDetector d;
    d.Feed(bytes);
    return d.Result();
}

ListEncoding ByteByByte(std::string_view bytes) {
    ListEncodingDetector d;
    for (std::size_t i = 0; i < bytes.size(); ++i) d.Feed(bytes.substr(i, 1));
    return d.Result();
}

}  // namespace

TEST(ListEncoding, MarksThenUtf8ThenGb18030) {
    using E = ListEncoding;
    const struct {
        std::string bytes;
        E encoding;
        std::size_t mark;
    } cases[] = {
        {"", E::Utf8, 0},
        {"plain ASCII\r\n", E::Utf8, 0},
        {"\xEF\xBB\xBF\xFF not UTF-8 after the mark", E::Utf8, 3},
        {"\xFF\xFE\x00\xD8", E::Utf16Le, 2},
        {"\xFE\xFF\xD8\x00", E::Utf16Be, 2},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", E::Utf8, 0},      // 你好 in UTF-8
        {"\xC4\xE3\xBA\xC3", E::Gb18030, 0},          // 你好 in GB18030
        {"\xF0\x9F\x98\x80", E::Utf8, 0},             // U+1F600
        {"\xE0\x80", E::Gb18030, 0},                  // overlong in UTF-8, a GB18030 pair
        {"\xED\xA0\x80", E::Utf8, 0},                 // a surrogate: not UTF-8, and A0 80 is no GB pair
        {"\xC4\xE3\xBA", E::Utf8, 0},                 // GB18030 cut off in a pair
        {"\x81\x30\x81\x30", E::Gb18030, 0},          // index 0, U+0080
        {"\x84\x31\xA4\x39", E::Gb18030, 0},          // index 39419, U+FFFF
        {"\x84\x31\xA5\x30", E::Utf8, 0},             // index 39420: maps to nothing
        {"\x8F\x39\xFE\x39", E::Utf8, 0},             // index 188999
        {"\x90\x30\x81\x30", E::Gb18030, 0},          // index 189000, U+10000
        {"\xE3\x32\x9A\x35", E::Gb18030, 0},          // index 1237575, U+10FFFF
        {"\xE3\x32\x9A\x36", E::Utf8, 0},             // one beyond
        {"\x81\x30\x81", E::Utf8, 0},                 // a four-byte character cut off
        {"\x80", E::Utf8, 0},                         // 80 alone is neither
        {"\xA1\x7F", E::Utf8, 0},                     // 7F is no second byte
        // No mark: UTF-16's line feed at an even offset, else NUL bytes all at odd offsets
        // (UTF-16LE) or all at even ones (UTF-16BE).
        {"\x60\x4F\x7D\x59\x0A\x00"s, E::Utf16Le, 0},  // 你好 and a line feed
        {"a\x00\n\x00"s, E::Utf16Le, 0},
        {"\x00\x61\x00\x0A"s, E::Utf16Be, 0},
        {"\x4F\x60\x59\x7D\x00\x0A"s, E::Utf16Be, 0},  // 你好 and a line feed, big endian
        {"a\x00\n"s, E::Utf8, 0},                      // an odd length is no UTF-16
        {"\x00\x00"s, E::Utf8, 0},                     // NUL bytes at both
        {"a\x00\x00\x00"s, E::Utf8, 0},                // NUL bytes at both, no line feed
        {"\xEF\xBB\xBF\x00" "a"s, E::Utf8, 3},        // a UTF-8 mark first
        {"\xC4\xE3\x0A\x00"s, E::Utf16Le, 0},          // GB18030 bytes, yet NUL where UTF-16LE has it
        {"\x00\x4E\x0A\x00"s, E::Utf16Le, 0},          // 一 (U+4E00) has a NUL byte at an even offset
        {"\x4E\x00\x00\x0A"s, E::Utf16Be, 0},          // and in big endian at an odd one
        {"\x00\x4E\x8C\x4E"s, E::Utf16Be, 0},          // 一二 with no line feed: as the NUL byte says
        // A file whose 16-bit units hold NUL or control characters is not UTF-16 whatever its
        // line feeds and NUL bytes say: a picture opened as a list.
        {"BM\x0A\x00\x00\x00"s, E::Utf8, 0},
        {"a\x00\x01\x00"s, E::Utf8, 0},
        {"\x00\x61\x00\x0A\x00\x00"s, E::Utf8, 0},
        {"BM\xFF\xFF\x80\x00"s, E::Utf8, 0},  // U+FFFF and U+0080: no text either
        {"\x0A\x00\x00\x0A"s, E::Utf8, 0},             // both line feeds
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Whole(c.bytes), c.encoding) << testing::PrintToString(c.bytes);
        EXPECT_EQ(ByteByByte(c.bytes), c.encoding) << testing::PrintToString(c.bytes);
        ListEncodingDetector d;
        d.Feed(c.bytes);
        EXPECT_EQ(d.MarkLength(), c.mark) << testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(ListEncodingName(E::Gb18030), "GB18030");
    EXPECT_EQ(ListEncodingName(E::Utf16Le), "UTF-16LE");
}

TEST(ListEncoding, Utf16ToUtf8InPiecesOfAnySize) {
    // 你 A 😀 (a surrogate pair), then a low half alone and a high half alone at the end.
    const std::string le("\x60\x4F" "A\x00" "\x3D\xD8\x00\xDE" "\x00\xDC" "\x00\xD8", 12);
    const std::string expected = "你A😀\xFF\xFF";
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, le.size()}) {
        Utf16Decoder decoder(false);
        std::string out;
        for (std::size_t i = 0; i < le.size(); i += piece) decoder.Feed(std::string_view(le).substr(i, piece), out);
        decoder.Finish(out);
        EXPECT_EQ(out, expected) << piece;
    }
    Utf16Decoder big(true);
    std::string out;
    big.Feed(std::string("\x4F\x60\x00", 3), out);
    big.Finish(out);
    EXPECT_EQ(out, "你\xFF");  // an odd last byte
}

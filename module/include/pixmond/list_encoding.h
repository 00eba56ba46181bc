#pragma once
// The encoding of a list of texts, one a line, as an editor saved it: the one rule that both the
// command line's --batch and the batch page follow. Lists come from Chinese Windows editors in
// UTF-8 with or without a byte-order mark, in UTF-16 ("Unicode" in Notepad, with its mark; other
// programs write it without) or in the system's code page, GB18030 (GBK):
//  - a UTF-8 byte-order mark: UTF-8, the mark no part of the first line;
//  - a UTF-16 byte-order mark (FF FE or FE FF): UTF-16, little or big endian;
//  - without a mark, a list of an even length holding NUL bytes, which no text list holds but
//    UTF-16 does in every ASCII character: UTF-16LE when it holds UTF-16LE's line feed (0A 00
//    at an even offset, counted from 0) and not UTF-16BE's (00 0A at an even offset), or, with
//    neither, when every NUL byte is at an odd offset; UTF-16BE the other way round;
//  - otherwise UTF-8 when every byte is part of well-formed UTF-8;
//  - otherwise GB18030 when the whole list is well-formed GB18030;
//  - otherwise UTF-8, so that the lines that are not are refused one by one.
// The GB18030 check follows the encoding's structure and needs no table: one byte 00 to 7F; two
// bytes, 81 to FE then 40 to 7E or 80 to FE; four bytes, 81 to FE, 30 to 39, 81 to FE, 30 to 39,
// within the ranges that map to Unicode (the BMP's and U+10000 to U+10FFFF).
// The detector reads the list in pieces of any size, so a list of any length is checked in
// constant memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pixmond {

enum class ListEncoding { Utf8, Utf16Le, Utf16Be, Gb18030 };

// "UTF-8", "UTF-16LE", "UTF-16BE", "GB18030": the names the summary shows and the labels the
// page gives the browser's TextDecoder.
std::string_view ListEncodingName(ListEncoding encoding) noexcept;

class ListEncodingDetector {
public:
    // The next piece of the list, in order.
    void Feed(std::string_view bytes) noexcept;
    // The encoding once the whole list has been fed.
    ListEncoding Result() const noexcept;
    // The length of the byte-order mark at the start, 0 when there is none.
    std::size_t MarkLength() const noexcept;

private:
    void FeedMark(std::string_view& bytes) noexcept;

    std::uint8_t mark_[3] = {};
    std::size_t markSeen_ = 0;  // first bytes looked at for a mark, up to 3
    std::uint64_t total_ = 0;
    // NUL bytes seen at even and at odd offsets; the line feeds of UTF-16LE and UTF-16BE seen at
    // even offsets; the byte before the current one.
    bool nulEven_ = false;
    bool nulOdd_ = false;
    bool lineFeedLe_ = false;
    bool lineFeedBe_ = false;
    // A code unit of UTF-16LE or UTF-16BE at an even offset that no list holds: NUL, a control
    // character other than tab, line feed and carriage return, or U+FFFE and U+FFFF. A picture or
    // other binary file has them; it is not taken for UTF-16 by its NUL bytes.
    bool controlLe_ = false;
    bool controlBe_ = false;
    std::uint8_t previous_ = 0xFF;
    // UTF-8: continuation bytes still due, and the range the next one must be in.
    bool utf8Valid_ = true;
    int utf8Due_ = 0;
    std::uint8_t utf8Low_ = 0x80, utf8High_ = 0xBF;
    // GB18030: the bytes of the character under way.
    bool gbValid_ = true;
    int gbHave_ = 0;
    std::uint8_t gb_[4] = {};
};

// UTF-16 to UTF-8 in pieces of any size (an odd byte or half of a surrogate pair waits for the
// next piece). A unit that is no part of a character (a lone surrogate, an odd last byte) gives
// a byte that is never valid UTF-8 (0xFF), so the line holding it is refused as not UTF-8.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}
    // Appends the UTF-8 of the next piece to out.
    void Feed(std::string_view bytes, std::string& out);
    // Appends what is left at the end.
    void Finish(std::string& out);

private:
    void Unit(std::uint16_t unit, std::string& out);

    bool bigEndian_;
    int oddByte_ = -1;           // a first byte waiting for its second, or -1
    std::uint16_t highHalf_ = 0;  // a high surrogate waiting for its low one, or 0
};

}  // namespace pixmond

#include "pixmond/list_encoding.h"

#include "base/utf8.h"

namespace pixmond {
namespace {

// The four-byte sequences that map to Unicode, by their index from 81 30 81 30: up to U+FFFF
// (index 39419) and from U+10000 (189000) to U+10FFFF (1237575).
bool MapsToUnicode(const std::uint8_t (&b)[4]) noexcept {
    const std::uint32_t index = ((static_cast<std::uint32_t>(b[0] - 0x81) * 10 + (b[1] - 0x30)) * 126 + (b[2] - 0x81)) * 10 +
                                (b[3] - 0x30);
    return index <= 39419 || (index >= 189000 && index <= 1237575);
}

}  // namespace

std::string_view ListEncodingName(ListEncoding encoding) noexcept {
    switch (encoding) {
        case ListEncoding::Utf16Le: return "UTF-16LE";
        case ListEncoding::Utf16Be: return "UTF-16BE";
        case ListEncoding::Gb18030: return "GB18030";
        case ListEncoding::Utf8: break;
    }
    return "UTF-8";
}

void ListEncodingDetector::FeedMark(std::string_view& bytes) noexcept {
    while (markSeen_ < 3 && !bytes.empty()) {
        mark_[markSeen_++] = static_cast<std::uint8_t>(bytes.front());
        bytes.remove_prefix(1);
    }
}

void ListEncodingDetector::Feed(std::string_view bytes) noexcept {
    // The first three bytes are kept for the mark, and checked below like all the others.
    const std::string_view all = bytes;
    FeedMark(bytes);
    const std::uint64_t start = total_;
    total_ += all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(all[i]);
        const bool odd = (start + i) % 2 == 1;
        if (b == 0) (odd ? nulOdd_ : nulEven_) = true;
        if (odd && previous_ == 0x0A && b == 0) lineFeedLe_ = true;
        if (odd && previous_ == 0 && b == 0x0A) lineFeedBe_ = true;
        if (odd) {
            const auto isControl = [](unsigned unit) {
                return (unit < 0x20 && unit != 0x09 && unit != 0x0A && unit != 0x0D) || (unit >= 0x80 && unit < 0xA0) ||
                       unit >= 0xFFFE;
            };
            if (isControl(previous_ | (unsigned{b} << 8))) controlLe_ = true;
            if (isControl((unsigned{previous_} << 8) | b)) controlBe_ = true;
        }
        previous_ = b;
        if (utf8Valid_) {
            if (utf8Due_ > 0) {
                if (b < utf8Low_ || b > utf8High_) {
                    utf8Valid_ = false;
                } else {
                    --utf8Due_;
                    utf8Low_ = 0x80;
                    utf8High_ = 0xBF;
                }
            } else if (b >= 0x80) {
                // The lead byte sets how many follow and, for the first, the range that keeps
                // out overlong forms, surrogates and values above U+10FFFF.
                if (b >= 0xC2 && b <= 0xDF) {
                    utf8Due_ = 1;
                } else if (b >= 0xE0 && b <= 0xEF) {
                    utf8Due_ = 2;
                    if (b == 0xE0) utf8Low_ = 0xA0;
                    if (b == 0xED) utf8High_ = 0x9F;
                } else if (b >= 0xF0 && b <= 0xF4) {
                    utf8Due_ = 3;
                    if (b == 0xF0) utf8Low_ = 0x90;
                    if (b == 0xF4) utf8High_ = 0x8F;
                } else {
                    utf8Valid_ = false;
                }
            }
        }
        if (gbValid_) {
            if (gbHave_ == 0) {
                if (b >= 0x81 && b <= 0xFE) {
                    gb_[gbHave_++] = b;
                } else if (b >= 0x80) {
                    gbValid_ = false;
                }
            } else if (gbHave_ == 1) {
                if (b >= 0x30 && b <= 0x39) {
                    gb_[gbHave_++] = b;
                } else {
                    gbValid_ = (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
                    gbHave_ = 0;
                }
            } else if (gbHave_ == 2) {
                gbValid_ = b >= 0x81 && b <= 0xFE;
                gb_[gbHave_++] = b;
            } else {
                gb_[3] = b;
                gbValid_ = b >= 0x30 && b <= 0x39 && MapsToUnicode(gb_);
                gbHave_ = 0;
            }
        }
        // Past this only the signs of UTF-16 matter; once they contradict each other, nothing does.
        if (!utf8Valid_ && !gbValid_ && nulEven_ && nulOdd_ && lineFeedLe_ == lineFeedBe_ && lineFeedLe_) break;
    }
}

std::size_t ListEncodingDetector::MarkLength() const noexcept {
    if (markSeen_ >= 3 && mark_[0] == 0xEF && mark_[1] == 0xBB && mark_[2] == 0xBF) return 3;
    if (markSeen_ >= 2 && ((mark_[0] == 0xFF && mark_[1] == 0xFE) || (mark_[0] == 0xFE && mark_[1] == 0xFF))) return 2;
    return 0;
}

ListEncoding ListEncodingDetector::Result() const noexcept {
    if (MarkLength() == 2) return mark_[0] == 0xFF ? ListEncoding::Utf16Le : ListEncoding::Utf16Be;
    if (MarkLength() == 3) return ListEncoding::Utf8;
    if ((nulEven_ || nulOdd_) && total_ % 2 == 0) {
        const bool le = !controlLe_, be = !controlBe_;
        if (lineFeedLe_ != lineFeedBe_ && (lineFeedLe_ ? le : be)) return lineFeedLe_ ? ListEncoding::Utf16Le : ListEncoding::Utf16Be;
        if (!lineFeedLe_ && nulEven_ != nulOdd_ && (nulOdd_ ? le : be)) return nulOdd_ ? ListEncoding::Utf16Le : ListEncoding::Utf16Be;
    }
    // A character cut off at the end is not well formed in either.
    if (utf8Valid_ && utf8Due_ == 0) return ListEncoding::Utf8;
    if (gbValid_ && gbHave_ == 0) return ListEncoding::Gb18030;
    return ListEncoding::Utf8;
}

void Utf16Decoder::Unit(std::uint16_t unit, std::string& out) {
    if (highHalf_) {
        const std::uint16_t high = highHalf_;
        highHalf_ = 0;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            AppendUtf8(0x10000 + (static_cast<char32_t>(high - 0xD800) << 10) + (unit - 0xDC00), out);
            return;
        }
        out += '\xFF';  // the high half alone
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        highHalf_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        out += '\xFF';  // a low half alone
    } else {
        AppendUtf8(unit, out);
    }
}

void Utf16Decoder::Feed(std::string_view bytes, std::string& out) {
    for (const char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (oddByte_ < 0) {
            oddByte_ = b;
            continue;
        }
        const auto first = static_cast<std::uint16_t>(oddByte_);
        oddByte_ = -1;
        Unit(static_cast<std::uint16_t>(bigEndian_ ? first << 8 | b : b << 8 | first), out);
    }
}

void Utf16Decoder::Finish(std::string& out) {
    if (highHalf_) out += '\xFF';
    if (oddByte_ >= 0) out += '\xFF';
    highHalf_ = 0;
    oddByte_ = -1;
}

}  // namespace pixmond

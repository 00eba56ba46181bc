#include "pixmond/render/scanline_deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace pixmond::render {
namespace {

// A code as it goes into the stream: deflate sends Huffman codes from their first bit on, in a
// stream read from the low bit of each byte, so the codes are kept bit-reversed.
struct Code {
    std::uint32_t bits = 0;
    std::uint32_t length = 0;
};

constexpr std::uint32_t Reversed(std::uint32_t code, std::uint32_t length) {
    std::uint32_t r = 0;
    for (std::uint32_t i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
    return r;
}

// The fixed literal/length code (RFC 1951, 3.2.6): 0-143 eight bits from 00110000, 144-255
// nine bits from 110010000, 256-279 seven bits from 0000000, 280-287 eight bits from 11000000.
constexpr std::array<Code, 288> kLiteralCodes = [] {
    std::array<Code, 288> t{};
    for (std::uint32_t s = 0; s < 288; ++s) {
        if (s < 144) t[s] = {Reversed(0x30 + s, 8), 8};
        else if (s < 256) t[s] = {Reversed(0x190 + s - 144, 9), 9};
        else if (s < 280) t[s] = {Reversed(s - 256, 7), 7};
        else t[s] = {Reversed(0xC0 + s - 280, 8), 8};
    }
    return t;
}();
static_assert(kLiteralCodes[0].bits == 0b00001100 && kLiteralCodes[256].bits == 0 && kLiteralCodes[256].length == 7);

// Match lengths 3 to 258 (RFC 1951, 3.2.5): the length code with its extra bits after it, as
// one piece of the stream.
constexpr std::array<Code, 259> kLengthCodes = [] {
    constexpr std::uint32_t base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr std::uint32_t extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::array<Code, 259> t{};
    for (std::uint32_t c = 0; c < 29; ++c) {
        const Code code = kLiteralCodes[257 + c];
        const std::uint32_t last = c == 28 ? 258 : base[c] + (1u << extra[c]) - 1;
        for (std::uint32_t length = base[c]; length <= last && length <= 258; ++length)
            t[length] = {code.bits | (length - base[c]) << code.length, code.length + extra[c]};
    }
    return t;
}();
static_assert(kLengthCodes[258].length == 8 && kLengthCodes[257].length == 8 + 5 && kLengthCodes[3].length == 7);

// A distance of 1 to 32768 (RFC 1951, 3.2.5): five bits of code, then its extra bits. Codes 0
// to 3 are the distances 1 to 4; above, code 2k + h covers the distances whose d − 1 has its
// top bit at k and the bit below it h, with k − 1 extra bits.
Code DistanceCode(std::uint32_t distance) noexcept {
    const std::uint32_t d = distance - 1;
    if (d < 4) return {Reversed(d, 5), 5};
    const auto top = static_cast<std::uint32_t>(std::bit_width(d) - 1);
    const std::uint32_t code = 2 * top + ((d >> (top - 1)) & 1u);
    const std::uint32_t extra = top - 1;
    const std::uint32_t base = (2u + (code & 1u)) << extra;
    return {Reversed(code, 5) | (d - base) << 5, 5 + extra};
}

// Writes into room made beforehand: a literal takes at most 9 bits for its byte, a match at
// most 13 + 18 bits for three bytes or more, so out grows once, by 11 bits a byte of input and
// the block's ends, and shrinks to what was written at the end.
class BitWriter {
public:
    BitWriter(std::vector<std::uint8_t>& out, std::size_t inputBytes) : out_(out), start_(out.size()) {
        out_.resize(start_ + inputBytes / 8 * 11 + inputBytes % 8 * 2 + 16);
        at_ = out_.data() + start_;
    }
    void Put(Code c) noexcept {
        held_ |= static_cast<std::uint64_t>(c.bits) << count_;
        count_ += c.length;
        while (count_ >= 8) {
            *at_++ = static_cast<std::uint8_t>(held_);
            held_ >>= 8;
            count_ -= 8;
        }
    }
    // The last byte, its unused high bits 0; out keeps what was written.
    void Finish() {
        if (count_ > 0) *at_++ = static_cast<std::uint8_t>(held_);
        out_.resize(static_cast<std::size_t>(at_ - out_.data()));
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t start_;
    std::uint8_t* at_;
    std::uint64_t held_ = 0;
    std::uint32_t count_ = 0;
};

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) noexcept {
    std::uint32_t a = 1, b = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // 5552 bytes keep b below 2^32 before the reduction.
        const std::size_t end = std::min(bytes.size(), i + 5552);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}

// How many bytes from `at` repeat those `distance` back, up to 258 and the end; eight bytes
// at a time while they are equal (a match may overlap itself: a word compares bytes already
// seen).
std::size_t MatchLength(const std::uint8_t* data, std::size_t at, std::size_t size, std::size_t distance) noexcept {
    const std::size_t limit = std::min<std::size_t>(258, size - at);
    std::size_t n = 0;
    if (distance >= 8)
        for (; n + 8 <= limit; n += 8) {
            std::uint64_t a, b;
            std::memcpy(&a, data + at + n, 8);
            std::memcpy(&b, data + at + n - distance, 8);
            if (a != b) break;
        }
    while (n < limit && data[at + n] == data[at + n - distance]) ++n;
    return n;
}

}  // namespace

void DeflateScanlines(std::span<const std::uint8_t> rows, std::size_t rowBytes, std::vector<std::uint8_t>& out) {
    // CMF 0x78 (deflate, 32 KiB window), FLG 0x01 (no dictionary; 0x7801 is a multiple of 31).
    out.push_back(0x78);
    out.push_back(0x01);
    BitWriter bits(out, rows.size());
    bits.Put({0b011, 3});  // the last block, fixed codes (BFINAL 1, BTYPE 01)
    const std::uint8_t* data = rows.data();
    const std::size_t size = rows.size();
    // A row more than 32 KiB back is out of the window: only runs then.
    const std::size_t above = rowBytes <= 32768 ? rowBytes : 0;
    std::size_t at = 0;
    while (at < size) {
        std::size_t length = 0, distance = 0;
        if (above != 0 && at >= above) {
            length = MatchLength(data, at, size, above);
            distance = above;
        }
        if (length < 258 && at >= 1) {
            const std::size_t run = MatchLength(data, at, size, 1);
            if (run > length) {
                length = run;
                distance = 1;
            }
        }
        if (length >= 3) {
            bits.Put(kLengthCodes[length]);
            bits.Put(DistanceCode(static_cast<std::uint32_t>(distance)));
            at += length;
        } else {
            bits.Put(kLiteralCodes[data[at]]);
            ++at;
        }
    }
    bits.Put(kLiteralCodes[256]);  // end of block
    bits.Finish();
    const std::uint32_t adler = Adler32(rows);
    for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(adler >> shift));
}

}  // namespace pixmond::render

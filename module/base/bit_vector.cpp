/*
 * Keeps bits in a byte vector that doubles whenever an append would run past it, with a separate
 * bit count marking how many are valid. The append methods write each new byte whole, so stale
 * bytes beyond the count, such as ones left by SetBytes, never leak into appended data. GetBit
 * checks bounds where Bit does not. BitVectorSub's AppendVector and XorWith act on its inner
 * vector, not on the storage it inherits.
 */
#include "base/bit_vector.h"

#include <algorithm>
#include <cstring>

#include "pixmond/failure.h"

namespace pixmond {

const std::string& BitVector::ClassName() {
    static const std::string name = "位向量类";
    return name;
}

const std::string& BitVectorSub::SubClassName() {
    static const std::string name = "位向量子类";
    return name;
}

void BitVector::Grow() { storage_.resize(storage_.size() * 2, 0); }

std::int32_t BitVector::GetBit(std::int32_t index) const {
    if (index < 0 || index >= bitCount_) Fail(ClassName(), "取位值", "索引超限");
    return Bit(index);
}

void BitVector::AppendBit(std::int32_t bit) {
    if (bit != 0 && bit != 1) Fail(ClassName(), "追加位", "位数据只能是0或1");
    AppendBits(bit, 1);
}

void BitVector::AppendByte(std::int32_t value) {
    // Assumes byte alignment: at is the next whole byte, and a single Grow suffices because only
    // one byte is added.
    const auto at = static_cast<std::size_t>(bitCount_ >> 3);
    if (at == storage_.size()) Grow();
    storage_[at] = static_cast<std::uint8_t>(value & 0xFF);
    bitCount_ += 8;
}

void BitVector::AppendBits(std::int32_t value, std::int32_t n) {
    if (n <= 0 || n > 32) return;
    const std::int32_t used = bitCount_ & 7;
    const auto at = static_cast<std::size_t>(bitCount_ >> 3);
    const std::int32_t total = used + n;  // bits from the start of byte `at`, at most 39
    const auto bytes = static_cast<std::size_t>((total + 7) >> 3);
    while (at + bytes > storage_.size()) Grow();
    // The new bits at their place in a 40-bit window whose top byte is byte `at`.
    const std::uint64_t bits = static_cast<std::uint32_t>(value) & ((std::uint64_t{1} << n) - 1);
    // With 5 bits used and n = 12, total is 17 and bytes is 3; shifting by 23 puts the value's top
    // bit at bit 34, just under the 5 used bits of the top byte.
    const std::uint64_t window = bits << (40 - total);
    std::uint8_t* p = storage_.data() + at;
    const auto first = static_cast<std::uint8_t>(window >> 32);
    // A new byte is written whole, so whatever SetBytes left past the end is dropped.
    p[0] = used ? static_cast<std::uint8_t>(p[0] | first) : first;
    // Byte i of the window is bits 39 - 8i down to 32 - 8i.
    for (std::size_t i = 1; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(window >> (32 - 8 * i));
    bitCount_ += n;
}

void BitVector::AppendBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    const std::int32_t used = bitCount_ & 7;
    const auto at = static_cast<std::size_t>(bitCount_ >> 3);
    while (at + bytes.size() + (used ? 1 : 0) > storage_.size()) Grow();
    // When unaligned, one extra byte is reserved because the last input byte's low bits spill past
    // the copied length.
    std::uint8_t* p = storage_.data() + at;
    if (used == 0) {
        std::memcpy(p, bytes.data(), bytes.size());
    } else {
        // Each byte straddles two: its top 8 - used bits finish the current byte, the rest
        // start the next, which is written whole (as AppendBits does).
        std::uint8_t carry = p[0];
        for (const std::uint8_t b : bytes) {
            *p++ = static_cast<std::uint8_t>(carry | (b >> used));
            carry = static_cast<std::uint8_t>(b << (8 - used));
        }
        *p = carry;
    }
    bitCount_ += static_cast<std::int32_t>(8 * bytes.size());
}

void BitVector::Rewind() noexcept {
    std::fill(storage_.begin(), storage_.end(), 0);
    bitCount_ = 0;
}

void BitVector::Clear() {
    // Unlike Rewind, shrinks grown storage back to the initial 32 bytes.
    storage_.assign(kInitialBytes, 0);
    bitCount_ = 0;
}

std::string BitVector::ToText() const {
    std::string text;
    // Two characters per bit, with one comma fewer than bits.
    if (bitCount_ > 0) text.reserve(static_cast<std::size_t>(bitCount_) * 2);
    for (std::int32_t i = 0; i < bitCount_; ++i) {
        if (i) text += ',';
        text += Bit(i) ? '1' : '0';
    }
    return text;
}

void BitVectorSub::AppendVector(const BitVector& v) {
    for (std::int32_t i = 0; i < v.Size(); ++i) inner_.AppendBit(v.GetBit(i));
}

BitVector BitVectorSub::XorWith(const BitVector& other) {
    if (inner_.Size() != other.Size())
        Fail(SubClassName(), "异或", "两个位向量长度不同，不能做异或运算。");
    std::vector<std::uint8_t> bytes = inner_.ToBytes();
    const auto& theirs = other.Bytes();
    // Only the bytes holding counted bits are combined; bytes of the copy past SizeInBytes keep
    // inner's own values.
    for (std::int32_t k = 0; k < inner_.SizeInBytes(); ++k)
        bytes[static_cast<std::size_t>(k)] ^= theirs[static_cast<std::size_t>(k)];
    inner_.SetBytes(std::move(bytes));
    // Returns by value, so later changes to inner_ do not reach the caller's result.
    return inner_;
}

}  // namespace pixmond

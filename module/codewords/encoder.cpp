/*
 * Turns a text into a finished symbol record along one path. PrepareDataCodewords picks the mode,
 * builds the data bits, lets InitQrCode choose the smallest version that fits, then writes the
 * optional ECI header, mode, length, data and padding. EncodeFast then interleaves these with
 * Reed–Solomon code words and builds the symbol under the chosen mask. When no version fits,
 * FailTooLong reports the length against MaxTextLength's limits.
 */
#include "codewords/encoder.h"

#include "arithmetic/reed_solomon.h"
#include "pixmond/failure.h"
#include "base/version.h"
#include "symbol/fast_builder.h"
#include "symbol/mask.h"
#include "symbol/matrix_apply.h"

namespace pixmond {

void Encoder::InitQrCode(std::int32_t inputBytes, const EcLevel& level, const Mode& mode, QrCode& record,
                         std::int64_t textLength, std::int32_t headerBits) {
    record.SetEcLevel(level);
    record.SetMode(mode);
    // Versions are tried from 1 upward, so the first that fits is the smallest.
    for (const Version& v : VersionTable()) {
        const std::int32_t total = v.GetTotalCodewords();
        const EcBlocks& blocks = v.GetEcBlocksForLevel(level);
        const std::int32_t ec = blocks.GetTotalEcCodewords();
        const std::int32_t data = total - ec;
        // Widened to 64 bits so inputBytes + 3 cannot overflow; a version with 19 data code words
        // takes at most 16 input bytes.
        if (static_cast<std::int64_t>(data) >= static_cast<std::int64_t>(inputBytes) + kHeaderMarginBytes) {
            record.SetVersion(v.GetNumber());
            record.SetTotalCodewords(total);
            record.SetDataCodewords(data);
            record.SetBlockCount(blocks.GetNumBlocks());
            record.SetEcCodewords(ec);
            record.SetDimension(v.GetDimension());
            return;
        }
    }
    // Reached only when even version 40 is too small; a textLength of −1 reports inputBytes
    // instead.
    FailTooLong(textLength < 0 ? inputBytes : textLength, mode, level, headerBits);
}

std::int64_t Encoder::MaxTextLength(const Mode& mode, const EcLevel& level, std::int32_t headerBits) {
    const Version& last = VersionTable().back();
    // The data bits of version 40 at the level, less the 3-byte margin and any header bits.
    const std::int64_t bits = 8 * (std::int64_t{last.GetTotalCodewords()} -
                                   last.GetEcBlocksForLevel(level).GetTotalEcCodewords() - kHeaderMarginBytes) -
                               headerBits;
    // At level H without a header the bits are 8 × 1273 = 10184: 1018 groups give 3054 digits and
    // the rest 4 one more, 3055; 925 pairs give 1850 characters and the rest 9 ≥ 6 one more, 1851.
    if (mode == Modes().numeric) {
        // 10 bits for three digits, 4 or 7 for the one or two left.
        const std::int64_t rest = bits % 10;
        return bits / 10 * 3 + (rest >= 7 ? 2 : rest >= 4 ? 1 : 0);
    }
    if (mode == Modes().alphanumeric) return bits / 11 * 2 + (bits % 11 >= 6 ? 1 : 0);  // 11 bits a pair
    return bits / 8;
}

void Encoder::FailTooLong(std::int64_t textLength, const Mode& mode, const EcLevel& level, std::int32_t headerBits) {
    FailureDetail d;
    d.length = textLength;
    d.levelMaximum = MaxTextLength(mode, level, headerBits);
    d.maximumAtL = MaxTextLength(mode, EcLevels().L, headerBits);
    d.level = level.GetName().empty() ? '\0' : level.GetName()[0];
    d.unit = mode == Modes().numeric        ? LengthUnit::Digits
             : mode == Modes().alphanumeric ? LengthUnit::Characters
                                            : LengthUnit::Bytes;
    Fail(FailureKind::TooLong, ClassName(), "初始化二维码", "", d);
}

void Encoder::PrepareDataCodewords(std::string_view text, const EcLevel& level, TextForm form, bool utf8Eci,
                                   QrCode& record, BitVector& dataBits, BitVector& bits, std::string& converted) {
    const Mode mode = ChooseMode(text);
    AppendDataBits(text, mode, dataBits, form, converted);
    // The ECI header's 12 bits are counted as data: the margin for the mode and length header
    // stays what it is without one.
    const bool eci = utf8Eci && form == TextForm::Utf8 && mode == Modes().byte;
    constexpr std::int32_t kEciBits = 4 + 8;
    // Byte mode counts the UTF-8 bytes; the other modes count characters, one byte each.
    const std::int32_t count =
        mode == Modes().byte ? dataBits.SizeInBytes() : static_cast<std::int32_t>(text.size());
    // With an ECI header its 12 bits are added before rounding up to bytes: 100 data bits give
    // (100 + 12 + 7) / 8 = 14 input bytes.
    InitQrCode(eci ? (dataBits.Size() + kEciBits + 7) / 8 : dataBits.SizeInBytes(), level, mode, record, count,
               eci ? kEciBits : 0);
    if (eci) {
        bits.AppendBits(0b0111, 4);
        bits.AppendBits(kUtf8Eci, 8);
    }
    AppendModeIndicator(mode, bits);
    // Written only after InitQrCode, because the width of the count depends on the version just
    // chosen.
    AppendLengthInfo(count, record.GetVersion(), mode, bits);
    const auto& bytes = dataBits.Bytes();
    const std::int32_t whole = dataBits.Size() / 8;
    bits.AppendBytes(std::span(bytes.data(), static_cast<std::size_t>(whole)));
    const std::int32_t rest = dataBits.Size() % 8;
    // Whole bytes are copied at once; the leftover bits sit at the top of the last byte and are
    // shifted down to its low end, e.g. 3 bits by 5.
    if (rest) bits.AppendBits(bytes[static_cast<std::size_t>(whole)] >> (8 - rest), rest);
    TerminateDataBits(record.GetDataCodewords(), bits);
}

void Encoder::EncodeFast(std::string_view text, const EcLevel& level, QrCode& record, EncodeBuffers& buffers,
                         TextForm form, bool utf8Eci) const {
    // Once the caller's buffers have grown to the largest symbol seen, an encode allocates
    // nothing but the record's own matrix (and only when its size changes).
    BitVector& bits = buffers.bits;
    // The buffers come in with any contents, and PrepareDataCodewords needs both empty.
    buffers.dataBits.Rewind();
    bits.Rewind();
    PrepareDataCodewords(text, level, form, utf8Eci, record, buffers.dataBits, bits, buffers.converted);
    if (record.GetDataCodewords() != bits.SizeInBytes()) Fail(ClassName(), "交错容错字节", "位数和数据字节数不匹配");
    Interleave(bits.Bytes().data(), record.GetTotalCodewords(), record.GetDataCodewords(), record.GetBlockCount(),
               ComputeEcCodewords, buffers.codewords, buffers.blocks, buffers.ec);
    // Writes the modules into the record's own matrix and returns the chosen mask, stored next.
    const MaskChoice choice = BuildBestSymbol(buffers.codewords, record.GetEcLevel(), record.GetVersion(),
                                              record.MutableMatrix(), *buffers.placed);
    record.SetMaskPattern(choice.mask);
    if (!record.IsValid()) Fail(ClassName(), "编码", "无效的二维码");
}

}  // namespace pixmond

#pragma once
// From a text and a level to a finished symbol in a QR code record: mode choice and data bits
// (ISO/IEC 18004, 7.4), version choice, Reed–Solomon blocks and interleaving (7.5, 7.6), and
// the mask (7.8). EncodeFast is what the entries use: the Reed–Solomon code words from
// arithmetic/ and the symbol from symbol/fast_builder. Encode is the plain procedure, step by
// step, which EncodeFast is checked against; it and the other members marked "reference" are
// defined in module/reference/ and are not in libpixmond.a.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/byte_matrix.h"
#include "base/ec_level.h"
#include "base/mode.h"
#include "codewords/encode_buffers.h"
#include "codewords/qr_code.h"
#include "base/bit_vector.h"
#include "base/text_form.h"

namespace pixmond {

class Encoder {
public:
    // Data code words ≥ input bytes + 3 keeps room for the header that is added later.
    static constexpr std::int32_t kHeaderMarginBytes = 3;

    // The ECI designator of UTF-8 (ISO/IEC 18004, 7.4.2 and the AIM ECI register).
    static constexpr std::int32_t kUtf8Eci = 26;

    // Reference.
    void Encode(std::string_view text, const EcLevel& level, QrCode& record) const;
    // Precondition (not checked) for TextForm::Utf8: the text is well-formed UTF-8.
    // utf8Eci: a UTF-8 text in byte mode is preceded by an ECI header saying so (mode 0111 and
    // the designator in 8 bits); the 12 bits count with the data in the version choice. Texts in
    // the numeric or alphanumeric mode read the same in any reader and get none.
    // buffers: the caller's scratch (any contents), which the encode grows and leaves.
    void EncodeFast(std::string_view text, const EcLevel& level, QrCode& record, EncodeBuffers& buffers,
                    TextForm form = TextForm::Gb18030, bool utf8Eci = false) const;

    // The smallest version whose data code words ≥ inputBytes + 3 at the level; fills level,
    // mode, version, code-word counts, block count and dimension. Fails (method
    // "初始化二维码", empty message) when none fits.
    // textLength (the text's length as the mode counts it; -1: the same as inputBytes) and
    // headerBits (bits before the mode indicator, counted in inputBytes: an ECI header) are for
    // the failure's detail and do not change the choice.
    static void InitQrCode(std::int32_t inputBytes, const EcLevel& level, const Mode& mode, QrCode& record,
                           std::int64_t textLength = -1, std::int32_t headerBits = 0);
    // The longest text the mode carries at the level in version 40, with the margin above and
    // headerBits before it: in UTF-8 bytes, digits or characters. For level H without a header:
    // 1273 bytes, 3055 digits, 1851 characters.
    static std::int64_t MaxTextLength(const Mode& mode, const EcLevel& level, std::int32_t headerBits = 0);
    // Fails with kind TooLong, method "初始化二维码" and an empty message, the detail telling the
    // text's length and the maxima of the level and of level L.
    [[noreturn]] static void FailTooLong(std::int64_t textLength, const Mode& mode, const EcLevel& level,
                                         std::int32_t headerBits = 0);

    // converted: scratch for a GB18030 text's UTF-8 bytes; the overloads without it make their own.
    static void AppendDataBits(std::string_view text, const Mode& mode, BitVector& bits, TextForm form,
                               std::string& converted);
    static void AppendDataBits(std::string_view text, const Mode& mode, BitVector& bits,
                               TextForm form = TextForm::Gb18030);
    static void AppendNumeric(std::string_view text, BitVector& bits);
    static void AppendAlphanumeric(std::string_view text, BitVector& bits);
    // The text converted to UTF-8, byte by byte; fails on invalid GB18030.
    static void AppendByteMode(std::string_view text, BitVector& bits, std::string& converted);
    static void AppendByteMode(std::string_view text, BitVector& bits);
    // The bytes as they are, 8 bits each.
    static void AppendBytes(std::string_view bytes, BitVector& bits);
    static Mode ChooseMode(std::string_view text);
    // The alphanumeric value 0..44 of a character code, or −1.
    static std::int32_t AlphanumericCode(std::int32_t code) noexcept;
    static void AppendModeIndicator(const Mode& mode, BitVector& bits);
    static void AppendLengthInfo(std::int32_t count, std::int32_t version, const Mode& mode, BitVector& bits);
    static void TerminateDataBits(std::int32_t dataCodewords, BitVector& bits);

    // Reference: splits the data code words of bits into blocks, adds each block's EC code
    // words and appends the interleaved sequence to result.
    static void InterleaveEcBytes(const BitVector& bits, std::int32_t total, std::int32_t data, std::int32_t blocks,
                                  BitVector& result);
    // Data and EC code words of block id (from 0). Fails when id >= blocks.
    static std::pair<std::int32_t, std::int32_t> GetBlockByteCounts(std::int32_t total, std::int32_t data,
                                                                    std::int32_t blocks, std::int32_t id);
    // Reference: the EC code words of one block, with a new Reed–Solomon encoder.
    static std::vector<std::uint8_t> MakeEcBytes(const std::vector<std::uint8_t>& data, std::int32_t ecCount);

    // Reference: MaskHelper's rules, and the mask with the lowest penalty (ties to the lowest);
    // matrix is left with mask 7's build.
    static std::int32_t MaskPenalty(const ByteMatrix& matrix);
    static std::int32_t ChooseMaskPattern(const BitVector& finalBits, const EcLevel& level, std::int32_t version,
                                          ByteMatrix& matrix);

    static const std::string& ClassName();  // "编码类"

    // The interleaving shared by both paths: ecFn(data, dataCount, ecCount, out) writes a
    // block's EC code words. out receives the final code words; fails as InterleaveEcBytes does.
    // spans and ec are scratch, any contents.
    using EcFunction = void (*)(const std::uint8_t*, std::int32_t, std::int32_t, std::uint8_t*);
    static void Interleave(const std::uint8_t* dataBytes, std::int32_t total, std::int32_t data, std::int32_t blocks,
                           EcFunction ecFn, std::vector<std::uint8_t>& out, std::vector<BlockSpan>& spans,
                           std::vector<std::uint8_t>& ec);

private:
    // Steps shared by both paths: mode, data bits, version, header, terminator and padding.
    // dataBits and bits come in empty; bits leaves holding the data code words.
    static void PrepareDataCodewords(std::string_view text, const EcLevel& level, TextForm form, bool utf8Eci,
                                     QrCode& record, BitVector& dataBits, BitVector& bits, std::string& converted);
};

}  // namespace pixmond

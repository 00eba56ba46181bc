// The encoder's plain procedure, step by step: each block's EC code words from a new RsEncoder
// on polynomials, the symbol laid out by MatrixApply once per mask and rated by MaskHelper's
// cell-by-cell rules. Nothing in the installed library calls it; the tests check EncodeFast
// against it.
#include <algorithm>

#include "codewords/encoder.h"
#include "pixmond/failure.h"
#include "reference/rs_encoder.h"
#include "symbol/mask.h"
#include "symbol/matrix_apply.h"

namespace pixmond {

std::vector<std::uint8_t> Encoder::MakeEcBytes(const std::vector<std::uint8_t>& data, std::int32_t ecCount) {
    // Appends ecCount zero words to the data, lets the RsEncoder fill them in place, and returns
    // just those words; a negative ecCount adds no room.
    std::vector<std::int32_t> words(data.begin(), data.end());
    words.resize(data.size() + static_cast<std::size_t>(std::max(ecCount, 0)), 0);
    RsEncoder rs;
    rs.Init(QrField());
    rs.Encode(words, ecCount);
    return std::vector<std::uint8_t>(words.begin() + static_cast<std::ptrdiff_t>(data.size()), words.end());
}

void Encoder::InterleaveEcBytes(const BitVector& bits, std::int32_t total, std::int32_t data, std::int32_t blocks,
                                BitVector& result) {
    // The data code word count must equal the bit vector's length in whole bytes. The lambda gives
    // Interleave each block's EC bytes, and the interleaved bytes are appended to result, which is
    // not cleared first.
    if (data != bits.SizeInBytes()) Fail(ClassName(), "交错容错字节", "位数和数据字节数不匹配");
    const auto plain = [](const std::uint8_t* d, std::int32_t n, std::int32_t e, std::uint8_t* out) {
        const auto ec = MakeEcBytes(std::vector<std::uint8_t>(d, d + n), e);
        std::copy(ec.begin(), ec.end(), out);
    };
    std::vector<std::uint8_t> out, ec;
    std::vector<BlockSpan> spans;
    Interleave(bits.Bytes().data(), total, data, blocks, plain, out, spans, ec);
    for (std::uint8_t b : out) result.AppendBits(b, 8);
}

std::int32_t Encoder::MaskPenalty(const ByteMatrix& matrix) { return MaskHelper::MaskPenalty(matrix); }

std::int32_t Encoder::ChooseMaskPattern(const BitVector& finalBits, const EcLevel& level, std::int32_t version,
                                        ByteMatrix& matrix) {
    const MatrixApply apply;
    // Lays out the whole symbol for each of the eight masks; the strict comparison keeps the
    // lowest mask number on a tie.
    std::int32_t best = -1;
    std::int32_t minimum = 0x7FFFFFFF;
    for (std::int32_t m = 0; m < 8; ++m) {
        apply.BuildSymbol(finalBits, level, version, m, matrix);
        const std::int32_t penalty = MaskPenalty(matrix);
        if (penalty < minimum) {
            minimum = penalty;
            best = m;
        }
    }
    return best;
}

void Encoder::Encode(std::string_view text, const EcLevel& level, QrCode& record) const {
    BitVector dataBits, bits;
    std::string converted;
    PrepareDataCodewords(text, level, TextForm::Gb18030, false, record, dataBits, bits, converted);
    BitVector finalBits;
    // Interleaving uses the code word and block counts that PrepareDataCodewords stored in record.
    InterleaveEcBytes(bits, record.GetTotalCodewords(), record.GetDataCodewords(), record.GetBlockCount(), finalBits);
    ByteMatrix matrix(record.GetDimension(), record.GetDimension());
    record.SetMaskPattern(ChooseMaskPattern(finalBits, record.GetEcLevel(), record.GetVersion(), matrix));
    // Rebuilt with the chosen mask because ChooseMaskPattern leaves matrix holding the layout of
    // the last mask tried, mask 7.
    MatrixApply().BuildSymbol(finalBits, record.GetEcLevel(), record.GetVersion(), record.GetMaskPattern(), matrix);
    record.SetMatrix(std::move(matrix));
    if (!record.IsValid()) Fail(ClassName(), "编码", "无效的二维码");
}

}  // namespace pixmond

/*
 * Builds a byte-mode QR matrix from raw bytes by driving the encoder's steps in order: the record
 * is sized first, then mode indicator, length and bytes are appended, the bits are terminated,
 * interleaved with error correction, a mask is chosen, and the symbol is laid out.
 */
#include "support/raw_symbol.h"

#include <stdexcept>

#include "codewords/encoder.h"
#include "symbol/matrix_apply.h"

namespace testsupport {

pixmond::ByteMatrix SymbolOfBytes(std::string_view bytes, char level) {
    using pixmond::Encoder;
    const auto& levels = pixmond::EcLevels();
    const std::string_view letters = "LMQH";
    // The letter's position in "LMQH" picks the entry of levels.byIndex; any other letter throws.
    const auto index = letters.find(level);
    if (index == std::string_view::npos) throw std::invalid_argument("no such level");
    const pixmond::EcLevel& ecLevel = levels.byIndex[index];
    const pixmond::Mode& byte = pixmond::Modes().byte;
    pixmond::QrCode record;
    Encoder::InitQrCode(static_cast<std::int32_t>(bytes.size()), ecLevel, byte, record);
    pixmond::BitVector bits;
    Encoder::AppendModeIndicator(byte, bits);
    Encoder::AppendLengthInfo(static_cast<std::int32_t>(bytes.size()), record.GetVersion(), byte, bits);
    // The cast to unsigned char keeps bytes above 0x7F from sign-extending before their 8 bits are
    // appended.
    for (const char c : bytes) bits.AppendBits(static_cast<unsigned char>(c), 8);
    Encoder::TerminateDataBits(record.GetDataCodewords(), bits);
    pixmond::BitVector final;
    Encoder::InterleaveEcBytes(bits, record.GetTotalCodewords(), record.GetDataCodewords(), record.GetBlockCount(),
                               final);
    pixmond::ByteMatrix matrix(record.GetDimension(), record.GetDimension());
    // The mask is chosen first and then passed to BuildSymbol, which fills the same matrix.
    const std::int32_t mask = Encoder::ChooseMaskPattern(final, record.GetEcLevel(), record.GetVersion(), matrix);
    pixmond::MatrixApply().BuildSymbol(final, record.GetEcLevel(), record.GetVersion(), mask, matrix);
    return matrix;
}

}  // namespace testsupport

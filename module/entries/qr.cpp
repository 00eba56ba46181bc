/*
 * Turns a UTF-8 text and a level into a Symbol, and, for picture requests, pairs it with the
 * checked picture size. Encode and EncodeForPicture make the shared checks first: spaces, level,
 * and for pictures both sides. They then hand over to SymbolBuilder::Build. Build refuses
 * malformed UTF-8 and overlong texts, encodes into the workspace's record, and copies the matrix
 * and its figures into a Symbol that owns them. The overloads without a workspace make a fresh one
 * for each call.
 */
#include "pixmond/qr.h"

#include "codewords/encode_buffers.h"
#include "codewords/encoder.h"
#include "entries/request_checks.h"
#include "entries/gb18030_entry.h"
#include "pixmond/text.h"

namespace pixmond {
namespace {

// No symbol holds more than 7089 characters (digits, at level L in version 40), so a longer
// text is refused before its bits are built; the refusal is the one the version choice makes.
constexpr std::size_t kLongestText = 7089;

// Indexes the level table by the enum value; callers check the range first with IsLevel.
const EcLevel& ToEcLevel(Level level) { return EcLevels().byIndex[static_cast<std::size_t>(level)]; }

// Refuses values below L or above H, such as a Level cast from an out-of-range integer, before
// they can index byIndex.
bool IsLevel(Level level) noexcept {
    const auto i = static_cast<int>(level);
    return i >= static_cast<int>(Level::L) && i <= static_cast<int>(Level::H);
}

// Any mode that is neither numeric nor alphanumeric is reported as Byte.
DataMode ToDataMode(const Mode& mode) {
    if (mode == Modes().numeric) return DataMode::Numeric;
    if (mode == Modes().alphanumeric) return DataMode::Alphanumeric;
    return DataMode::Byte;
}

}  // namespace

// Fills a Symbol from the encoder's record; the only way a Symbol is made.
class SymbolBuilder {
public:
    // Precondition (checked by the callers): spaces and level already checked.
    static Symbol Build(std::string_view utf8, Level level, EncodeOptions options, Workspace& workspace) {
        // Checked before the length, so a malformed text is reported with its byte offset even
        // when it is also too long.
        if (const auto fault = FindUtf8Fault(utf8)) {
            FailureDetail d;
            d.textFault = TextFault::NotUtf8;
            d.offset = static_cast<std::int64_t>(fault->offset);
            Fail(FailureKind::BadText, ModuleName(), "编码()", InvalidUtf8Message(*fault), d);
        }
        // Compares bytes, not characters: 7090 ASCII digits fail here, with the mode ChooseMode
        // picks and the asked level, so the report matches the one the version choice would give.
        if (utf8.size() > kLongestText)
            Encoder::FailTooLong(static_cast<std::int64_t>(utf8.size()), Encoder::ChooseMode(utf8), ToEcLevel(level));
        // The workspace's record: its matrix keeps its storage from one encode to the next.
        EncodeBuffers& buffers = WorkspaceAccess::Buffers(workspace);
        QrCode& record = buffers.record;
        Encoder().EncodeFast(utf8, ToEcLevel(level), record, buffers, TextForm::Utf8, options.utf8Eci);
        Symbol s;
        const ByteMatrix& matrix = record.GetMatrix();
        // Copied, because the workspace record's matrix is overwritten by the next encode that
        // uses the same workspace.
        s.modules_.assign(matrix.Data().begin(), matrix.Data().end());
        s.size_ = matrix.GetWidth();
        s.version_ = record.GetVersion();
        s.mask_ = record.GetMaskPattern();
        s.level_ = level;
        s.mode_ = ToDataMode(record.GetMode());
        s.totalCodewords_ = record.GetTotalCodewords();
        s.dataCodewords_ = record.GetDataCodewords();
        s.ecCodewords_ = record.GetEcCodewords();
        s.blockCount_ = record.GetBlockCount();
        // The input's UTF-8 byte count, not a codeword count.
        s.dataBytes_ = static_cast<int>(utf8.size());
        return s;
    }
};

Symbol Encode(std::string_view utf8, Level level, EncodeOptions options, Workspace& workspace) {
    CheckNotOnlySpaces(utf8, TextForm::Utf8);
    if (!IsLevel(level)) FailBadLevel();
    return SymbolBuilder::Build(utf8, level, options, workspace);
}

// Makes a new workspace on every call; callers that encode repeatedly can pass their own to reuse
// its storage.
Symbol Encode(std::string_view utf8, Level level, EncodeOptions options) {
    Workspace workspace;
    return Encode(utf8, level, options, workspace);
}

// Byte breaks out of the switch, so it, and any value outside the enum, gets the byte mode's name.
std::string_view ModeName(DataMode mode) {
    switch (mode) {
        case DataMode::Numeric: return Modes().numeric.Name();
        case DataMode::Alphanumeric: return Modes().alphanumeric.Name();
        case DataMode::Byte: break;
    }
    return Modes().byte.Name();
}

std::optional<Level> LevelFromName(std::string_view name) noexcept {
    // Exactly one character with no trimming: "", " L" and "Low" are all refused.
    if (name.size() != 1) return std::nullopt;
    switch (name[0]) {
        case 'L': case 'l': return Level::L;
        case 'M': case 'm': return Level::M;
        case 'Q': case 'q': return Level::Q;
        case 'H': case 'h': return Level::H;
        default: return std::nullopt;
    }
}

// Checks run in the order spaces, level, sides; then Build checks the UTF-8. So an oversized
// request with bad text fails as BadSize.
SizedSymbol EncodeForPicture(std::string_view utf8, std::string_view levelName, std::optional<std::int64_t> width,
                             std::optional<std::int64_t> height, EncodeOptions options, Workspace& workspace) {
    CheckNotOnlySpaces(utf8, TextForm::Utf8);
    const std::optional<Level> level = LevelFromName(levelName);
    if (!level) FailBadLevel();
    const CheckedSize size = CheckPictureSides(width, height);
    return SizedSymbol{SymbolBuilder::Build(utf8, *level, options, workspace), size.width, size.height};
}

SizedSymbol EncodeForPicture(std::string_view utf8, std::string_view levelName, std::optional<std::int64_t> width,
                             std::optional<std::int64_t> height, EncodeOptions options) {
    Workspace workspace;
    return EncodeForPicture(utf8, levelName, width, height, options, workspace);
}

}  // namespace pixmond

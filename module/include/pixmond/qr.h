#pragma once
// The module for programmers: a UTF-8 text in, an immutable symbol out.
//
// Three levels, each built on the one below:
//  - Encode(text): the window's rules at level H;
//  - Encode(text, level): any level;
//  - EncodeForPicture(text, level name, width, height): the whole check of a picture request as
//    the GB18030 entry makes it, for programs that take the level and size as typed.
// Every function here is reentrant: no process-wide state is written, and calls from many
// threads at once are safe and do not wait for each other. Each has a form that takes the
// caller's Workspace (pixmond/workspace.h), whose buffers it reuses: with one, an encode
// allocates nothing but the symbol it returns. Failures throw ModuleFailure, whose kind()
// tells them apart.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "pixmond/failure.h"
#include "pixmond/workspace.h"

namespace pixmond {

enum class Level { L, M, Q, H };
// How the symbol carries the text: digits only; digits, capitals and " $%*+-./:" with at least
// one that is not a digit; or the UTF-8 bytes as they are.
enum class DataMode { Numeric, Alphanumeric, Byte };

// One finished QR symbol. Immutable; copies and moves are plain value copies and moves (a move
// takes the modules without copying them).
class Symbol {
public:
    // Modules per side: 17 + 4 × version (21 to 177).
    int size() const noexcept { return size_; }
    // Whether the module in column x, row y (both from 0) is dark.
    // Precondition (not checked): 0 <= x < size(), 0 <= y < size().
    bool dark(int x, int y) const noexcept { return modules_[Index(x, y)] != 0; }
    // Row y: size() bytes, 1 dark, 0 light, valid as long as the symbol lives.
    // Precondition (not checked): 0 <= y < size().
    std::span<const std::uint8_t> row(int y) const noexcept {
        return {modules_.data() + Index(0, y), static_cast<std::size_t>(size_)};
    }

    int version() const noexcept { return version_; }  // 1 to 40
    int mask() const noexcept { return mask_; }        // 0 to 7
    Level level() const noexcept { return level_; }
    DataMode mode() const noexcept { return mode_; }
    int totalCodewords() const noexcept { return totalCodewords_; }
    int dataCodewords() const noexcept { return dataCodewords_; }
    int ecCodewords() const noexcept { return ecCodewords_; }
    int blockCount() const noexcept { return blockCount_; }
    // The length of the data as the symbol carries it: digits, characters of the alphanumeric
    // set, or UTF-8 bytes; for each mode the length of the text in bytes.
    int dataBytes() const noexcept { return dataBytes_; }

private:
    friend class SymbolBuilder;
    Symbol() = default;
    std::size_t Index(int x, int y) const noexcept {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x);
    }

    std::vector<std::uint8_t> modules_;
    int size_ = 0;
    int version_ = 0;
    int mask_ = 0;
    Level level_ = Level::H;
    DataMode mode_ = DataMode::Byte;
    int totalCodewords_ = 0;
    int dataCodewords_ = 0;
    int ecCodewords_ = 0;
    int blockCount_ = 0;
    int dataBytes_ = 0;
};

// How a text is carried beyond its mode and level.
struct EncodeOptions {
    // An ECI header for UTF-8 (designator 26) before a text in byte mode, so that readers need
    // not guess the encoding (many read short Chinese texts without one as Latin-1 or Shift
    // JIS). Its 12 bits count with the data, so a text near a version's end may take the next
    // version. Texts in the numeric and alphanumeric modes read alike everywhere and get none.
    // Off: the symbol is exactly the one without the option.
    bool utf8Eci = false;
};

// The symbol of a UTF-8 text at a level: the same mode, version, mask and modules as the
// GB18030 entry (EncodeText) gives for the same text in GB18030, except that byte mode carries
// the UTF-8 bytes as they are, so texts GB18030 cannot hold are encoded too (and, with
// options.utf8Eci, says so in an ECI header).
//  utf8:  any bytes; any length (a text longer than the largest symbol holds is refused).
//  level: one of the four enumerators.
// Checks, in this order:
//  - nothing but spaces (0x20 and U+3000), or empty: kind EmptyText, source "二维码模块",
//    method "编码()", message "没有编码内容";
//  - a level value outside the enumeration: kind BadLevel, source "二维码模块", method
//    "创建二维码()", message "容错等级必须为L、M、Q、H四个之一。";
//  - not well-formed UTF-8 (overlong forms, surrogates, values above U+10FFFF and a character
//    cut off at the end included): kind BadText, source "二维码模块", method "编码()",
//    message "文本不是有效的UTF-8编码，含有无效字节。字节偏移：" or "…以不完整的字符结束。
//    字节偏移：" and the offset of the first byte that does not start a well-formed character;
//  - more than version 40 holds at the level: kind TooLong, source "编码类", method
//    "初始化二维码", empty message.
// workspace: the caller's scratch, used by one call at a time; without it the call makes its own.
Symbol Encode(std::string_view utf8, Level level = Level::H, EncodeOptions options = {});
Symbol Encode(std::string_view utf8, Level level, EncodeOptions options, Workspace& workspace);

// The module's name for a mode, as its reports and the window say it: "数字", "字母数字" or
// "字节" (the byte mode's name for a value outside the enumeration too).
std::string_view ModeName(DataMode mode);

// The level a name gives: "L", "M", "Q" or "H" in either case, nothing trimmed; nullopt for
// anything else.
std::optional<Level> LevelFromName(std::string_view name) noexcept;

// A symbol with the picture size its request comes to.
struct SizedSymbol {
    Symbol symbol;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A picture request checked in the order of the GB18030 entry (CheckAndEncode) and encoded:
//  - spaces only or empty: as Encode;
//  - levelName not a level (LevelFromName): kind BadLevel, as Encode;
//  - width or height above kMaxDrawnPictureSide (16384): kind BadSize, source "二维码模块", method
//    "创建二维码()", message naming the limit and the size asked for;
//  - then Encode's own checks.
// width, height: any value; omitted, 0 or less: kDefaultPictureSide (100).
// workspace: as for Encode.
SizedSymbol EncodeForPicture(std::string_view utf8, std::string_view levelName, std::optional<std::int64_t> width,
                             std::optional<std::int64_t> height, EncodeOptions options = {});
SizedSymbol EncodeForPicture(std::string_view utf8, std::string_view levelName, std::optional<std::int64_t> width,
                             std::optional<std::int64_t> height, EncodeOptions options, Workspace& workspace);

// Builds the module's process-wide tables (levels, modes, the GF(256) field) now rather than
// on first use, so that a program can do it before its first window opens. Calling it again
// does nothing; every entry also builds them on first use, once, thread-safely.
void ModuleInit();

}  // namespace pixmond

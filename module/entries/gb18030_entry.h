#ifndef PIXMOND_ENTRIES_GB18030_ENTRY_H
#define PIXMOND_ENTRIES_GB18030_ENTRY_H
// The GB18030 entry and its record API: from a text to the bytes of a 24-bit BMP picture of its
// QR symbol, the record it leaves, and the picture steps on such a record.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ec_level.h"
#include "base/byte_matrix.h"
#include "codewords/qr_code.h"
#include "pixmond/colour.h"
#include "pixmond/picture.h"
#include "pixmond/qr.h"  // ModuleInit
#include "pixmond/workspace.h"

namespace pixmond {

// The public entry.
//  text:   GB18030 bytes (GBK texts are the same bytes); any length the largest symbol holds.
//  level:  "L", "M", "Q" or "H", ASCII letters in either case, nothing trimmed; omitted: L.
//  width:  omitted or <= 0: 100; above kMaxDrawnPictureSide: failure.
//  height: the same.
//  background, foreground: 0x00BBGGRR.
// Returns a whole BMP file of width × height pixels. Records both colours first (process-wide,
// as BackgroundColour() and ForegroundColour() report them), then checks in this order:
//  - the text is empty once spaces (0x20 and the ideographic space A1A1) are removed:
//    source "二维码模块", method "编码()", message "没有编码内容";
//  - the level matches none of L, M, Q, H: method "创建二维码()",
//    message "容错等级必须为L、M、Q、H四个之一。";
//  - a side is larger than kMaxDrawnPictureSide: method "创建二维码()", message naming the size;
// then encodes (the text too long for version 40 fails with source "编码类",
// method "初始化二维码", empty message; invalid GB18030 fails naming the byte offset).
// Calls are serialised: concurrent calls are safe but run one at a time, and each leaves its
// symbol in the process-wide record that SharedQrCode() copies.
std::vector<std::uint8_t> CreateQrCode(std::string_view text, std::optional<std::string_view> level,
                                       std::optional<std::int64_t> width, std::optional<std::int32_t> height,
                                       Colour background, Colour foreground);

// The same checks and picture, with no process-wide state touched: the symbol goes into the
// caller's record and the colours are only used for drawing. Safe to call from many threads
// at once, each with its own record and workspace. workspace: the caller's scratch
// (pixmond/workspace.h), which a worker keeps from one call to the next; nullptr: the call makes
// its own.
std::vector<std::uint8_t> CreateQrCodeInto(QrCode& record, std::string_view text,
                                           std::optional<std::string_view> level,
                                           std::optional<std::int64_t> width,
                                           std::optional<std::int32_t> height, Colour background,
                                           Colour foreground, Workspace* workspace = nullptr);

// The checks of CreateQrCodeInto, in the same order with the same failures, and the encode into
// the record, without drawing: for programs that draw the symbol themselves. Returns the
// picture size the request comes to (defaults applied).
struct CheckedSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
CheckedSize CheckAndEncode(QrCode& record, std::string_view text, std::optional<std::string_view> level,
                           std::optional<std::int64_t> width, std::optional<std::int32_t> height,
                           Workspace* workspace = nullptr);

// The level that a level text chooses (omitted: L); fails as CreateQrCode does.
EcLevel LevelFromText(std::optional<std::string_view> level);

// Encodes a text at a level into the record: mode, version, code words, mask and matrix.
// No spaces test here: only the encoder's own failures. Reentrant. workspace: as for
// CreateQrCodeInto.
void EncodeText(std::string_view text, const EcLevel& level, QrCode& record, Workspace* workspace = nullptr);

// Encodes the text at the level into the record and returns its symbol scaled to width ×
// height with the quiet zone (see ScaleMatrix). Preconditions (not checked): 1 <= width,
// height <= kMaxDrawnPictureSide.
ByteMatrix EncodeAndScale(std::string_view text, const EcLevel& level, std::int32_t width, std::int32_t height,
                          QrCode& record);

// A copy of the process-wide record as the last CreateQrCode left it.
QrCode SharedQrCode();
Colour BackgroundColour();
Colour ForegroundColour();

// The symbol enlarged by a whole factor with a quiet zone of 2 modules on each side, centred in
// a grid of max(W, dimension + 4) × max(H, dimension + 4) cells of 0 (light) and 1 (dark).
// Only cells holding exactly 1 are dark. An odd remainder leaves the extra column on the right
// and the extra row at the bottom.
// Preconditions (not checked): the record holds a matrix; 1 <= W, H <= kMaxDrawnPictureSide.
ByteMatrix ScaleMatrix(const QrCode& record, std::int32_t width, std::int32_t height);

// A whole BMP file of width × height pixels: 54-byte header, no colour table, rows bottom-up,
// 3 bytes per pixel in the order blue, green, red, each row padded with zeros to a multiple of
// 4 bytes. Pixel (x, y) takes the foreground colour where grid cell (x, y) is 1.
// Preconditions (not checked): 1 <= width <= grid width, 1 <= height <= grid height.
std::vector<std::uint8_t> MatrixToPicture(const ByteMatrix& grid, std::int32_t width, std::int32_t height,
                                          Colour background, Colour foreground);

// The same bytes as MatrixToPicture(ScaleMatrix(record, width, height), width, height, ...),
// drawn straight from the symbol without the intermediate grid.
// Preconditions (not checked): the record holds a matrix; 1 <= width, height <= kMaxDrawnPictureSide.
std::vector<std::uint8_t> DrawPicture(const QrCode& record, std::int32_t width, std::int32_t height, Colour background,
                                      Colour foreground);

}  // namespace pixmond

#endif  // PIXMOND_ENTRIES_GB18030_ENTRY_H

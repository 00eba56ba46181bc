// The module's entry and its process-wide state.
#include <mutex>
#include <string>

#include "codewords/encode_buffers.h"
#include "codewords/encoder.h"
#include "arithmetic/gf256.h"
#include "entries/request_checks.h"
#include "entries/gb18030_entry.h"
#include "pixmond/failure.h"
#include "pixmond/picture.h"
#include "pixmond/qr.h"

namespace pixmond {
namespace {

// One set per process: the record every CreateQrCode fills and the colours it last recorded.
// The lock keeps two calls from writing them at once.
struct ModuleState {
    // Every field below is read or written only while this lock is held: CreateQrCode holds it for
    // the whole encode, and the three getters hold it for their copy.
    std::mutex lock;
    QrCode sharedQrCode;
    // Scratch reused by each CreateQrCode call; the lock keeps any two calls from sharing it at
    // once.
    Workspace workspace;
    Colour backgroundColour = 0;
    Colour foregroundColour = 0;
};

// A function-local static, built once on first use; ModuleInit calls this early so the first use
// happens before any request.
ModuleState& State() {
    static ModuleState state;
    return state;
}

}  // namespace

EcLevel LevelFromText(std::optional<std::string_view> level) {
    // Only an omitted level defaults to L; an empty or padded text goes to LevelFromName and
    // fails.
    if (!level) return EcLevels().L;
    const std::optional<Level> named = LevelFromName(*level);
    if (!named) FailBadLevel();
    return EcLevels().byIndex[static_cast<std::size_t>(*named)];
}

void EncodeText(std::string_view text, const EcLevel& level, QrCode& record, Workspace* workspace) {
    // Without a workspace, a local one is made for this call alone, and the call repeats with its
    // address so that a single encode path stays.
    if (!workspace) {
        Workspace own;
        EncodeText(text, level, record, &own);
        return;
    }
    Encoder().EncodeFast(text, level, record, WorkspaceAccess::Buffers(*workspace));
}

ByteMatrix EncodeAndScale(std::string_view text, const EcLevel& level, std::int32_t width, std::int32_t height,
                          QrCode& record) {
    // No workspace is passed, so each call encodes with scratch of its own.
    EncodeText(text, level, record);
    return ScaleMatrix(record, width, height);
}

CheckedSize CheckAndEncode(QrCode& record, std::string_view text, std::optional<std::string_view> level,
                           std::optional<std::int64_t> width, std::optional<std::int32_t> height,
                           Workspace* workspace) {
    // Spaces, then level, then sides, all before the encode, so a refused request leaves the
    // record as it was.
    CheckNotOnlySpaces(text, TextForm::Gb18030);
    const EcLevel chosen = LevelFromText(level);
    const CheckedSize size = CheckPictureSides(width, height);
    EncodeText(text, chosen, record, workspace);
    return size;
}

std::vector<std::uint8_t> CreateQrCodeInto(QrCode& record, std::string_view text, std::optional<std::string_view> level,
                                           std::optional<std::int64_t> width, std::optional<std::int32_t> height,
                                           Colour background, Colour foreground, Workspace* workspace) {
    const CheckedSize size = CheckAndEncode(record, text, level, width, height, workspace);
    // Straight from the symbol: the same bytes as drawing the scaled grid, without building it.
    return DrawPicture(record, size.width, size.height, background, foreground);
}

std::vector<std::uint8_t> CreateQrCode(std::string_view text, std::optional<std::string_view> level,
                                       std::optional<std::int64_t> width, std::optional<std::int32_t> height,
                                       Colour background, Colour foreground) {
    ModuleState& s = State();
    const std::lock_guard<std::mutex> guard(s.lock);
    // The colours are stored before any check, so a request that then fails still changes what
    // BackgroundColour and ForegroundColour report.
    s.backgroundColour = background;
    s.foregroundColour = foreground;
    return CreateQrCodeInto(s.sharedQrCode, text, level, width, height, s.backgroundColour, s.foregroundColour,
                            &s.workspace);
}

void ModuleInit() {
    State();
    EcLevels();
    Modes();
    QrField();
}

QrCode SharedQrCode() {
    ModuleState& s = State();
    const std::lock_guard<std::mutex> guard(s.lock);
    // A copy taken under the lock, so the caller never sees a record that a concurrent
    // CreateQrCode is half-way through writing.
    return s.sharedQrCode;
}

Colour BackgroundColour() {
    ModuleState& s = State();
    const std::lock_guard<std::mutex> guard(s.lock);
    return s.backgroundColour;
}

Colour ForegroundColour() {
    ModuleState& s = State();
    const std::lock_guard<std::mutex> guard(s.lock);
    return s.foregroundColour;
}

}  // namespace pixmond

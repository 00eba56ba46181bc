/*
 * Turns a code's raw bytes into text: kept as they are when valid UTF-8, converted when ToUtf8
 * accepts them as GB18030, and otherwise shown as lowercase hex pairs; EncodingName labels
 * whichever of the three was chosen.
 */
#include "pixmond/reading/code_text.h"

#include "pixmond/failure.h"
#include "pixmond/text.h"

namespace pixmond::reading {

std::string_view EncodingName(TextEncoding encoding) noexcept {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Gb18030:
            return "GB18030";
        case TextEncoding::Bytes:
            break;
    }
    return "bytes";
}

CodeText DecodeCodeText(std::string_view bytes) {
    // UTF-8 is tried first, so bytes that are valid in both encodings are taken as UTF-8.
    if (!FindInvalidUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8};
    try {
        return {ToUtf8(bytes), TextEncoding::Gb18030};
    } catch (const ModuleFailure&) {
        // Not GB18030 either: the refusal only says where, and bytes are all that is left.
    }
    return {HexBytes(bytes, " "), TextEncoding::Bytes};
}

std::string HexBytes(std::string_view bytes, std::string_view separator) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    if (bytes.empty()) return out;
    // Two digits and a separator per byte reserves one separator more than needed: three bytes
    // with " " reserve 9 for the 8 characters of a string like "0a 1b 2c".
    out.reserve(bytes.size() * (2 + separator.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) out += separator;
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

}  // namespace pixmond::reading

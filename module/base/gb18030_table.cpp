#include "base/gb18030_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "pixmond/text.h"
#include "base/utf8.h"

namespace pixmond::detail {
namespace {

// Four-byte codes numbered from 0x81308130 up, the fourth byte counting fastest: `count` codes
// from `linear` on stand for the code points from `codePoint` on.
struct FourByteRun {
    std::uint32_t linear;
    std::uint32_t codePoint;
    std::uint32_t count;
};
struct TwoByteAbove {
    std::uint32_t codePoint;
    std::uint16_t slot;
};

#include "gb18030_table.inc"

constexpr std::size_t kTrails = 190;

// The slot of a two-byte code in kTwoByte, or -1 when the trail byte cannot follow a lead.
int TwoByteSlot(unsigned lead, unsigned trail) {
    if (trail < 0x40 || trail == 0x7F || trail > 0xFE) return -1;
    return static_cast<int>((lead - 0x81) * kTrails + trail - (trail < 0x80 ? 0x40 : 0x41));
}

// The encoding direction, built from the tables the first time it is needed.
struct Reverse {
    std::array<std::uint16_t, 0x10000> twoByte{};  // slot + 1 of a BMP character, 0 if none
    std::vector<FourByteRun> fourByte;               // in the order of the code point

    Reverse() : fourByte(std::begin(kFourByteRuns), std::end(kFourByteRuns)) {
        for (std::size_t slot = 0; slot < std::size(kTwoByte); ++slot)
            if (kTwoByte[slot]) twoByte[kTwoByte[slot]] = static_cast<std::uint16_t>(slot + 1);
        std::sort(fourByte.begin(), fourByte.end(),
                  [](const FourByteRun& a, const FourByteRun& b) { return a.codePoint < b.codePoint; });
    }
};

const Reverse& ReverseTables() {
    static const Reverse tables;
    return tables;
}

void AppendTwoByte(std::size_t slot, std::string& out) {
    const auto lead = static_cast<unsigned>(slot / kTrails), trail = static_cast<unsigned>(slot % kTrails);
    out += static_cast<char>(0x81 + lead);
    out += static_cast<char>(trail < 0x3F ? 0x40 + trail : 0x41 + trail);
}

// Appends the GB18030 form of a code point; false when it has none.
bool AppendGb18030(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return true;
    }
    const Reverse& r = ReverseTables();
    if (cp < 0x10000 && r.twoByte[cp]) {
        AppendTwoByte(r.twoByte[cp] - 1u, out);
        return true;
    }
    if (cp >= 0x10000) {
        const auto* above = std::find_if(std::begin(kTwoByteAbove), std::end(kTwoByteAbove),
                                         [cp](const TwoByteAbove& a) { return a.codePoint == cp; });
        if (above != std::end(kTwoByteAbove)) {
            AppendTwoByte(above->slot, out);
            return true;
        }
    }
    auto run = std::upper_bound(r.fourByte.begin(), r.fourByte.end(), cp,
                                [](std::uint32_t c, const FourByteRun& x) { return c < x.codePoint; });
    if (run == r.fourByte.begin()) return false;
    --run;
    if (cp - run->codePoint >= run->count) return false;
    std::uint32_t linear = run->linear + (cp - run->codePoint);
    char bytes[4];
    bytes[3] = static_cast<char>(0x30 + linear % 10);
    linear /= 10;
    bytes[2] = static_cast<char>(0x81 + linear % 126);
    linear /= 126;
    bytes[1] = static_cast<char>(0x30 + linear % 10);
    bytes[0] = static_cast<char>(0x81 + linear / 10);
    out.append(bytes, 4);
    return true;
}

// The code point of the character at in[i] in GB18030 and its length, or where it stops.
struct Decoded {
    std::uint32_t codePoint = 0;
    std::size_t length = 0;  // 0: not a character
    bool cutShort = false;
};

Decoded DecodeGb18030(std::string_view in, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[i + k]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    if (lead == 0x80 || lead == 0xFF) return {};
    // A lead byte with too few bytes after it is cut short, whatever those bytes are, as the C
    // library's converter has it.
    if (in.size() - i < 2) return {0, 0, true};
    const unsigned second = byte(1);
    if (second >= 0x30 && second <= 0x39) {
        if (in.size() - i < 4) return {0, 0, true};
        const unsigned third = byte(2), fourth = byte(3);
        if (third < 0x81 || third > 0xFE || fourth < 0x30 || fourth > 0x39) return {};
        const std::uint32_t linear = (((lead - 0x81) * 10 + (second - 0x30)) * 126 + (third - 0x81)) * 10 + (fourth - 0x30);
        const auto* run = std::upper_bound(std::begin(kFourByteRuns), std::end(kFourByteRuns), linear,
                                           [](std::uint32_t l, const FourByteRun& x) { return l < x.linear; });
        if (run == std::begin(kFourByteRuns)) return {};
        --run;
        if (linear - run->linear >= run->count) return {};
        return {run->codePoint + (linear - run->linear), 4};
    }
    const int slot = TwoByteSlot(lead, second);
    if (slot < 0) return {};
    if (kTwoByte[slot]) return {kTwoByte[slot], 2};
    for (const TwoByteAbove& a : kTwoByteAbove)
        if (a.slot == slot) return {a.codePoint, 2};
    return {};
}

}  // namespace

std::optional<ConversionStop> Gb18030ToUtf8ByTable(std::string_view gb18030, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < gb18030.size();) {
        const Decoded d = DecodeGb18030(gb18030, i);
        if (!d.length) return ConversionStop{i, d.cutShort};
        AppendUtf8(d.codePoint, out);
        i += d.length;
    }
    return std::nullopt;
}

std::optional<ConversionStop> Utf8ToGb18030ByTable(std::string_view utf8, std::string& out) {
    out.clear();
    // The text is well formed up to its first fault, so the characters before it need no checks.
    const auto fault = FindUtf8Fault(utf8);
    const std::size_t end = fault ? fault->offset : utf8.size();
    for (std::size_t i = 0; i < end;) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t cp = n == 1 ? lead : lead & (0x7Fu >> n);
        for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        if (!AppendGb18030(cp, out)) return ConversionStop{i, false};
        i += n;
    }
    if (fault) return ConversionStop{fault->offset, fault->cutShort};
    return std::nullopt;
}

}  // namespace pixmond::detail

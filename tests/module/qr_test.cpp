// The UTF-8 entry: the same symbol as the GB18030 entry on thousands of seeded texts, its
// refusals and their kinds, and symbols read back by zbar, texts GB18030 cannot hold included.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "pixmond/gb18030.h"
#include "pixmond/qr.h"
#include "base/version.h"
#include "support/failure_of.h"
#include "support/utf8.h"
#include "support/zbar_reader.h"

using namespace pixmond;
using testsupport::FailureOf;
using testsupport::Record;

using testsupport::AppendUtf8;

namespace {

enum class Kind { Digits, Alphanumeric, Ascii, Chinese, AnyCharacter };

// Characters of one kind; every kind but Digits also yields texts of the narrower kinds now and
// then, so mode choice meets mixed texts as well.
char32_t Draw(Kind kind, std::mt19937& rng) {
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    static constexpr std::string_view kAlphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    switch (kind) {
        case Kind::Digits:
            return U'0' + pick(10);
        case Kind::Alphanumeric:
            return static_cast<char32_t>(kAlphanumeric[pick(static_cast<std::uint32_t>(kAlphanumeric.size()))]);
        case Kind::Ascii:
            return pick(128);  // control characters and NUL included
        case Kind::Chinese: {
            const std::uint32_t r = pick(10);
            if (r < 6) return 0x4E00 + pick(0x9FA5 - 0x4E00 + 1);
            if (r == 6) return U'\u3000';
            if (r == 7) return 0xFF01 + pick(0x5E);  // full-width forms
            return 0x20 + pick(0x5F);
        }
        case Kind::AnyCharacter:
            while (true) {
                const std::uint32_t r = pick(4);
                const char32_t c = r == 0 ? pick(0x80) : r == 1 ? pick(0x10000) : 0x10000 + pick(0x100000);
                if (c < 0xD800 || c > 0xDFFF) return c;
            }
    }
    return U'?';
}

// The bytes a version 40 symbol holds in byte mode at L, M, Q and H (the standard's table 7).
constexpr std::size_t kVersion40Bytes[4] = {2953, 2331, 1663, 1273};

// Characters each level holds at most for each kind, roughly (version 40), so the lengths drawn
// reach just beyond every capacity.
double RoughCapacity(Kind kind, Level level) {
    const double bytes = static_cast<double>(kVersion40Bytes[static_cast<int>(level)]);
    switch (kind) {
        case Kind::Digits: return bytes * 2.4;
        case Kind::Alphanumeric: return bytes * 1.455;
        case Kind::Ascii: return bytes;
        case Kind::Chinese: return bytes / 2.3;
        case Kind::AnyCharacter: return bytes / 3.2;
    }
    return bytes;
}

std::string Text(Kind kind, std::size_t length, std::mt19937& rng) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) AppendUtf8(s, Draw(kind, rng));
    return s;
}

DataMode ModeOf(const QrCode& record) {
    if (record.GetMode() == Modes().numeric) return DataMode::Numeric;
    if (record.GetMode() == Modes().alphanumeric) return DataMode::Alphanumeric;
    return DataMode::Byte;
}

std::string LevelName(Level level) { return std::string(1, "LMQH"[static_cast<int>(level)]); }

// Empty when the symbol is the record's, module for module and field for field.
std::string Difference(const Symbol& s, const QrCode& r, std::size_t textBytes) {
    if (s.version() != r.GetVersion()) return "version";
    if (s.size() != r.GetDimension() || s.size() != 17 + 4 * s.version()) return "size";
    if (s.mask() != r.GetMaskPattern()) return "mask";
    if (LevelName(s.level()) != r.GetEcLevel().GetName()) return "level";
    if (s.mode() != ModeOf(r)) return "mode";
    if (s.totalCodewords() != r.GetTotalCodewords() || s.dataCodewords() != r.GetDataCodewords() ||
        s.ecCodewords() != r.GetEcCodewords() || s.blockCount() != r.GetBlockCount())
        return "code-word counts";
    if (s.dataBytes() != static_cast<int>(textBytes)) return "data bytes";
    for (int y = 0; y < s.size(); ++y) {
        const auto row = s.row(y);
        if (row.size() != static_cast<std::size_t>(s.size())) return "row length";
        for (int x = 0; x < s.size(); ++x)
            if (row[static_cast<std::size_t>(x)] != r.GetMatrix().Get(x, y) || s.dark(x, y) != (r.GetMatrix().Get(x, y) == 1))
                return "module " + std::to_string(x) + "," + std::to_string(y);
    }
    return "";
}

// A grey picture of the symbol, 4 pixels a module, 4 modules of quiet zone: what zbar reads.
std::optional<std::string> ReadBack(const Symbol& s) {
    constexpr int kScale = 4, kQuiet = 4;
    const int side = (s.size() + 2 * kQuiet) * kScale;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(side) * side, 255);
    for (int y = 0; y < s.size(); ++y)
        for (int x = 0; x < s.size(); ++x)
            if (s.dark(x, y))
                for (int dy = 0; dy < kScale; ++dy)
                    for (int dx = 0; dx < kScale; ++dx)
                        grey[static_cast<std::size_t>((y + kQuiet) * kScale + dy) * side + (x + kQuiet) * kScale + dx] = 0;
    return testsupport::DecodeGrey(grey, side, side);
}

}  // namespace

TEST(Utf8Entry, SameSymbolAsTheGb18030EntryOnSeededTexts) {
    std::mt19937 rng(20261211);
    int compared = 0, bothRefused = 0, unholdable = 0;
    for (Kind kind : {Kind::Digits, Kind::Alphanumeric, Kind::Ascii, Kind::Chinese, Kind::AnyCharacter}) {
        for (Level level : {Level::L, Level::M, Level::Q, Level::H}) {
            const double capacity = RoughCapacity(kind, level);
            for (int i = 0; i < 160; ++i) {
                // Half short to long on a log scale, half near the capacity and a little past it.
                const double length = i % 2 ? std::exp(std::uniform_real_distribution<double>(0, std::log(capacity))(rng))
                                            : std::uniform_real_distribution<double>(0.85, 1.04)(rng) * capacity;
                std::string utf8 = Text(kind, static_cast<std::size_t>(std::max(1.0, length)), rng);
                if (i % 17 == 0) utf8 = " \xE3\x80\x80" + utf8 + "  ";  // spaces around content

                std::string gb18030;
                try {
                    gb18030 = FromUtf8(utf8);
                } catch (const ModuleFailure&) {
                    // No GB18030 form: the UTF-8 entry must still take it, in byte mode (it is not
                    // ASCII), and refuse it only when it is longer than version 40 holds.
                    ++unholdable;
                    if (utf8.size() <= kVersion40Bytes[static_cast<int>(level)]) {
                        try {
                            EXPECT_EQ(Encode(utf8, level).dataBytes(), static_cast<int>(utf8.size()));
                        } catch (const ModuleFailure& e) {
                            ADD_FAILURE() << utf8.size() << " bytes at level " << LevelName(level) << " refused: " << e.what();
                        }
                    } else {
                        EXPECT_EQ(FailureOf([&] { Encode(utf8, level); }).kind, FailureKind::TooLong) << utf8.size();
                    }
                    continue;
                }
                QrCode record;
                std::optional<FailureRecord> oldFailure;
                try {
                    CheckAndEncode(record, gb18030, LevelName(level), std::nullopt, std::nullopt);
                } catch (const ModuleFailure& e) {
                    oldFailure = e.record();
                }
                try {
                    const Symbol symbol = Encode(utf8, level);
                    ASSERT_FALSE(oldFailure) << "only the GB18030 entry refused: " << *oldFailure;
                    ASSERT_EQ(Difference(symbol, record, utf8.size()), "") << "kind " << int(kind) << " text " << utf8;
                    ++compared;
                } catch (const ModuleFailure& e) {
                    ASSERT_TRUE(oldFailure) << "only the UTF-8 entry refused: " << e.what();
                    EXPECT_EQ(e.record(), *oldFailure);
                    EXPECT_EQ(e.kind(), oldFailure->kind);
                    EXPECT_TRUE(e.kind() == FailureKind::TooLong || e.kind() == FailureKind::EmptyText) << e.what();
                    bothRefused += e.kind() == FailureKind::TooLong;
                }
            }
        }
    }
    // Both sides of every capacity were reached, and every mode was compared.
    EXPECT_GT(compared, 2500);
    EXPECT_GT(bothRefused, 100);
    EXPECT_GT(unholdable, 0);
}

// Texts GB18030 cannot hold (U+E78D has no form in glibc's converter) on both sides of each
// level's byte capacity at version 40.
TEST(Utf8Entry, TextsWithoutAGb18030FormHoldAsManyBytesAsAnyOther) {
    const std::string pua = "\xEE\x9E\x8D";
    for (const Level level : {Level::L, Level::M, Level::Q, Level::H}) {
        const std::size_t capacity = kVersion40Bytes[static_cast<int>(level)];
        std::string text;
        while (text.size() + pua.size() <= capacity) text += pua;
        text.append(capacity - text.size(), 'a');
        ASSERT_EQ(text.size(), capacity);
        const Symbol full = Encode(text, level);
        EXPECT_EQ(full.version(), 40) << LevelName(level);
        EXPECT_EQ(full.dataBytes(), static_cast<int>(capacity)) << LevelName(level);
        EXPECT_EQ(FailureOf([&] { Encode(text + "a", level); }).kind, FailureKind::TooLong) << LevelName(level);
    }
}

TEST(Utf8Entry, RefusalsInOrderWithTheirKinds) {
    const std::string digits7090(7090, '7');
    const struct {
        std::string text;
        Level level;
        FailureKind kind;
        FailureRecord record;
    } cases[] = {
        {"", Level::H, FailureKind::EmptyText, Record("二维码模块", "编码()", "没有编码内容")},
        {"   ", Level::L, FailureKind::EmptyText, Record("二维码模块", "编码()", "没有编码内容")},
        {" \xE3\x80\x80\xE3\x80\x80 ", Level::M, FailureKind::EmptyText, Record("二维码模块", "编码()", "没有编码内容")},
        // Spaces come first, then the level, then the text's bytes, then its length.
        {" ", static_cast<Level>(4), FailureKind::EmptyText, Record("二维码模块", "编码()", "没有编码内容")},
        {"\xFF", static_cast<Level>(4), FailureKind::BadLevel,
         Record("二维码模块", "创建二维码()", "容错等级必须为L、M、Q、H四个之一。")},
        {"x", static_cast<Level>(-1), FailureKind::BadLevel,
         Record("二维码模块", "创建二维码()", "容错等级必须为L、M、Q、H四个之一。")},
        {"ab\xFF", Level::H, FailureKind::BadText,
         Record("二维码模块", "编码()", "文本不是有效的UTF-8编码，含有无效字节。字节偏移：2")},
        {"\xE4\xBD\xA0\xE5\xA5", Level::H, FailureKind::BadText,
         Record("二维码模块", "编码()", "文本不是有效的UTF-8编码，以不完整的字符结束。字节偏移：3")},
        {"a\xED\xA0\x80", Level::H, FailureKind::BadText,  // a surrogate
         Record("二维码模块", "编码()", "文本不是有效的UTF-8编码，含有无效字节。字节偏移：1")},
        {"\xC0\xAF", Level::H, FailureKind::BadText,  // overlong '/'
         Record("二维码模块", "编码()", "文本不是有效的UTF-8编码，含有无效字节。字节偏移：0")},
        {"\xF4\x90\x80\x80", Level::H, FailureKind::BadText,  // above U+10FFFF
         Record("二维码模块", "编码()", "文本不是有效的UTF-8编码，含有无效字节。字节偏移：0")},
        {digits7090 + "\xFF", Level::L, FailureKind::BadText,
         Record("二维码模块", "编码()", "文本不是有效的UTF-8编码，含有无效字节。字节偏移：7090")},
        // The standard's byte capacity of version 40: 2953 at L, 1273 at H.
        {std::string(2954, 'a'), Level::L, FailureKind::TooLong, Record("编码类", "初始化二维码", "")},
        {std::string(1274, 'a'), Level::H, FailureKind::TooLong, Record("编码类", "初始化二维码", "")},
        {digits7090, Level::L, FailureKind::TooLong, Record("编码类", "初始化二维码", "")},
        {std::string(1 << 20, '1'), Level::L, FailureKind::TooLong, Record("编码类", "初始化二维码", "")},
    };
    for (const auto& c : cases) {
        try {
            Encode(c.text, c.level);
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 20);
        } catch (const ModuleFailure& e) {
            EXPECT_EQ(e.record(), c.record) << c.text.substr(0, 20);
            EXPECT_EQ(e.kind(), c.kind) << c.text.substr(0, 20);
        }
    }
    EXPECT_EQ(Encode(std::string(2953, 'a'), Level::L).version(), 40);
    EXPECT_EQ(Encode(std::string(1273, 'a'), Level::H).version(), 40);
}

TEST(Utf8Entry, SymbolReadBackByZbar) {
    const struct {
        std::string text;
        Level level;
        DataMode mode;
        int version;
    } cases[] = {
        {"01234567", Level::H, DataMode::Numeric, 1},
        {"HELLO WORLD", Level::Q, DataMode::Alphanumeric, 1},
        {"你好，Pixmond", Level::M, DataMode::Byte, 2},  // 16 bytes and the 3-byte margin pass version 1's 16
        // Private-use characters GB18030 cannot hold here, and a NUL byte.
        {"\xEE\x9E\x8D\xEE\x9E\x8E", Level::H, DataMode::Byte, 1},
        {std::string("a\0b\xF0\x9F\x98\x80", 7), Level::L, DataMode::Byte, 1},
        {std::string(1273, 'z'), Level::H, DataMode::Byte, 40},
    };
    for (const auto& c : cases) {
        const Symbol s = Encode(c.text, c.level);
        EXPECT_EQ(s.level(), c.level);
        EXPECT_EQ(s.mode(), c.mode);
        EXPECT_EQ(s.version(), c.version);
        EXPECT_EQ(s.size(), 17 + 4 * c.version);
        EXPECT_EQ(ReadBack(s), c.text);
    }
    EXPECT_EQ(Encode("x").level(), Level::H);
}

TEST(Utf8Entry, SymbolIsAValue) {
    Symbol a = Encode("first");
    const Symbol copy = a;
    const std::uint8_t* modules = a.row(0).data();
    Symbol moved = std::move(a);
    EXPECT_EQ(moved.row(0).data(), modules);  // a move takes the modules, no copy
    a = Encode("second, longer than the first one");
    EXPECT_EQ(ReadBack(copy), "first");
    EXPECT_EQ(ReadBack(moved), "first");
    EXPECT_EQ(ReadBack(a), "second, longer than the first one");
}

// The names the module's reports and the window use, typed here as the window shows them.
TEST(Utf8Entry, ModeNames) {
    EXPECT_EQ(ModeName(Encode("0123").mode()), "数字");
    EXPECT_EQ(ModeName(Encode("AB 12").mode()), "字母数字");
    EXPECT_EQ(ModeName(Encode("ab").mode()), "字节");
    EXPECT_EQ(ModeName(Encode("二维码").mode()), "字节");
}

TEST(EncodeForPicture, ChecksInTheGb18030EntrysOrder) {
    const FailureRecord spaces = Record("二维码模块", "编码()", "没有编码内容");
    const FailureRecord level = Record("二维码模块", "创建二维码()", "容错等级必须为L、M、Q、H四个之一。");
    const struct {
        std::string text, level;
        std::optional<std::int64_t> width, height;
    } cases[] = {
        {"\xE3\x80\x80", "x", 99999, 99999},
        {"ok", "x", 99999, 1},
        {"ok", "", std::nullopt, std::nullopt},
        {"ok", "HH", 1, 1},
        {"ok", "H", 16385, 1},
        {"ok", "h", 1, 16385},
        {std::string(5000, 'a'), "H", 16385, 1},
        {"\xFF", "H", 16385, 1},
        {std::string(5000, 'a'), "H", 16384, 1},
    };
    for (const auto& c : cases) {
        const std::string gb18030 = FindInvalidUtf8(c.text) ? c.text : FromUtf8(c.text);
        QrCode record;
        const FailureRecord old = FailureOf([&] {
            CheckAndEncode(record, gb18030, c.level, c.width,
                           c.height ? std::optional<std::int32_t>(static_cast<std::int32_t>(*c.height)) : std::nullopt);
        });
        const FailureRecord now = FailureOf([&] { EncodeForPicture(c.text, c.level, c.width, c.height); });
        EXPECT_EQ(now, old) << c.text.substr(0, 10) << " " << c.level;
        EXPECT_EQ(now.kind, old.kind);
    }
    EXPECT_EQ(FailureOf([] { EncodeForPicture(" ", "bad", 1, 1); }), spaces);
    EXPECT_EQ(FailureOf([] { EncodeForPicture("a", "bad", 1, 1); }), level);
    const SizedSymbol sized = EncodeForPicture("size", "q", std::nullopt, -3);
    EXPECT_EQ(sized.width, kDefaultPictureSide);
    EXPECT_EQ(sized.height, kDefaultPictureSide);
    EXPECT_EQ(sized.symbol.level(), Level::Q);
    const SizedSymbol given = EncodeForPicture("size", "L", 300, 16384);
    EXPECT_EQ(given.width, 300);
    EXPECT_EQ(given.height, 16384);
}

TEST(FailureKinds, TheGb18030EntrysRefusals) {
    const struct {
        std::string text, level;
        std::int64_t width;
        FailureKind kind;
    } cases[] = {
        {"  \xA1\xA1", "H", 100, FailureKind::EmptyText},
        {"x", "Z", 100, FailureKind::BadLevel},
        {"x", "H", 16385, FailureKind::BadSize},
        {std::string(1274, 'a'), "H", 100, FailureKind::TooLong},
        {"a\x81", "H", 100, FailureKind::BadText},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureOf([&] { CreateQrCode(c.text, c.level, c.width, 100, kWhite, kBlack); }).kind, c.kind)
            << c.text.substr(0, 10);
    EXPECT_EQ(FailureOf([] { FromUtf8("\xFF"); }).kind, FailureKind::BadText);
    EXPECT_EQ(FailureOf([] { GetVersionByNumber(41); }).kind, FailureKind::Internal);
    EXPECT_EQ(FailureOf([] { FailureReport(); }).kind, FailureKind::Internal);
}

namespace {

// Well-formed UTF-8 from the definition: decode each sequence and refuse overlong forms,
// surrogates and values past U+10FFFF. The offset of the first bad sequence and whether the
// text ends inside a sequence that started well.
std::optional<Utf8Fault> PlainUtf8Fault(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (n == 9) return Utf8Fault{i, false};
        std::uint32_t value = n == 0 ? c : c & (0x3Fu >> n);
        // Whether some ending of the sequence so far, with `left` bytes to come, is a scalar
        // value that needs all n + 1 bytes: nothing overlong, no surrogate, nothing too large.
        const auto possible = [&](std::size_t left) {
            const std::uint32_t low = value << (6 * left), high = low + ((1u << (6 * left)) - 1);
            const std::uint32_t least = n == 0 ? 0 : n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
            return high >= least && low <= 0x10FFFF && !(low >= 0xD800 && high <= 0xDFFF);
        };
        if (!possible(n)) return Utf8Fault{i, false};
        std::size_t k = 1;
        for (; k <= n && i + k < s.size(); ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return Utf8Fault{i, false};
            value = value << 6 | (t & 0x3Fu);
            if (!possible(n - k)) return Utf8Fault{i, false};
        }
        if (k <= n) return Utf8Fault{i, true};
        i += n + 1;
    }
    return std::nullopt;
}

}  // namespace

TEST(Utf8Entry, FaultFinderAgreesWithTheDefinitionOnSeededBytes) {
    std::mt19937 rng(77);
    int faults = 0, cutShort = 0;
    for (int i = 0; i < 20000; ++i) {
        // Runs of ASCII of every length around the eight-byte steps, then a few bytes of anything.
        std::string s(rng() % 40, 'a');
        for (int k = static_cast<int>(rng() % 5); k > 0; --k) s += static_cast<char>(rng() % 2 ? 0x80 + rng() % 0x80 : rng() % 0x100);
        if (rng() % 3 == 0) s += std::string(rng() % 20, 'z');
        const auto expected = PlainUtf8Fault(s);
        const auto found = FindUtf8Fault(s);
        ASSERT_EQ(found.has_value(), expected.has_value()) << i;
        if (!found) continue;
        ASSERT_EQ(found->offset, expected->offset) << i;
        ASSERT_EQ(found->cutShort, expected->cutShort) << i << " " << testing::PrintToString(s.substr(found->offset));
        ++faults;
        cutShort += found->cutShort;
    }
    EXPECT_GT(faults, 5000);
    EXPECT_GT(cutShort, 200);
}

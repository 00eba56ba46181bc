// Every symbol the module builds, read back by a reader written from the standard's placement
// rules (tests/support/symbol_reader.h), module by module: unlike a decoder, it sees a single
// wrong module.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "codewords/encoder.h"
#include "entries/gb18030_entry.h"
#include "pixmond/qr.h"
#include "support/qr_standard.h"
#include "support/symbol_reader.h"

using namespace pixmond;
using testsupport::ReadSymbol;

namespace {

testsupport::SymbolReading Read(const QrCode& r) {
    const ByteMatrix& m = r.GetMatrix();
    return ReadSymbol(m.GetWidth(), [&](int x, int y) { return m.Get(x, y) == 1; });
}

// The interleaved code words of the encoder's own steps for a byte-mode ASCII text.
std::vector<std::uint8_t> EncoderCodewords(const std::string& text, const QrCode& r) {
    BitVector bits;
    Encoder::AppendModeIndicator(r.GetMode(), bits);
    Encoder::AppendLengthInfo(static_cast<std::int32_t>(text.size()), r.GetVersion(), r.GetMode(), bits);
    Encoder::AppendByteMode(text, bits);
    Encoder::TerminateDataBits(r.GetDataCodewords(), bits);
    BitVector final;
    Encoder::InterleaveEcBytes(bits, r.GetTotalCodewords(), r.GetDataCodewords(), r.GetBlockCount(), final);
    const auto& bytes = final.Bytes();
    return {bytes.begin(), bytes.begin() + final.SizeInBytes()};
}

// The data code words of a byte-mode text as the standard builds them: mode 0100, the count
// in 8 bits (versions 1 to 9) or 16, the bytes, the terminator 0000, zeros to the byte, then
// the pad code words 11101100 and 00010001 in turn. With eci, the ECI mode 0111 and the
// designator of UTF-8, 26 in 8 bits, come first.
std::vector<std::uint8_t> StandardDataCodewords(const std::string& text, int version, int dataCodewords,
                                                bool eci = false) {
    std::vector<bool> bits;
    const auto put = [&](std::uint32_t value, int width) {
        for (int b = width - 1; b >= 0; --b) bits.push_back(value >> b & 1);
    };
    if (eci) {
        put(0b0111, 4);
        put(26, 8);
    }
    put(0b0100, 4);
    put(static_cast<std::uint32_t>(text.size()), version <= 9 ? 8 : 16);
    for (const char c : text) put(static_cast<std::uint8_t>(c), 8);
    for (int i = 0; i < 4 && bits.size() < 8u * static_cast<std::size_t>(dataCodewords); ++i) bits.push_back(false);
    while (bits.size() % 8) bits.push_back(false);
    std::vector<std::uint8_t> words;
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        std::uint8_t w = 0;
        for (std::size_t b = 0; b < 8; ++b) w = static_cast<std::uint8_t>(w << 1 | bits[i + b]);
        words.push_back(w);
    }
    for (bool first = true; words.size() < static_cast<std::size_t>(dataCodewords); first = !first)
        words.push_back(first ? 0xEC : 0x11);
    return words;
}

}  // namespace

namespace {

const EcLevel* const kLevels[] = {&EcLevels().L, &EcLevels().M, &EcLevels().Q, &EcLevels().H};

// Encodes a byte-mode ASCII text at level l (0 to 3 for L, M, Q, H) through the UTF-8 entry,
// reads the symbol back and checks every module of it; the GB18030 entry must build the same
// modules. Returns the version and the mask read.
std::pair<int, int> ExpectReadsBack(const std::string& text, int l, const std::string& where) {
    const Symbol symbol = Encode(text, static_cast<Level>(l));
    QrCode r;
    EncodeText(text, *kLevels[l], r);
    const int version = r.GetVersion();
    EXPECT_EQ(symbol.version(), version) << where;
    bool same = symbol.size() == r.GetMatrix().GetWidth();
    for (int y = 0; same && y < symbol.size(); ++y)
        for (int x = 0; same && x < symbol.size(); ++x) same = symbol.dark(x, y) == (r.GetMatrix().Get(x, y) == 1);
    EXPECT_TRUE(same) << where << ": the two entries built different modules";
    const testsupport::SymbolReading read = ReadSymbol(symbol.size(), [&](int x, int y) { return symbol.dark(x, y); });
    EXPECT_TRUE(read.wrongFunctionModules.empty()) << where << ": " << testing::PrintToString(read.wrongFunctionModules);
    EXPECT_EQ(read.format[0], standard::kFormatWords[static_cast<std::size_t>(l)][static_cast<std::size_t>(r.GetMaskPattern())]) << where;
    EXPECT_EQ(read.format[1], read.format[0]) << where;
    const std::uint32_t versionWord = version >= 7 ? standard::kVersionWords[static_cast<std::size_t>(version - 7)] : 0;
    EXPECT_EQ(read.versionInfo[0], versionWord) << where;
    EXPECT_EQ(read.versionInfo[1], versionWord) << where;
    if (read.level != l || read.mask != r.GetMaskPattern()) {
        ADD_FAILURE() << where << ": format names level " << read.level << " mask " << read.mask;
        return {version, -1};
    }
    const auto v = static_cast<std::size_t>(version - 1);
    EXPECT_EQ(read.codewords.size(), static_cast<std::size_t>(standard::kTotalCodewords[v])) << where;
    EXPECT_EQ(read.codewords, EncoderCodewords(text, r)) << where;
    EXPECT_TRUE(read.remainderBitsZero) << where;
    const testsupport::Blocks blocks = Deinterleave(read);
    EXPECT_TRUE(blocks.everyBlockACodeword) << where;
    EXPECT_EQ(blocks.data, StandardDataCodewords(text, version, standard::kDataCodewords[v][static_cast<std::size_t>(l)])) << where;
    return {version, read.mask};
}

std::string LowerCaseText(std::size_t length, std::mt19937& rng) {
    std::string text(length, ' ');
    for (char& c : text) c = static_cast<char>('a' + rng() % 26);
    return text;
}

}  // namespace

TEST(SymbolReader, EveryVersionAndLevelCarriesTheEncodersCodeWordsModuleForModule) {
    const unsigned seed = 18004;
    std::mt19937 rng(seed);
    std::set<int> masks;
    for (int version = 1; version <= 40; ++version)
        for (int l = 0; l < 4; ++l) {
            // The module keeps three code words for the header, so data − 3 bytes fill this
            // version and no smaller one.
            const int data = standard::kDataCodewords[static_cast<std::size_t>(version - 1)][static_cast<std::size_t>(l)];
            const std::string where = "version " + std::to_string(version) + " level " + "LMQH"[l] + ", seed " + std::to_string(seed);
            const auto [got, mask] = ExpectReadsBack(LowerCaseText(static_cast<std::size_t>(data - 3), rng), l, where);
            ASSERT_EQ(got, version) << where;
            masks.insert(mask);
        }
    // Short texts until every mask has been read back at least once.
    for (int i = 0; masks.size() < 8 && i < 200; ++i)
        masks.insert(ExpectReadsBack(LowerCaseText(1 + rng() % 60, rng), i % 4, "short text " + std::to_string(i) + ", seed " + std::to_string(seed)).second);
    EXPECT_EQ(masks, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(SymbolReader, TheWorkedExampleOfTheStandardAtOneM) {
    // 01234567 at 1-M: its 16 data and 10 EC code words as the standard's annex lists them.
    QrCode r;
    CreateQrCodeInto(r, "01234567", "M", 21, 21, kWhite, kBlack);
    const testsupport::SymbolReading read = Read(r);
    EXPECT_TRUE(read.wrongFunctionModules.empty());
    EXPECT_EQ(read.level, 1);
    EXPECT_EQ(read.format[1], read.format[0]);
    EXPECT_EQ(read.codewords, (std::vector<std::uint8_t>{16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17,
                                                         236, 17, 165, 36, 212, 193, 237, 54, 199, 135, 44, 85}));
}

TEST(SymbolReader, SeesASingleWrongModule) {
    QrCode r;
    CreateQrCodeInto(r, "ONE MODULE", "Q", 21, 21, kWhite, kBlack);
    ASSERT_EQ(r.GetVersion(), 1);
    const ByteMatrix& m = r.GetMatrix();
    const auto flipped = [&](int fx, int fy) {
        return ReadSymbol(m.GetWidth(), [&, fx, fy](int x, int y) { return (m.Get(x, y) == 1) != (x == fx && y == fy); });
    };
    const testsupport::SymbolReading clean = Read(r);
    ASSERT_TRUE(clean.wrongFunctionModules.empty());
    ASSERT_TRUE(Deinterleave(clean).everyBlockACodeword);
    using Modules = std::vector<std::pair<int, int>>;
    EXPECT_EQ(flipped(3, 3).wrongFunctionModules, (Modules{{3, 3}}));    // a finder's centre
    EXPECT_EQ(flipped(10, 6).wrongFunctionModules, (Modules{{10, 6}}));  // timing
    EXPECT_NE(flipped(8, 20).format[1], clean.format[1]);                                 // format, copy 1
    const testsupport::SymbolReading data = flipped(20, 20);                              // the first data bit
    EXPECT_EQ(data.codewords[0], clean.codewords[0] ^ 0x80);
    EXPECT_FALSE(Deinterleave(data).everyBlockACodeword);
}

// An ECI header for UTF-8 before the byte segment, its 12 bits counted in the version choice:
// the text that fills a version without the header needs the next one with it. The versions
// follow from the standard's data code words and the module's margin of three for the header.
TEST(SymbolReader, AnEciHeaderForUtf8ComesFirstAndCountsInTheVersionChoice) {
    const auto data = [](int version, int l) {
        return standard::kDataCodewords[static_cast<std::size_t>(version - 1)][static_cast<std::size_t>(l)];
    };
    const struct {
        std::string text;
        int level, versionWithout, versionWith;
    } cases[] = {
        {"你好", 3, 1, 2},   // 6 bytes: 6 + 3 <= 9 at 1-H; with 12 bits more 8 + 3 > 9
        {"éé", 3, 1, 1},     // 4 bytes: 6 + 3 <= 9 even with the header
        {std::string(static_cast<std::size_t>(data(10, 1) - 5), 'a'), 1, 10, 10},  // 16-bit count
        {std::string(static_cast<std::size_t>(data(10, 1) - 4), 'a'), 1, 10, 11},
        {std::string(static_cast<std::size_t>(data(40, 0) - 5), 'a'), 0, 40, 40},  // the largest
    };
    for (const auto& c : cases) {
        const std::string where = std::to_string(c.text.size()) + " bytes at " + "LMQH"[c.level];
        EXPECT_EQ(Encode(c.text, static_cast<Level>(c.level)).version(), c.versionWithout) << where;
        const Symbol symbol = Encode(c.text, static_cast<Level>(c.level), {.utf8Eci = true});
        ASSERT_EQ(symbol.version(), c.versionWith) << where;
        const testsupport::SymbolReading read = ReadSymbol(symbol.size(), [&](int x, int y) { return symbol.dark(x, y); });
        ASSERT_EQ(read.level, c.level) << where;
        const testsupport::Blocks blocks = Deinterleave(read);
        EXPECT_TRUE(blocks.everyBlockACodeword) << where;
        EXPECT_EQ(blocks.data, StandardDataCodewords(c.text, c.versionWith, data(c.versionWith, c.level), true)) << where;
    }
    // One byte more than 40-L holds with the header is refused; without it, it still fits.
    const std::string tooLong(static_cast<std::size_t>(data(40, 0) - 4), 'a');
    EXPECT_EQ(Encode(tooLong, Level::L).version(), 40);
    try {
        Encode(tooLong, Level::L, {.utf8Eci = true});
        ADD_FAILURE() << "a text beyond 40-L with the header was encoded";
    } catch (const ModuleFailure& e) {
        EXPECT_EQ(e.kind(), FailureKind::TooLong);
    }
    // Digits and the alphanumeric set read alike in every reader: no header, the same symbol.
    for (const std::string text : {"0123456789", "HELLO WORLD"}) {
        const Symbol plain = Encode(text, Level::M), withOption = Encode(text, Level::M, {.utf8Eci = true});
        ASSERT_EQ(plain.size(), withOption.size());
        for (int y = 0; y < plain.size(); ++y)
            EXPECT_TRUE(std::ranges::equal(plain.row(y), withOption.row(y))) << text << " row " << y;
    }
}

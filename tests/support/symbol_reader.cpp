#include "support/symbol_reader.h"

#include <algorithm>
#include <cstdlib>

#include "support/qr_standard.h"

namespace testsupport {
namespace {

struct Point {
    int x, y;
};

// What each module is for: data, or a function module that must be light or dark, or a bit of
// the format or version information.
enum class Role : std::int8_t { Data, Light, Dark, Information };

// Bit i (0 the least significant) of the format information.
Point FormatBitAt(int size, int copy, int i) {
    if (copy == 0) {
        if (i <= 5) return {8, i};
        if (i == 6) return {8, 7};
        if (i == 7) return {8, 8};
        if (i == 8) return {7, 8};
        return {14 - i, 8};
    }
    return i <= 7 ? Point{size - 1 - i, 8} : Point{8, size - 15 + i};
}

// Bit i of the version information: copy 0 six columns by three rows just above the bottom-left
// finder's separator, copy 1 the same block transposed just left of the top-right one's.
Point VersionBitAt(int size, int copy, int i) {
    return copy == 0 ? Point{i / 3, size - 11 + i % 3} : Point{size - 11 + i % 3, i / 3};
}

std::vector<Role> Roles(int version) {
    const int size = 17 + 4 * version;
    std::vector<Role> roles(static_cast<std::size_t>(size * size), Role::Data);
    const auto set = [&](int x, int y, Role role) {
        if (x >= 0 && y >= 0 && x < size && y < size) roles[static_cast<std::size_t>(y * size + x)] = role;
    };
    const auto ring = [](int dx, int dy) { return std::max(std::abs(dx), std::abs(dy)); };

    // Finders, 7 × 7 around their centres (rings 0, 1 and 3 dark, 2 light), each with its
    // light separator as ring 4 where it falls inside the symbol.
    for (const Point c : {Point{3, 3}, Point{size - 4, 3}, Point{3, size - 4}})
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                set(c.x + dx, c.y + dy, ring(dx, dy) == 2 || ring(dx, dy) == 4 ? Role::Light : Role::Dark);
    // Timing patterns in row 6 and column 6, dark on even coordinates.
    for (int i = 8; i < size - 8; ++i) {
        set(i, 6, i % 2 == 0 ? Role::Dark : Role::Light);
        set(6, i, i % 2 == 0 ? Role::Dark : Role::Light);
    }
    // Alignment patterns at every pair of centres but the three under the finders.
    const auto& centres = standard::kAlignmentCentres[static_cast<std::size_t>(version - 1)];
    const int count = static_cast<int>(std::count_if(centres.begin(), centres.end(), [](int c) { return c != 0; }));
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < count; ++column) {
            const bool underFinder = (row == 0 && column == 0) || (row == 0 && column == count - 1) ||
                                     (row == count - 1 && column == 0);
            if (underFinder) continue;
            const auto cx = centres[static_cast<std::size_t>(column)], cy = centres[static_cast<std::size_t>(row)];
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) set(cx + dx, cy + dy, ring(dx, dy) == 1 ? Role::Light : Role::Dark);
        }
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = 0; i < 15; ++i) {
            const Point p = FormatBitAt(size, copy, i);
            set(p.x, p.y, Role::Information);
        }
        if (version >= 7)
            for (int i = 0; i < 18; ++i) {
                const Point p = VersionBitAt(size, copy, i);
                set(p.x, p.y, Role::Information);
            }
    }
    set(8, size - 8, Role::Dark);  // the dark module
    return roles;
}

// The data mask conditions; i is the row, j the column.
bool MaskInverts(int mask, int j, int i) {
    switch (mask) {
        case 0: return (i + j) % 2 == 0;
        case 1: return i % 2 == 0;
        case 2: return j % 3 == 0;
        case 3: return (i + j) % 3 == 0;
        case 4: return (i / 2 + j / 3) % 2 == 0;
        case 5: return i * j % 2 + i * j % 3 == 0;
        case 6: return (i * j % 2 + i * j % 3) % 2 == 0;
        default: return ((i + j) % 2 + i * j % 3) % 2 == 0;
    }
}

// Product in GF(256) with the QR code's polynomial x^8 + x^4 + x^3 + x^2 + 1, by shifts.
std::uint8_t Times(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (; b; b >>= 1) {
        if (b & 1) product ^= a;
        a = static_cast<std::uint8_t>(a & 0x80 ? (a << 1) ^ 0x1D : a << 1);
    }
    return product;
}

bool IsReedSolomonCodeword(const std::vector<std::uint8_t>& block, int ecCount) {
    std::uint8_t root = 1;  // α^0, then α^1, ...
    for (int i = 0; i < ecCount; ++i) {
        std::uint8_t value = 0;  // the first code word is the highest power
        for (const std::uint8_t c : block) value = Times(value, root) ^ c;
        if (value != 0) return false;
        root = Times(root, 2);
    }
    return true;
}

}  // namespace

SymbolReading ReadSymbol(int size, const std::function<bool(int x, int y)>& dark) {
    SymbolReading reading;
    reading.version = (size - 17) / 4;
    const std::vector<Role> roles = Roles(reading.version);
    const auto roleAt = [&](int x, int y) { return roles[static_cast<std::size_t>(y * size + x)]; };

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Role role = roleAt(x, y);
            if ((role == Role::Light && dark(x, y)) || (role == Role::Dark && !dark(x, y)))
                reading.wrongFunctionModules.emplace_back(x, y);
        }
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = 0; i < 15; ++i) {
            const Point p = FormatBitAt(size, copy, i);
            if (dark(p.x, p.y)) reading.format[static_cast<std::size_t>(copy)] |= static_cast<std::uint16_t>(1u << i);
        }
        if (reading.version >= 7)
            for (int i = 0; i < 18; ++i) {
                const Point p = VersionBitAt(size, copy, i);
                if (dark(p.x, p.y)) reading.versionInfo[static_cast<std::size_t>(copy)] |= 1u << i;
            }
    }
    for (int level = 0; level < 4; ++level)
        for (int mask = 0; mask < 8; ++mask)
            if (standard::kFormatWords[static_cast<std::size_t>(level)][static_cast<std::size_t>(mask)] == reading.format[0]) {
                reading.level = level;
                reading.mask = mask;
            }
    if (reading.mask < 0) return reading;

    // Two columns at a time from the right, upwards then downwards, the right module of a pair
    // before the left; the vertical timing column is stepped over.
    std::vector<bool> bits;
    bool upwards = true;
    for (int right = size - 1; right >= 1; right -= 2) {
        if (right == 6) right = 5;
        for (int k = 0; k < size; ++k) {
            const int y = upwards ? size - 1 - k : k;
            for (const int x : {right, right - 1})
                if (roleAt(x, y) == Role::Data) bits.push_back(dark(x, y) != MaskInverts(reading.mask, x, y));
        }
        upwards = !upwards;
    }
    const std::size_t whole = bits.size() / 8;
    for (std::size_t c = 0; c < whole; ++c) {
        std::uint8_t word = 0;
        for (std::size_t b = 0; b < 8; ++b) word = static_cast<std::uint8_t>(word << 1 | bits[8 * c + b]);
        reading.codewords.push_back(word);
    }
    reading.remainderBitsZero = std::none_of(bits.begin() + static_cast<std::ptrdiff_t>(8 * whole), bits.end(), [](bool b) { return b; });
    return reading;
}

Blocks Deinterleave(const SymbolReading& reading) {
    const auto v = static_cast<std::size_t>(reading.version - 1), l = static_cast<std::size_t>(reading.level);
    const int blockCount = standard::kBlocks[v][l], ec = standard::kEcPerBlock[v][l], data = standard::kDataCodewords[v][l];
    // The last (data mod blocks) blocks hold one data code word more than the others.
    const int shorter = data / blockCount, longer = data % blockCount;
    std::vector<std::vector<std::uint8_t>> blocks(static_cast<std::size_t>(blockCount));
    std::size_t next = 0;
    const auto take = [&] { return next < reading.codewords.size() ? reading.codewords[next++] : std::uint8_t{0}; };
    for (int i = 0; i <= shorter; ++i)
        for (int b = 0; b < blockCount; ++b)
            if (i < shorter || b >= blockCount - longer) blocks[static_cast<std::size_t>(b)].push_back(take());
    Blocks result;
    for (const auto& block : blocks) result.data.insert(result.data.end(), block.begin(), block.end());
    for (int i = 0; i < ec; ++i)
        for (auto& block : blocks) block.push_back(take());
    result.everyBlockACodeword = next == reading.codewords.size() &&
                                 std::all_of(blocks.begin(), blocks.end(), [&](const auto& b) { return IsReedSolomonCodeword(b, ec); });
    return result;
}

}  // namespace testsupport

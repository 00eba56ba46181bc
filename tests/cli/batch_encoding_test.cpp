// Lists saved on Windows: UTF-8 with or without a byte-order mark, UTF-16 with one ("Unicode"
// in Notepad), GB18030 (the code page of Chinese Windows). The fixtures were made by iconv from
// the texts below, with CRLF line ends and an empty third line.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_test_support.h"

using clitest::RunCli;
using clitest::TempDir;
namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) {
    const auto bytes = clitest::ReadFile(fs::path(PIXMOND_LIST_FIXTURES) / name);
    return {bytes.begin(), bytes.end()};
}

// UTF-16LE to UTF-16BE: each pair of bytes the other way round.
std::string Swapped(std::string bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

std::optional<std::string> DecodePngFile(const fs::path& path) {
    const auto picture = clitest::ReadPng(clitest::ReadFile(path));
    return picture ? clitest::Decode(*picture) : std::nullopt;
}

}  // namespace

TEST(Batch, ListsFromWindowsAreReadInTheirEncoding) {
    const struct {
        std::string name;
        std::string bytes;
        std::string encoding;
        std::string lastLine;
    } lists[] = {
        {"gb18030.txt", Fixture("gb18030.txt"), "GB18030", "ABC 一二三 𠀀"},
        {"utf16le-bom.txt", Fixture("utf16le-bom.txt"), "UTF-16LE", "ABC 一二三 😀"},
        // The same list as UTF-16BE with its mark (each pair of bytes swapped), and as UTF-8
        // with and without one.
        {"utf16be-bom.txt", Swapped(Fixture("utf16le-bom.txt")), "UTF-16BE", "ABC 一二三 😀"},
        // Without their marks, told by the NUL bytes of their line feeds and ASCII.
        {"utf16le.txt", Fixture("utf16le.txt"), "UTF-16LE", "ABC 一二三 😀"},
        {"utf16be.txt", Swapped(Fixture("utf16le.txt")), "UTF-16BE", "ABC 一二三 😀"},
        {"utf8-bom.txt", "\xEF\xBB\xBF你好\r\n李四\r\n\r\nABC 一二三 😀\r\n", "UTF-8", "ABC 一二三 😀"},
        {"utf8.txt", "你好\n李四\n\nABC 一二三 😀", "UTF-8", "ABC 一二三 😀"},
    };
    for (const auto& list : lists) {
        const TempDir dir;
        clitest::WriteFile(dir / list.name, list.bytes);
        const auto r = RunCli({"--batch", list.name, "-d", "out"}, "", dir.path());
        EXPECT_EQ(r.status, 0) << list.name << ": " << r.err;
        EXPECT_NE(r.err.find("3 written, 1 skipped (empty), 0 failed"), std::string::npos) << list.name << ": " << r.err;
        EXPECT_NE(r.err.find(", list in " + list.encoding + "\n"), std::string::npos) << list.name << ": " << r.err;
        EXPECT_EQ(DecodePngFile(dir / "out/0001.png"), "你好") << list.name;
        EXPECT_EQ(DecodePngFile(dir / "out/0002.png"), "李四") << list.name;
        EXPECT_FALSE(fs::exists(dir / "out/0003.png")) << list.name;
        EXPECT_EQ(DecodePngFile(dir / "out/0004.png"), list.lastLine) << list.name;

        // From a pipe the list is copied first: the same encoding and pictures.
        const auto piped = clitest::RunCliPiped({"--batch", "-", "-d", "piped"}, list.bytes, dir.path());
        EXPECT_EQ(piped.status, 0) << list.name << ": " << piped.err;
        EXPECT_NE(piped.err.find(", list in " + list.encoding + "\n"), std::string::npos) << piped.err;
        for (const char* name : {"0001.png", "0002.png", "0004.png"})
            EXPECT_EQ(clitest::ReadFile(dir / "piped" / name), clitest::ReadFile(dir / "out" / name)) << list.name;
    }
}

// Bytes that are neither UTF-8 nor GB18030 throughout leave the list UTF-8, its bad lines
// refused one by one; a lone surrogate in UTF-16 refuses its own line only.
TEST(Batch, ListsInNoEncodingRefuseTheirBadLinesOnly) {
    const struct {
        std::string bytes;
        std::string encoding;
    } lists[] = {
        {"ok\n\xFF\xFE\xFD bad\nfine\n", "UTF-8"},                                     // 0xFF starts nothing
        {"ok\n\x81\x30\x81 cut\nfine\n", "UTF-8"},                                     // a four-byte GB18030 cut short
        {std::string("\xFF\xFEo\0k\0\n\0\x00\xD8\n\0f\0i\0n\0e\0", 20), "UTF-16LE"},  // a high half alone
    };
    for (const auto& list : lists) {
        const TempDir dir;
        clitest::WriteFile(dir / "list.txt", list.bytes);
        const auto r = RunCli({"--batch", "list.txt", "-d", "out"}, "", dir.path());
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("line 2: the line is not valid UTF-8"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("2 written, 0 skipped (empty), 1 failed"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(", list in " + list.encoding + "\n"), std::string::npos) << r.err;
        EXPECT_EQ(DecodePngFile(dir / "out/0001.png"), "ok");
        EXPECT_EQ(DecodePngFile(dir / "out/0003.png"), "fine");
    }
}

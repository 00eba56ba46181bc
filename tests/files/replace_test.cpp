// One file put in place of another in one step: the new bytes arrive whole, and a replace that
// is refused leaves both files as they were.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pixmond/files/replace.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using pixmond::files::AtomicReplace;

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Chinese names, so that a path narrowed through a code page would miss the file.
TEST(AtomicReplace, PutsTheNewFileInPlaceOfTheOldOrOfNone) {
    testsupport::ScratchDir dir;
    const fs::path from = dir.path() / fs::path(u8"新.part");
    const fs::path to = dir.path() / fs::path(u8"图片.bmp");
    Write(from, "first");
    ASSERT_FALSE(AtomicReplace(from, to));
    EXPECT_EQ(Read(to), "first");
    EXPECT_FALSE(fs::exists(from));

    Write(from, "second");
    ASSERT_FALSE(AtomicReplace(from, to));
    EXPECT_EQ(Read(to), "second");
    EXPECT_FALSE(fs::exists(from));
}

TEST(AtomicReplace, AFolderInTheWayIsSaidAndBothStay) {
    testsupport::ScratchDir dir;
    const fs::path from = dir.path() / "new.part";
    const fs::path to = dir.path() / "picture.bmp";
    Write(from, "new");
    fs::create_directories(to / "inside");
    const std::error_code error = AtomicReplace(from, to);
    EXPECT_EQ(error, std::error_code(EISDIR, std::generic_category()));
    EXPECT_EQ(Read(from), "new");
    EXPECT_TRUE(fs::is_directory(to / "inside"));
}

#ifdef _WIN32
// Another program holds the old file open: without any sharing, or letting others delete it (a
// viewer may). Whether the replace is refused or done, when the other program lets go the name
// holds the old bytes or the new ones, never nothing; refused, the new file is still there.
TEST(AtomicReplace, AFileHeldOpenIsNeverLost) {
    for (const DWORD sharing : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_DELETE}}) {
        SCOPED_TRACE(sharing);
        testsupport::ScratchDir dir;
        const fs::path from = dir.path() / "new.part";
        const fs::path to = dir.path() / "picture.bmp";
        Write(from, "new");
        Write(to, "old");
        const HANDLE held = CreateFileW(to.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const std::error_code error = AtomicReplace(from, to);
        CloseHandle(held);
        if (error) {
            EXPECT_EQ(error, std::error_code(EACCES, std::generic_category()));
            EXPECT_EQ(Read(to), "old");
            EXPECT_EQ(Read(from), "new");
        } else {
            EXPECT_EQ(Read(to), "new");
        }
        if (sharing == 0) {
            EXPECT_TRUE(error) << "a file open without sharing cannot be replaced";
        }
    }
}
#endif

}  // namespace

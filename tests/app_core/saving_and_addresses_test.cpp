// Saving into the desktop folder, and the addresses the window opens: the feedback, the batch
// page on the disk, and what is said when one is not set or nothing opens it.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/batch_page.h"
#include "core/paths.h"
#include "core/saving.h"
#include "core/settings.h"
#include "support/scratch_dir.h"

namespace pixmond::app {
namespace {

namespace fs = std::filesystem;

using TemporaryFolder = testsupport::ScratchDir;

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "<html>";
}

// "%XX" back to bytes, written here from the rule.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

const DateTime kAt{2019, 7, 3, 12, 5, 9};
const std::vector<std::uint8_t> kPicture{'B', 'M', 1, 2, 3};

// The file is named by the time, in a folder made on the spot (the desktop folder too). Two
// other pictures saved in the same second go beside it as "(2)" and "(3)", each message naming
// its own file; the same picture again keeps its name and writes nothing new.
TEST(Saving, PicturesOfOneSecondGoBesideEachOther) {
    TemporaryFolder home;
    const fs::path desktop = home.path() / "Desktop";
    const fs::path folder = desktop / PathFromUtf8("Pixmond保存的二维码");
    const auto saved = [&](const std::vector<std::uint8_t>& picture, const char* file) {
        const fs::path expected = folder / PathFromUtf8(file);
        const auto shown = SaveShownPicture("保存我", &picture, Utf8FromPath(desktop), kAt);
        ASSERT_TRUE(shown);
        EXPECT_EQ(*shown, (Message{"输出图片到" + Utf8FromPath(expected) + "成功", "信息：", BoxIcon::None}));
        EXPECT_EQ(FileBytes(expected), picture);
    };
    const std::vector<std::uint8_t> second{'B', 'M', 9};
    const std::vector<std::uint8_t> third{'B', 'M', 9, 9, 9, 9, 9};
    saved(kPicture, "2019年7月3日12时5分9秒.bmp");
    saved(second, "2019年7月3日12时5分9秒 (2).bmp");
    saved(kPicture, "2019年7月3日12时5分9秒.bmp");
    saved(second, "2019年7月3日12时5分9秒 (2).bmp");
    saved(third, "2019年7月3日12时5分9秒 (3).bmp");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

// With no text nothing happens; with text but no picture made yet nothing is written either.
TEST(Saving, SavesNothingButAGeneratedPicture) {
    TemporaryFolder home;
    EXPECT_FALSE(SaveShownPicture("", &kPicture, Utf8FromPath(home.path()), kAt));
    const auto shown = SaveShownPicture("还没生成", nullptr, Utf8FromPath(home.path()), kAt);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "提示");
    EXPECT_EQ(shown->text.find("输出图片到"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(home.path()));
}

// A file where the folder goes: the path and the reason in the window's words. A folder where
// the file goes is left alone, and the picture goes beside it.
TEST(Saving, AFileInTheFoldersPlaceIsSaidAndAFolderInTheFilesIsPassed) {
    TemporaryFolder home;
    const fs::path folder = home.path() / PathFromUtf8("Pixmond保存的二维码");
    Touch(folder);
    auto shown = SaveShownPicture("存不下", &kPicture, Utf8FromPath(home.path()), kAt);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, (Message{"保存图片到" + Utf8FromPath(folder / PathFromUtf8("2019年7月3日12时5分9秒.bmp")) +
                                   "失败：无法创建文件夹 " + Utf8FromPath(folder) + "：已有同名的文件",
                               "提示", BoxIcon::Error}));
    EXPECT_TRUE(fs::is_regular_file(folder));

    fs::remove(folder);
    const fs::path taken = folder / PathFromUtf8("2019年7月3日12时5分9秒.bmp");
    fs::create_directories(taken);
    shown = SaveShownPicture("存得下", &kPicture, Utf8FromPath(home.path()), kAt);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->icon, BoxIcon::None) << shown->text;
    EXPECT_TRUE(fs::is_directory(taken));
    EXPECT_EQ(FileBytes(folder / PathFromUtf8("2019年7月3日12时5分9秒 (2).bmp")), kPicture);
}

// Each reason a save fails for, in Chinese; a code without a sentence is given as its number.
TEST(Saving, ReasonsAreSaidInChinese) {
    const struct {
        std::errc error;
        const char* said;
    } cases[] = {
        {std::errc::permission_denied, "文件正被其他程序使用，或没有写入的权限"},
        {std::errc::read_only_file_system, "文件正被其他程序使用，或没有写入的权限"},
        {std::errc::no_space_on_device, "磁盘已满"},
        {std::errc::not_a_directory, "已有同名的文件"},
        {std::errc::is_a_directory, "已有同名的文件夹"},
        {std::errc::filename_too_long, "路径太长"},
        {std::errc::no_such_file_or_directory, "找不到所在的文件夹"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveFailureReason(std::make_error_code(c.error)), c.said);
    EXPECT_EQ(SaveFailureReason(std::make_error_code(std::errc::io_error)), "系统错误（" + std::to_string(EIO) + "）");
}

#ifdef _WIN32
// Another program holds the old picture open, without sharing or letting others delete it (a
// viewer may). The old picture stays as it was, and the new one goes beside it.
TEST(Saving, APictureHeldOpenIsNeverLost) {
    for (const DWORD sharing : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_DELETE}}) {
        SCOPED_TRACE(sharing);
        TemporaryFolder home;
        const fs::path folder = home.path() / PathFromUtf8("Pixmond保存的二维码");
        const fs::path file = folder / PathFromUtf8("2019年7月3日12时5分9秒.bmp");
        const fs::path beside = folder / PathFromUtf8("2019年7月3日12时5分9秒 (2).bmp");
        fs::create_directories(folder);
        const std::vector<std::uint8_t> old{'B', 'M', 7, 7};
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(old.data()), 4);
        const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const auto shown = SaveShownPicture("换一张", &kPicture, Utf8FromPath(home.path()), kAt);
        CloseHandle(held);
        ASSERT_TRUE(shown);
        EXPECT_EQ(*shown, (Message{"输出图片到" + Utf8FromPath(beside) + "成功", "信息：", BoxIcon::None}));
        EXPECT_EQ(FileBytes(file), old);
        EXPECT_EQ(FileBytes(beside), kPicture);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    }
}
#endif

// Title and feedback percent-encoded as UTF-8: "&", "=", spaces and line breaks stay inside the
// one value they belong to.
TEST(Addresses, FeedbackIsEncoded) {
    const std::string key = "SCT0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO";
    const AppSettings settings{"https://push.example.com/", key, "", ""};
    EXPECT_EQ(FeedbackAddress(settings, "a & b=c\r\n中#~-._"),
              "https://push.example.com/" + key +
                  ".send?text=%E6%9D%A5%E8%87%AAPixmond%20Windows%E7%89%88%E6%9C%AC%E7%9A%84%E5%8F%8D%E9%A6%88"
                  "&desp=a%20%26%20b%3Dc%0D%0A%E4%B8%AD%23~-._");
    EXPECT_FALSE(FeedbackAddress({"https://push.example.com/", "", "", ""}, "x"));
    EXPECT_FALSE(FeedbackAddress({"", key, "", ""}, "x"));
}

TEST(Addresses, NotSetOrNotOpenedIsSaid) {
    std::vector<std::string> opened;
    const auto opener = [&opened](bool succeeds) {
        return [&opened, succeeds](std::string_view address) {
            opened.emplace_back(address);
            return succeeds;
        };
    };
    EXPECT_EQ(OpenSetAddress("", kBatchPageWhat, opener(true)),
              (Message{"这个版本的程序没有设置批量生成网页的地址。", "提示", BoxIcon::None}));
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(OpenSetAddress("https://example.com/", kBatchPageWhat, opener(true)));
    EXPECT_EQ(OpenSetAddress("https://example.com/x", kBatchPageWhat, opener(false)),
              (Message{"无法打开网址：https://example.com/x", "提示", BoxIcon::Error}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/", "https://example.com/x"}));
}

// Without an address the page installed with the program, or else the one built beside it, as a
// file address; the address the build was given comes first.
TEST(Addresses, BatchPageBesideTheProgram) {
    const std::string installed = "share/pixmond/web/index.html", built = "web/index.html";
    const struct {
        std::vector<std::string> pages;
        std::string configured;
        std::string expected;  // relative to the prefix; "" none
    } cases[] = {
        {{installed}, "", installed},
        {{built}, "", built},
        {{installed, built}, "", installed},
        {{installed}, "https://example.com/batch", ""},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        TemporaryFolder temporary;
        // A folder name that needs percent-encoding in an address.
        const fs::path prefix = temporary.path() / PathFromUtf8("批量 页#");
        fs::create_directories(prefix / "bin");
        for (const std::string& page : c.pages) Touch(prefix / page);
        const std::string address = BatchPageAddress(c.configured, Utf8FromPath(prefix / "bin"));
        if (!c.configured.empty()) {
            EXPECT_EQ(address, c.configured);
        } else if (c.expected.empty()) {
            EXPECT_EQ(address, "");
        } else {
            ASSERT_EQ(address.substr(0, 8), "file:///");
            EXPECT_EQ(address.find_first_of(" #"), std::string::npos) << address;
            EXPECT_NE(address.find("%E6%89%B9"), std::string::npos) << address;
            // "file:///C:/..." on Windows, "file:///home/..." elsewhere.
            std::string path = PercentDecoded(address.substr(7));
            if (path.size() > 2 && path[2] == ':') path.erase(0, 1);
            EXPECT_EQ(PathFromUtf8(path), fs::canonical(prefix / c.expected));
        }
    }
    EXPECT_EQ(BatchPageAddress("", ""), "");
}

}  // namespace
}  // namespace pixmond::app

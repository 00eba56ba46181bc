/*
 * Saves a picture of the code as a .bmp in a folder on the desktop and turns the outcome into the
 * window's message. SaveShownPicture decides whether to save at all. SavePictureFile finds the
 * folder and a name that is free or already holds the same bytes. WriteFileInOneStep writes to a
 * numbered part file beside the target, then hands it to files::AtomicReplace. SaveFailureReason
 * puts a std::error_code from either step in the user's words.
 */
#include "core/saving.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/paths.h"
#include "pixmond/files/replace.h"

namespace pixmond::app {
namespace {

namespace fs = std::filesystem;

// A name of its own for each write in this process, beside the target.
fs::path PartPath(const fs::path& target) {
    // Shared by every call in the process, and fetch_add gives each call its own number, so two
    // writes to one target never share a part file: "a.bmp" gets "a.bmp.part0", then
    // "a.bmp.part1".
    static std::atomic<unsigned> counter{0};
    fs::path part = target;
    part += ".part" + std::to_string(counter.fetch_add(1));
    return part;
}

// Whether the file at path holds exactly these bytes.
bool HoldsBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    // The size is compared first, so a file of another length is never read; file_size sets error
    // when it fails, and the trailing check catches that.
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) != bytes.size() || error) return false;
    std::ifstream file(path, std::ios::binary);
    std::vector<char> held(bytes.size());
    file.read(held.data(), static_cast<std::streamsize>(held.size()));
    // char may be signed, so each byte read is cast to uint8_t before the comparison; a short read
    // leaves the stream failed and gives false.
    return file && std::equal(held.begin(), held.end(), bytes.begin(),
                              [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Tried before giving up: "名称 (2)" up to this number.
constexpr int kMostNumberedNames = 999;

}  // namespace

std::string SaveFailureReason(std::error_code error) {
    // Matches the code's value against std::errc; any value not listed is shown by its number, so
    // 5 gives "系统错误（5）".
    switch (static_cast<std::errc>(error.value())) {
        case std::errc::permission_denied:
        case std::errc::operation_not_permitted:
        case std::errc::read_only_file_system: return "文件正被其他程序使用，或没有写入的权限";
        case std::errc::no_space_on_device: return "磁盘已满";
        case std::errc::file_exists:
        case std::errc::not_a_directory: return "已有同名的文件";
        case std::errc::is_a_directory: return "已有同名的文件夹";
        case std::errc::filename_too_long: return "路径太长";
        case std::errc::no_such_file_or_directory: return "找不到所在的文件夹";
        default: return "系统错误（" + std::to_string(error.value()) + "）";
    }
}

SaveOutcome SavePictureFile(std::string_view desktopFolder, std::string_view name,
                            const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    fs::path desktop = desktopFolder.empty() ? fs::current_path(error) : PathFromUtf8(desktopFolder);
    const fs::path folder = desktop / PathFromUtf8(kSaveFolderName);
    const auto named = [&folder, name](int number) {
        fs::path path = folder / PathFromUtf8(name);
        if (number > 1) path += " (" + std::to_string(number) + ")";
        path += ".bmp";
        return path;
    };
    fs::path target = named(1);
    SaveOutcome outcome{Utf8FromPath(target), false, {}};
    // The comma operator runs create_directories before the is_directory check; a name that exists
    // but is not a folder, with no error set, is reported as not_a_directory.
    if (error || (fs::create_directories(folder, error), !fs::is_directory(folder))) {
        if (!error) error = std::make_error_code(std::errc::not_a_directory);
        outcome.reason = "无法创建文件夹 " + Utf8FromPath(folder) + "：" + SaveFailureReason(error);
        return outcome;
    }
    // Two pictures saved in one second share the time's name: the later goes beside the earlier
    // as "名称 (2).bmp", never over it. The same picture again may keep its name.
    for (int number = 1;; target = named(++number)) {
        // A name that cannot be looked at is tried, and the write says why it fails.
        const fs::file_type type = fs::symlink_status(target, error).type();
        // The loop stops at the first free name and leaves target pointing at it. For example, if
        // 名称.bmp holds other bytes and 名称 (2).bmp does not exist, the picture is written as 名称
        // (2).bmp.
        if (type == fs::file_type::not_found || type == fs::file_type::none) break;
        if (HoldsBytes(target, bytes)) {
            outcome.path = Utf8FromPath(target);
            outcome.ok = true;
            return outcome;
        }
        // If 名称 (999).bmp is also taken by other bytes, the save is refused as if the file
        // existed.
        if (number == kMostNumberedNames) {
            outcome.reason = SaveFailureReason(std::make_error_code(std::errc::file_exists));
            return outcome;
        }
    }
    outcome.path = Utf8FromPath(target);
    outcome.reason = WriteFileInOneStep(outcome.path, bytes);
    outcome.ok = outcome.reason.empty();
    return outcome;
}

std::string WriteFileInOneStep(std::string_view path, const std::vector<std::uint8_t>& bytes) {
    const fs::path target = PathFromUtf8(path);
    const fs::path part = PartPath(target);
    std::error_code error;
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The stream is closed before it is checked, so errors that show only on flush are caught;
        // on failure the part file is removed.
        file.close();
        if (!file) {
            fs::remove(part, error);
            return "无法写入文件";
        }
    }
    // A non-zero code from files::AtomicReplace counts as failure: the part file is removed and
    // the code becomes the user's reason.
    error = files::AtomicReplace(part, target);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return SaveFailureReason(error);
    }
    return {};
}

std::optional<Message> SaveShownPicture(std::string_view editText, const std::vector<std::uint8_t>* picture,
                                        std::string_view desktopFolder, const DateTime& now) {
    if (editText.empty()) return std::nullopt;
    if (!picture) return NotGeneratedYet("保存");
    // With only a time given, TimeToText uses the file-name form; saves in one second therefore
    // share a name, and SavePictureFile numbers them.
    return SavedMessage(SavePictureFile(desktopFolder, TimeToText(now), *picture));
}

Message SavedMessage(const SaveOutcome& outcome) {
    if (outcome.ok) return Message{"输出图片到" + outcome.path + "成功", std::string(kInfoTitle), BoxIcon::None};
    return Message{"保存图片到" + outcome.path + "失败：" + outcome.reason, std::string(kHintTitle), BoxIcon::Error};
}

}  // namespace pixmond::app

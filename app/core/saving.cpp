#include "core/saving.h"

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
    static std::atomic<unsigned> counter{0};
    fs::path part = target;
    part += ".part" + std::to_string(counter.fetch_add(1));
    return part;
}

}  // namespace

SaveOutcome SavePictureFile(std::string_view desktopFolder, std::string_view name,
                            const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    fs::path desktop = desktopFolder.empty() ? fs::current_path(error) : PathFromUtf8(desktopFolder);
    const fs::path folder = desktop / PathFromUtf8(kSaveFolderName);
    fs::path target = folder / PathFromUtf8(name);
    target += ".bmp";
    SaveOutcome outcome{Utf8FromPath(target), false, {}};
    if (error || (fs::create_directories(folder, error), !fs::is_directory(folder))) {
        outcome.reason = "无法创建文件夹 " + Utf8FromPath(folder) + (error ? "：" + error.message() : std::string());
        return outcome;
    }
    const fs::path part = PartPath(target);
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            fs::remove(part, error);
            outcome.reason = "无法写入文件";
            return outcome;
        }
    }
    error = files::AtomicReplace(part, target);
    if (error) {
        outcome.reason = error.message();
        std::error_code ignored;
        fs::remove(part, ignored);
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

std::optional<Message> SaveShownPicture(std::string_view editText, const std::vector<std::uint8_t>* picture,
                                        std::string_view desktopFolder, const DateTime& now) {
    if (editText.empty()) return std::nullopt;
    if (!picture) {
        return Message{"还没有生成二维码：请先按“生成”或“随机颜色”，再保存", std::string(kHintTitle), BoxIcon::None};
    }
    const SaveOutcome outcome = SavePictureFile(desktopFolder, TimeToText(now), *picture);
    if (outcome.ok) return Message{"输出图片到" + outcome.path + "成功", std::string(kInfoTitle), BoxIcon::None};
    return Message{"保存图片到" + outcome.path + "失败：" + outcome.reason, std::string(kHintTitle), BoxIcon::Error};
}

}  // namespace pixmond::app

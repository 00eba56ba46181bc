/*
 * Works out where an -o or batch name goes on Windows. FindOutputTarget walks the name step by
 * step: a reserved device name is a Stream, a name that does not exist yet is a File to be made, a
 * symbolic link is followed at most kMaxLinks times, and a folder is refused. Any other existing
 * name is a File. This code never returns StandardOutput or StandardError. OpenStream then opens a
 * Stream name for binary writing, not inherited by child processes.
 */
#include "cli/output_target.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "cli/io.h"
#include "cli/platform.h"

namespace pixmond::cli {
namespace {

// As many links in a row as are followed before giving up.
constexpr int kMaxLinks = 40;

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
    throw OutputError("cannot write '" + path + "': " + why);
}

// NUL, CON, PRN, AUX, COM1-9 and LPT1-9 name devices in every folder, whatever the extension.
bool IsDeviceName(const std::filesystem::path& file) {
    // The extension is cut at the first dot and the rest uppercased, so "nul.png" and
    // "Con.txt.bak" both give a device stem.
    std::string stem = Utf8Of(file.filename());
    stem = stem.substr(0, stem.find('.'));
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::toupper(c); });
    static constexpr std::array<std::string_view, 4> kPlain = {"NUL", "CON", "PRN", "AUX"};
    if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end()) return true;
    // Only one digit from 1 to 9 counts: "COM1" and "LPT9" are devices, but "COM0" and "COM10" are
    // not.
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

OutputTarget FindOutputTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path current = Utf8Path(path);
    for (int links = 0;; ++links) {
        if (!current.has_filename()) Refuse(path, "it names no file");
        // This is checked on every step, so a link that leads to such a name also ends as a
        // Stream.
        if (IsDeviceName(current)) return {TargetKind::Stream, Utf8Of(current)};
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(current, ec);
        if (!fs::exists(status)) return {TargetKind::File, Utf8Of(current)};
        if (fs::is_symlink(status)) {
            if (links == kMaxLinks) Refuse(path, "too many levels of symbolic links");
            const fs::path target = fs::read_symlink(current, ec);
            if (ec) Refuse(path, ec.message());
            // A relative target is taken from the link's own folder: link "out\a.png" to "b.png"
            // gives "out\b.png".
            current = target.is_absolute() ? target : current.parent_path() / target;
            continue;
        }
        if (fs::is_directory(status)) Refuse(path, "it is a folder");
        return {TargetKind::File, Utf8Of(current)};
    }
}

int OpenStream(const std::string& path) {
    return ::_wopen(Utf8Path(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

}  // namespace pixmond::cli

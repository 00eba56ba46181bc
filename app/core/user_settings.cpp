/*
 * Reads and writes the user's settings file, an INI text with [picture] and [window] sections.
 * ParseSettings fills UserSettings through SetKey. Lines it does not know, and comments, are kept
 * in unknown with their section, and FormatSettings writes them back in the same places.
 * LoadSettings renames a damaged file to .bad and falls back to defaults. SaveSettings writes a
 * .new file beside the target and puts it in place with files::AtomicReplace.
 */
#include "core/user_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "pixmond/files/replace.h"
#include "pixmond/text.h"

namespace pixmond::app {
namespace {

namespace fs = std::filesystem;

// A settings file is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<int> Number(std::string_view s, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // No trimming is done and the whole text must be the number; the range is inclusive.
    if (error != std::errc() || end != s.data() + s.size() || value < low || value > high) return std::nullopt;
    return value;
}

// A level's index in this text is its Level value: "Q" gives 2.
constexpr std::string_view kLevelNames = "LMQH";

// What became of a key: set, not known here (kept as it is), or known with a value out of range.
enum class KeyResult { Set, Unknown, Bad };

KeyResult SetKey(UserSettings& s, WindowPlace& place, int& placeKeys, std::string_view section, std::string_view key,
                 std::string_view value) {
    const auto flag = [&](bool& to) {
        // Only "0" and "1" are taken; "true" or "yes" is refused as out of range.
        if (value != "0" && value != "1") return KeyResult::Bad;
        to = value == "1";
        return KeyResult::Set;
    };
    const auto number = [&](int& to, int low, int high) {
        const auto n = Number(value, low, high);
        if (!n) return KeyResult::Bad;
        to = *n;
        return KeyResult::Set;
    };
    PictureChoices& p = s.picture;
    if (section == "picture") {
        if (key == "level") {
            const auto at = value.size() == 1 ? kLevelNames.find(value[0]) : std::string_view::npos;
            if (at == std::string_view::npos) return KeyResult::Bad;
            p.level = static_cast<Level>(at);
            return KeyResult::Set;
        }
        if (key == "foreground" || key == "background") {
            const auto colour = ColourOfHex(value);
            if (!colour) return KeyResult::Bad;
            (key == "foreground" ? p.foreground : p.background) = *colour;
            return KeyResult::Set;
        }
        if (key == "eci") return flag(p.utf8Eci);
        if (key == "logo") return flag(p.logo);
        if (key == "logo_file") {
            p.logoFile = std::string(value);
            return KeyResult::Set;
        }
        // Any other key in [picture] falls through to Unknown below and is kept as written.
        if (key == "logo_size") return number(p.logoPercent, 10, 100);
    } else if (section == "window") {
        const KeyResult r = key == "x"           ? number(place.x, -32768, 32767)
                            : key == "y"         ? number(place.y, -32768, 32767)
                            : key == "width"     ? number(place.width, kSmallestWindowWidth, 16384)
                            : key == "height"    ? number(place.height, kSmallestWindowHeight, 16384)
                            : key == "maximised" ? flag(place.maximised)
                                                 : KeyResult::Unknown;
        // placeKeys counts every window key set, repeats included; a repeated key keeps its last
        // value.
        if (r == KeyResult::Set) ++placeKeys;
        return r;
    }
    return KeyResult::Unknown;
}

std::string LineReason(std::size_t line, std::string_view what) {
    // The line number counts from 1, including blank lines and comments.
    return "第 " + std::to_string(line) + " 行" + std::string(what);
}

}  // namespace

std::optional<Colour> ColourOfHex(std::string_view s) {
    if (s.size() != 6) return std::nullopt;
    unsigned rgb = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + 6, rgb, 16);
    if (error != std::errc() || end != s.data() + 6) return std::nullopt;
    // The text is read as 0xRRGGBB, and red is moved to the lowest byte. For example, "FF8000" is
    // stored as 0x0080FF, and HexOfColour turns it back into "FF8000".
    return static_cast<Colour>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

std::string HexOfColour(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return text;
}

std::string FormatSettings(const UserSettings& s) {
    const PictureChoices& p = s.picture;
    std::string out;
    // Lines before the first section stay before it.
    for (const auto& [section, line] : s.unknown)
        if (section.empty()) out += line + "\n";
    out += "[picture]\n";
    // The mask keeps the index within the four letters.
    out += "level=" + std::string(1, kLevelNames[static_cast<std::size_t>(p.level) & 3]) + "\n";
    out += "foreground=" + HexOfColour(p.foreground) + "\nbackground=" + HexOfColour(p.background) + "\n";
    out += "eci=" + std::string(p.utf8Eci ? "1" : "0") + "\nlogo=" + (p.logo ? "1" : "0") + "\n";
    out += "logo_file=" + p.logoFile + "\nlogo_size=" + std::to_string(p.logoPercent) + "\n";
    const auto unknownOf = [&](std::string_view section) {
        for (const auto& [in, line] : s.unknown)
            if (in == section) out += line + "\n";
    };
    unknownOf("picture");
    // A [window] header without a place is written only when unknown lines belong under it, so a
    // file with no window part does not gain an empty section.
    if (s.window) {
        const WindowPlace& w = *s.window;
        out += "\n[window]\nx=" + std::to_string(w.x) + "\ny=" + std::to_string(w.y) + "\nwidth=" +
               std::to_string(w.width) + "\nheight=" + std::to_string(w.height) + "\nmaximised=" +
               (w.maximised ? "1" : "0") + "\n";
    } else if (std::any_of(s.unknown.begin(), s.unknown.end(), [](const auto& u) { return u.first == "window"; })) {
        out += "\n[window]\n";
    }
    unknownOf("window");
    // Sections of their own, in the order first met.
    std::vector<std::string> others;
    // Sections other than these three are collected in the order first met, so each is written
    // once with all of its lines.
    for (const auto& [section, line] : s.unknown)
        if (!section.empty() && section != "picture" && section != "window" &&
            std::find(others.begin(), others.end(), section) == others.end())
            others.push_back(section);
    for (const std::string& section : others) {
        out += "\n[" + section + "]\n";
        unknownOf(section);
    }
    return out;
}

ParsedSettings ParseSettings(std::string_view bytes) {
    ParsedSettings parsed;
    if (const auto fault = FindUtf8Fault(bytes)) {
        // A file that is not UTF-8 is refused before any line is read, and the message names the
        // byte offset of the fault.
        parsed.damage = "不是 UTF-8 文本（字节偏移 " + std::to_string(fault->offset) + "）";
        return parsed;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // a byte order mark, as Notepad writes
    UserSettings s;
    WindowPlace place;
    int placeKeys = 0;
    std::string section;
    std::size_t number = 0;
    while (!bytes.empty()) {
        ++number;
        const std::size_t end = bytes.find('\n');
        const std::string_view raw = bytes.substr(0, end);
        // Splits on '\n'; a last line without a newline is still read.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            // Blank lines are dropped, and comment lines are kept with the section they appear in.
            if (!line.empty()) s.unknown.emplace_back(section, std::string(line));
            continue;
        }
        if (line.front() == '[') {
            // "[]" is too short and is refused, as is a '[' line with no closing ']'.
            if (line.back() != ']' || line.size() < 3) {
                parsed.damage = LineReason(number, "不是完整的节名");
                return parsed;
            }
            section = std::string(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            parsed.damage = LineReason(number, "既不是节名也不是“键=值”");
            return parsed;
        }
        const std::string_view key = Trim(line.substr(0, equals)), value = Trim(line.substr(equals + 1));
        switch (SetKey(s, place, placeKeys, section, key, value)) {
            case KeyResult::Set: break;
            case KeyResult::Unknown: s.unknown.emplace_back(section, std::string(line)); break;
            case KeyResult::Bad:
                // The first bad value stops the parse; none of the file's settings are used.
                parsed.damage = LineReason(number, "：" + std::string(key) + " 的值 “" + std::string(value) + "” 超出范围");
                return parsed;
        }
    }
    if (placeKeys > 0) {
        // A [window] with only x and y leaves width or height at 0, and such a place is refused.
        if (place.width == 0 || place.height == 0) {
            parsed.damage = "窗口的大小不完整";
            return parsed;
        }
        s.window = place;
    }
    parsed.settings = std::move(s);
    return parsed;
}

std::optional<fs::path> SettingsPath(const std::function<std::optional<std::string>(const char*)>& getenv, bool windows) {
    const auto set = [&](const char* name) -> std::optional<fs::path> {
        const auto value = getenv(name);
        if (!value || value->empty()) return std::nullopt;
        // The environment's bytes are read as UTF-8 text for the path.
        return fs::path(std::u8string(value->begin(), value->end()));
    };
    if (windows) {
        if (const auto appData = set("APPDATA")) return *appData / "Pixmond" / "settings.ini";
        return std::nullopt;
    }
    // A relative XDG_CONFIG_HOME is ignored, as the base directory rules say.
    if (const auto config = getenv("XDG_CONFIG_HOME"); config && config->starts_with('/'))
        return *set("XDG_CONFIG_HOME") / "pixmond" / "settings.ini";
    if (const auto home = set("HOME")) return *home / ".config" / "pixmond" / "settings.ini";
    return std::nullopt;
}

LoadedSettings LoadSettings(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // A missing file gives defaults and no message. Any other status that is not a regular file,
    // including one that cannot be read, counts as damage.
    if (status.type() == fs::file_type::not_found) return {};
    std::string damage;
    if (status.type() != fs::file_type::regular) {
        damage = "它不是一个文件";
    } else if (fs::file_size(file, error) > kMaxSettingsBytes || error) {
        damage = "它大得不像设置文件";
    } else {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            damage = "无法读取";
        } else {
            ParsedSettings parsed = ParseSettings(bytes);
            if (parsed.damage.empty()) return {std::move(parsed.settings), {}};
            damage = std::move(parsed.damage);
        }
    }
    fs::path bad = file;
    bad += ".bad";
    // An older .bad is removed first so the rename can take its name. The message mentions the
    // .bad copy only when the rename worked.
    fs::remove_all(bad, error);
    fs::rename(file, bad, error);
    const std::string kept = error ? "" : "原文件已另存为 settings.ini.bad。";
    return {{}, "设置文件已损坏（" + damage + "），已改用默认设置；" + kept};
}

std::optional<std::string> SaveSettings(const fs::path& file, const UserSettings& settings) {
    std::error_code error;
    // A folder that cannot be created is not reported here; the write below then fails and says
    // so.
    fs::create_directories(file.parent_path(), error);
    fs::path beside = file;
    beside += ".new";
    {
        std::ofstream out(beside, std::ios::binary | std::ios::trunc);
        const std::string text = FormatSettings(settings);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            fs::remove(beside, error);
            return "无法保存设置：无法写入设置文件所在的文件夹。";
        }
    }
    // On a failed replace, the .new file is removed and the system's own message is shown.
    if (const std::error_code replaced = files::AtomicReplace(beside, file)) {
        fs::remove(beside, error);
        return "无法保存设置：" + replaced.message() + "。";
    }
    return std::nullopt;
}

}  // namespace pixmond::app

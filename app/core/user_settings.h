#pragma once
// The window's own settings, kept per user in settings.ini: the choices of "生成设置…" and the
// window's size and place. A damaged or unreadable file gives the defaults and one sentence, and
// is kept beside as settings.ini.bad; keys this program does not know are kept when the file is
// written again.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pixmond/colour.h"
#include "pixmond/qr.h"

namespace pixmond::app {

// What "生成" makes: the defaults make every picture exactly as it was before there were settings.
struct PictureChoices {
    Level level = Level::H;
    Colour foreground = kBlack;  // 0x00BBGGRR
    Colour background = kWhite;
    bool utf8Eci = false;  // "标明 UTF-8（ECI）"
    bool logo = false;
    std::string logoFile;   // UTF-8 path
    int logoPercent = 100;  // of the largest square the code affords, 10 to 100
    friend bool operator==(const PictureChoices&, const PictureChoices&) = default;
};

// The window as it was left: its place and size in screen pixels.
struct WindowPlace {
    int x = 0, y = 0;        // -32768 to 32767
    int width = 0;           // kSmallestWindowWidth to 16384
    int height = 0;          // kSmallestWindowHeight to 16384
    bool maximised = false;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};
inline constexpr int kSmallestWindowWidth = 547;
inline constexpr int kSmallestWindowHeight = 509;

struct UserSettings {
    PictureChoices picture;
    std::optional<WindowPlace> window;  // none until the window has been closed once
    // Lines of keys and sections this program does not know, each with its section, in order.
    std::vector<std::pair<std::string, std::string>> unknown;
    friend bool operator==(const UserSettings&, const UserSettings&) = default;
};

// A colour as the file and the command line's --fg write it, "RRGGBB" in hexadecimal (either
// case when read); nullopt for any other text.
std::optional<Colour> ColourOfHex(std::string_view text);
std::string HexOfColour(Colour colour);

// The file's text, as written: [picture] and [window] with their keys, then what was unknown.
std::string FormatSettings(const UserSettings& settings);

// The settings in a file's bytes, or the reason they are damaged ("第 3 行：level 须为 L、M、Q、H").
struct ParsedSettings {
    UserSettings settings;
    std::string damage;  // empty when the bytes are sound
};
ParsedSettings ParseSettings(std::string_view bytes);

// Where the file lives: getenv's values ($XDG_CONFIG_HOME, else $HOME/.config, on Linux;
// %APPDATA% on Windows) joined with "pixmond/settings.ini" (Linux) or "Pixmond\settings.ini"
// (Windows); nullopt when none of them is set (the settings then last as long as the window).
std::optional<std::filesystem::path> SettingsPath(const std::function<std::optional<std::string>(const char*)>& getenv,
                                                  bool windows);

// The settings in the file: the defaults when it does not exist. A file that cannot be read
// (a folder in its place, no permission) or is damaged gives the defaults and `problem`, one
// sentence, and is moved aside to settings.ini.bad (replacing an older one).
struct LoadedSettings {
    UserSettings settings;
    std::string problem;
};
LoadedSettings LoadSettings(const std::filesystem::path& file);

// Writes the file whole through a file beside it and pixmond::files' atomic replace, making its
// folder when needed: a write that fails leaves the old file as it was. The sentence to show
// when it failed, else nullopt.
std::optional<std::string> SaveSettings(const std::filesystem::path& file, const UserSettings& settings);

}  // namespace pixmond::app

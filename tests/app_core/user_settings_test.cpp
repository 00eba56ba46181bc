// The window's own settings: the file kept per user (where it lives, what it holds, damaged
// files, a write that fails), the colour check of "生成设置…", and the defaults making today's
// pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "core/colour_contrast.h"
#include "core/generation.h"
#include "core/user_settings.h"
#include "core/window_growth.h"
#include "support/scratch_dir.h"

using namespace pixmond;
using namespace pixmond::app;
namespace fs = std::filesystem;

namespace {

// Binary mode writes the bytes exactly, with no line-end translation. The temporary stream closes
// at the end of the statement, so the file is complete before the next load reads it.
void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture and window fields are set, with a negative x and a non-ASCII logo path, so round
// trips show that signs and UTF-8 survive.
UserSettings Changed() {
    UserSettings s;
    s.picture = {Level::Q, 0x8A3A1E, 0xE7F8FF, true, true, "/home/张三/标志.png", 60};
    s.window = WindowPlace{-20, 40, 900, 700, true};
    return s;
}

}  // namespace

// Applying default choices must leave the generated bytes unchanged for both inks. The non-empty
// check keeps the equality from passing on two empty pictures.
TEST(UserSettings, TheDefaultsMakeTodaysPictures) {
    for (const Ink ink : {Ink::Black, Ink::RandomColour}) {
        auto asked = AskGeneration("你好，Pixmond", ink, 123456);
        auto request = std::get<GenerationRequest>(asked);
        const auto today = Generate(request).picture;
        ApplyChoices(request, PictureChoices{});
        EXPECT_EQ(Generate(request).picture, today);
        ASSERT_FALSE(today.empty());
    }
}

// A black request takes the level and both colours. A random-colour request keeps its own
// foreground and gets kWhite as background, not the chosen 0xE7F8FF.
TEST(UserSettings, ChoicesReachTheRequestAndRandomColourKeepsItsOwn) {
    const PictureChoices choices = Changed().picture;
    auto black = std::get<GenerationRequest>(AskGeneration("x", Ink::Black, 1));
    ApplyChoices(black, choices);
    EXPECT_EQ(black.level, "Q");
    EXPECT_EQ(black.foreground, 0x8A3A1Eu);
    EXPECT_EQ(black.background, 0xE7F8FFu);
    auto random = std::get<GenerationRequest>(AskGeneration("x", Ink::RandomColour, 1));
    const Colour own = random.foreground;
    ApplyChoices(random, choices);
    EXPECT_EQ(random.level, "Q");
    EXPECT_EQ(random.foreground, own);
    EXPECT_EQ(random.background, kWhite);
}

TEST(UserSettings, WhereTheFileLives) {
    // The map is taken by value, so the lookup closure reads a map that lives for the whole
    // SettingsPath call.
    const auto path = [](std::map<std::string, std::string> env, bool windows) {
        return SettingsPath(
            [&](const char* name) -> std::optional<std::string> {
                const auto it = env.find(name);
                return it == env.end() ? std::nullopt : std::optional(it->second);
            },
            windows);
    };
    // An absolute, non-empty XDG_CONFIG_HOME wins. Otherwise HOME/.config is used, and with
    // neither variable the result is nullopt.
    EXPECT_EQ(path({{"XDG_CONFIG_HOME", "/x/conf"}, {"HOME", "/home/a"}}, false), fs::path("/x/conf/pixmond/settings.ini"));
    EXPECT_EQ(path({{"HOME", "/home/a"}}, false), fs::path("/home/a/.config/pixmond/settings.ini"));
    EXPECT_EQ(path({{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/a"}}, false), fs::path("/home/a/.config/pixmond/settings.ini"));
    // A relative XDG_CONFIG_HOME is ignored, as the base directory rules say.
    EXPECT_EQ(path({{"XDG_CONFIG_HOME", "conf"}, {"HOME", "/home/a"}}, false), fs::path("/home/a/.config/pixmond/settings.ini"));
    EXPECT_EQ(path({}, false), std::nullopt);
    // Under Windows only APPDATA counts, with "Pixmond" capitalised; HOME alone gives nullopt.
    EXPECT_EQ(path({{"APPDATA", "C:/Users/a/AppData/Roaming"}, {"HOME", "/h"}}, true),
              fs::path("C:/Users/a/AppData/Roaming") / "Pixmond" / "settings.ini");
    EXPECT_EQ(path({{"HOME", "/h"}}, true), std::nullopt);
}

TEST(UserSettings, WrittenAndReadBackWithUnknownKeysKept) {
    const testsupport::ScratchDir dir;
    const fs::path file = dir.path() / "pixmond" / "settings.ini";
    // A missing file is not a problem: it loads as the defaults with an empty message.
    EXPECT_EQ(LoadSettings(file).settings, UserSettings{});  // none yet: the defaults, and nothing said
    EXPECT_EQ(LoadSettings(file).problem, "");
    fs::create_directories(file.parent_path());
    // Known keys are mixed with a comment, unknown keys and an unknown section. Keys absent from
    // [picture] keep their defaults.
    Write(file, "; written by a newer Pixmond\n[picture]\nlevel=M\nshadow=1\n[window]\nwidth=800\nheight=600\n"
                "x=1\ny=2\nmaximised=0\ntheme=dark\n[plugins]\nzip=on\n");
    LoadedSettings loaded = LoadSettings(file);
    EXPECT_EQ(loaded.problem, "");
    EXPECT_EQ(loaded.settings.picture.level, Level::M);
    // The fields are compared in the order x, y, width, height, maximised. The extra parentheses
    // keep the braces' commas out of the macro's arguments.
    EXPECT_EQ(loaded.settings.window, (WindowPlace{1, 2, 800, 600, false}));
    loaded.settings.picture.level = Level::Q;
    // SaveSettings returns nullopt on success and a message on failure.
    ASSERT_EQ(SaveSettings(file, loaded.settings), std::nullopt);
    const std::string text = Read(file);
    // Saving a changed level must keep the unknown lines, the comment and the [plugins] section as
    // they were.
    for (const char* kept : {"; written by a newer Pixmond", "shadow=1", "theme=dark", "[plugins]\nzip=on", "level=Q"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
    EXPECT_EQ(FormatSettings(LoadSettings(file).settings), FormatSettings(loaded.settings));
    EXPECT_EQ(LoadSettings(file).settings, loaded.settings);
    // Every choice survives its own round trip.
    ASSERT_EQ(SaveSettings(file, Changed()), std::nullopt);
    EXPECT_EQ(LoadSettings(file).settings, Changed());
    // A save goes through settings.ini.new, which must not be left behind.
    EXPECT_FALSE(fs::exists(dir.path() / "pixmond" / "settings.ini.new"));
}

TEST(UserSettings, DamagedFilesGiveTheDefaultsAndAreKeptAside) {
    // "background=" is 11 bytes, so +14 cuts the file three characters into that colour value.
    const std::string good = FormatSettings(Changed());
    // Each case must load as the full defaults, never a partial mix. The problem must name the
    // cause and the .bad file, the bytes must be moved aside unchanged, and the next save must
    // load cleanly. 100 KiB of ';' is all comment, so its size alone is refused.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"truncated in a value", good.substr(0, good.find("background=") + 14), "background"},
        {"truncated in a section name", "[picture]\nlevel=Q\n[win", "第 3 行"},
        {"not UTF-8", "[picture]\nlogo_file=\xB1\xEA\xD6\xBE.png\n", "UTF-8"},
        {"a level out of range", "[picture]\nlevel=X\n", "level"},
        {"a colour out of range", "[picture]\nforeground=GG0000\n", "foreground"},
        {"a logo size out of range", "[picture]\nlogo_size=5\n", "logo_size"},
        {"a window too small", "[window]\nwidth=100\nheight=600\n", "width"},
        {"a window half given", "[window]\nx=5\n", "窗口"},
        {"a line of nothing known", "[picture]\nlevel Q\n", "第 2 行"},
        {"far too large", std::string(100 * 1024, ';'), "大"},
    };
    // A fresh directory for each case keeps one case's settings.ini.bad from meeting the next.
    for (const auto& c : cases) {
        const testsupport::ScratchDir dir;
        const fs::path file = dir.path() / "settings.ini";
        Write(file, c.bytes);
        const LoadedSettings loaded = LoadSettings(file);
        EXPECT_EQ(loaded.settings, UserSettings{}) << c.name;
        EXPECT_NE(loaded.problem.find(c.says), std::string::npos) << c.name << ": " << loaded.problem;
        EXPECT_NE(loaded.problem.find("settings.ini.bad"), std::string::npos) << c.name;
        EXPECT_EQ(Read(dir.path() / "settings.ini.bad"), c.bytes) << c.name;
        // The window goes on: the next write makes a sound file.
        EXPECT_EQ(SaveSettings(file, UserSettings{}), std::nullopt);
        EXPECT_EQ(LoadSettings(file).problem, "") << c.name;
    }
    // A folder in its place is moved aside as well.
    const testsupport::ScratchDir dir;
    const fs::path file = dir.path() / "settings.ini";
    // The folder at the file's path has content, so moving it aside must take the whole tree.
    fs::create_directories(file / "inner");
    const LoadedSettings loaded = LoadSettings(file);
    EXPECT_EQ(loaded.settings, UserSettings{});
    EXPECT_NE(loaded.problem.find("不是一个文件"), std::string::npos) << loaded.problem;
    EXPECT_TRUE(fs::is_directory(dir.path() / "settings.ini.bad" / "inner"));
    EXPECT_EQ(SaveSettings(file, Changed()), std::nullopt);
    EXPECT_EQ(LoadSettings(file).settings, Changed());
}

// A save that cannot create its .new file must return a message and leave the old file byte for
// byte.
TEST(UserSettings, TheFileSurvivesAWriteThatFails) {
    const testsupport::ScratchDir dir;
    const fs::path file = dir.path() / "settings.ini";
    ASSERT_EQ(SaveSettings(file, Changed()), std::nullopt);
    const std::string before = Read(file);
    // The file beside it cannot be made: a folder holds its name.
    fs::create_directories(dir.path() / "settings.ini.new" / "x");
    const auto failed = SaveSettings(file, UserSettings{});
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find("无法保存设置"), std::string::npos);
    EXPECT_EQ(Read(file), before);
    EXPECT_EQ(LoadSettings(file).settings, Changed());
}

// The contrast of two colours as the web's accessibility guidelines define it: their published
// values, typed in.
TEST(ColourCheck, ContrastAndItsWarnings) {
    // Identical colours give 1 and black on white gives 21, the two ends of the ratio's range.
    EXPECT_NEAR(ContrastRatio(kBlack, kWhite), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(kWhite, kWhite), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x777777, kWhite), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(0x0000FF, kWhite), 4.0, 0.01);  // pure red
    // A warning comes below 3:1: #949494 at 3.03 passes, while #969696 at 2.96 warns as "2.9:1". A
    // background darker than the foreground warns at any contrast, and the last case gives both
    // warnings.
    const struct {
        Colour foreground, background;
        std::vector<const char*> says;
    } cases[] = {
        {kBlack, kWhite, {}},
        {0x8A3A1E, 0xE7F8FF, {}},               // dark blue on cream
        {0x949494, kWhite, {}},                 // grey #949494: 3.03
        {0x969696, kWhite, {"2.9:1", "3:1"}},   // #969696: 2.96
        {0xA0A0A0, kWhite, {"2.6:1"}},          // 2.62
        {kWhite, kBlack, {"背景色比前景色深"}},  // light on dark, however clear
        {0x303030, 0x202020, {"1.", "背景色比前景色深"}},
    };
    for (const auto& c : cases) {
        const auto warning = ColourWarning(c.foreground, c.background);
        // A warning must be present exactly when some text is expected, and each expected piece
        // must appear in it.
        EXPECT_EQ(warning.has_value(), !c.says.empty()) << std::hex << c.foreground;
        for (const char* part : c.says) EXPECT_NE(warning.value_or("").find(part), std::string::npos) << *warning;
    }
}

// The main window at any size: at its first size exactly the layout table; larger, the picture
// a square as large as fits, everything inside the window and clear of each other.
TEST(WindowGrowth, ThePictureGrowsAsASquareAndTheRestFollows) {
    // At the table's own client size, MainControlsAt must return the table unchanged and in the
    // same order.
    const auto first = MainControlsAt(kMainWindow.clientWidth, kMainWindow.clientHeight);
    ASSERT_EQ(first.size(), kMainWindow.controls.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        const Control& a = first[i];
        const Control& b = kMainWindow.controls[i];
        EXPECT_TRUE(a.name == b.name && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height) << a.name;
    }
    // Below the first size, the controls keep the first size rather than shrinking.
    EXPECT_EQ(MainControlsAt(100, 100).front().width, 200);  // never smaller than its first size
    // Height limits the side first, which grows one for one beyond 456: 600 gives 344 and 900
    // gives 644. Width caps it, so at 541 wide the side stops at 368.
    const struct {
        int width, height, side;
    } sizes[] = {
        {541, 456, 200}, {700, 456, 200}, {541, 600, 344}, {541, 2000, 368}, {1280, 900, 644}, {1920, 1000, 744},
    };
    for (const auto& s : sizes) {
        EXPECT_EQ(PictureSideAt(s.width, s.height), s.side) << s.width << "x" << s.height;
        const auto placed = MainControlsAt(s.width, s.height);
        const auto named = [&](std::string_view name) {
            return *std::find_if(placed.begin(), placed.end(), [&](const Control& c) { return c.name == name; });
        };
        // named dereferences find_if's result, so each of these names must be in the placed list.
        const Control picture = named("图片框1"), edit = named("编辑框1"), button = named("按钮3"), group = named("分组框1");
        EXPECT_EQ(picture.width, s.side);
        EXPECT_EQ(picture.height, s.side);
        EXPECT_LE(picture.x + picture.width, group.x);                  // left of the buttons' column
        EXPECT_LT(picture.y + picture.height, named("标签1").y);         // above the labels
        EXPECT_LT(named("标签1").y + 24, edit.y + 4);                    // the labels above the edit box
        EXPECT_GE(edit.height, 149);                                     // which keeps at least its first height
        // The edit box takes the leftover height, ending 8 pixels above 按钮3, which sits 8 pixels
        // from the bottom.
        EXPECT_EQ(edit.y + edit.height + 8, button.y);                   // and ends above 生成
        EXPECT_EQ(button.y + button.height, s.height - 8);               // at the bottom
        EXPECT_EQ(group.x + group.width, s.width - 8);                   // the column at the right
        // The edit box fills the width up to 8 pixels left of the group box.
        EXPECT_EQ(edit.width, group.x - 8 - edit.x);
    }
}

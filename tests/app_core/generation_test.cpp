// The window's check, the counter, a generation in black or a random colour, the failures
// turned into messages, and the layout's own numbers.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "core/edit_text.h"
#include "core/generation.h"
#include "core/layout.h"
#include "core/messages.h"
#include "pixmond/failure.h"
#include "support/bmp.h"
#include "support/zbar_reader.h"

namespace pixmond::app {
namespace {

std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

std::set<std::uint32_t> ColoursOf(const std::vector<std::uint8_t>& bmp) {
    const auto picture = testsupport::ReadBmp(bmp);
    std::set<std::uint32_t> colours;
    if (!picture) return colours;
    for (const auto& p : picture->pixels) colours.insert(p.r | (p.g << 8) | (p.b << 16));
    return colours;
}

// 1 to 799 bytes in GB18030 pass, a Chinese character two of them; the counter says the same.
TEST(WindowCheck, CountsModuleBytes) {
    const struct {
        std::string text;
        std::size_t bytes;
        bool accepted;
    } cases[] = {
        {"", 0, false},
        {Repeat("a", 799), 799, true},
        {Repeat("a", 800), 800, false},
        {Repeat("中", 399), 798, true},
        {Repeat("中", 400), 800, false},
        {Repeat("中", 398) + "abc", 799, true},
        {"ab中文\r\nc", 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(CounterCaption(c.text), "输入文本 - " + std::to_string(c.bytes));
        const auto asked = AskGeneration(c.text, Ink::Black, 0);
        if (c.accepted) {
            ASSERT_TRUE(std::holds_alternative<GenerationRequest>(asked));
            EXPECT_EQ(std::get<GenerationRequest>(asked).moduleText.size(), c.bytes);
        } else {
            ASSERT_TRUE(std::holds_alternative<Message>(asked));
            EXPECT_EQ(std::get<Message>(asked), (Message{" 文本不能超过800字且不为0", "提示", BoxIcon::None}));
        }
    }
}

// Two private-use characters GB18030 has no form for (under this C library): the counter and the
// check fail as the module's conversion does, so the faces' guard shows its report.
TEST(WindowCheck, UnholdableTextFailsAsTheModuleDoes) {
    const std::string text = "\xEE\x9E\x8D\xEE\x9E\x8E";
    for (const auto& attempt : {+[](std::string_view t) { (void)CounterCaption(t); },
                                +[](std::string_view t) { (void)AskGeneration(t, Ink::RandomColour, 0); }}) {
        try {
            attempt(text);
            ADD_FAILURE() << "no failure";
        } catch (const ModuleFailure& failure) {
            EXPECT_EQ(failure.kind(), FailureKind::BadText);
            EXPECT_EQ(FailureMessage(std::current_exception()),
                      (Message{"文本中有 GB18030 无法表示的字符：字节偏移 0。\r\n\r\n"
                               "异常来源：[文本转换]\r\n方法名称：FromUtf8()\r\n"
                               "异常信息：文本含有无法用GB18030表示的字符。字节偏移：0",
                               "程序运行异常提示", BoxIcon::Error}));
        }
    }
}

TEST(EditBoxText, EveryLineBreakBecomesCarriageReturnLineFeed) {
    EXPECT_EQ(AsEditBoxText("a\nb\rc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
    EXPECT_EQ(AsEditBoxText("中文"), "中文");
    EXPECT_EQ(AsPlainLines("a\nb\rc\r\nd\n\re\r"), "a\nb\nc\nd\n\ne\n");
}

// The picture zbar reads back is the text, black on white at the picture box's size.
TEST(Generation, BlackOnWhiteReadsBack) {
    const std::string text = "你好，Pixmond！\r\n第二行 12345";
    const auto asked = AskGeneration(text, Ink::Black, 0);
    ASSERT_TRUE(std::holds_alternative<GenerationRequest>(asked));
    const GenerationRequest& request = std::get<GenerationRequest>(asked);
    EXPECT_FALSE(request.colourSeed);
    const GenerationResult result = Generate(request);
    ASSERT_FALSE(result.failure) << result.failure->text;
    EXPECT_EQ(testsupport::DecodeBmp(result.picture), text);
    const auto picture = testsupport::ReadBmp(result.picture);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 200);
    EXPECT_EQ(picture->height, 200);
    EXPECT_EQ(ColoursOf(result.picture), (std::set<std::uint32_t>{0x000000, 0xFFFFFF}));
}

// Two presses in one millisecond: the second seed is the first plus (first mod 256) + 100, and
// each picture is drawn in the low bytes of three draws of the generator the seed starts.
TEST(Generation, RandomColoursOfTwoSeedsInOneMillisecond) {
    std::vector<std::uint32_t> seeds, colours;
    for (int i = 0; i < 2; ++i) {
        const auto asked = AskGeneration("随机颜色", Ink::RandomColour, 4'242'424);
        ASSERT_TRUE(std::holds_alternative<GenerationRequest>(asked));
        const GenerationRequest& request = std::get<GenerationRequest>(asked);
        ASSERT_TRUE(request.colourSeed);
        seeds.push_back(*request.colourSeed);
        const GenerationResult result = Generate(request);
        ASSERT_FALSE(result.failure);
        auto found = ColoursOf(result.picture);
        ASSERT_EQ(found.erase(0xFFFFFF), 1u);
        ASSERT_EQ(found.size(), 1u);
        colours.push_back(*found.begin());
    }
    EXPECT_EQ(seeds[1], seeds[0] + seeds[0] % 256 + 100);
    for (std::size_t i = 0; i < 2; ++i) {
        std::uint32_t state = seeds[i];
        std::uint32_t colour = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            state = state * 214013u + 2531011u;
            colour |= ((state >> 16) & 0xFF) << shift;
        }
        EXPECT_EQ(colours[i], colour);
    }
}

// Spaces pass the window's check; the module refuses them, and the sentence that says what to
// change comes back before its report.
TEST(Generation, ModuleFailureComesBackAsItsReport) {
    const auto asked = AskGeneration("   ", Ink::Black, 0);
    ASSERT_TRUE(std::holds_alternative<GenerationRequest>(asked));
    const GenerationResult result = Generate(std::get<GenerationRequest>(asked));
    EXPECT_TRUE(result.picture.empty());
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(*result.failure, (Message{"没有可编码的内容：文本为空，或只有空格。\r\n\r\n"
                                        "异常来源：[二维码模块]\r\n方法名称：编码()()\r\n异常信息：没有编码内容",
                                        "程序运行异常提示", BoxIcon::Error}));
}

TEST(Generation, OtherVersionsShowsTheMobileAddressOrSaysItIsNotSet) {
    const auto picture = OtherVersionsPicture("https://example.com/mobile");
    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(picture));
    EXPECT_EQ(testsupport::DecodeBmp(std::get<std::vector<std::uint8_t>>(picture)), "https://example.com/mobile");
    const auto notSet = OtherVersionsPicture("");
    ASSERT_TRUE(std::holds_alternative<Message>(notSet));
    EXPECT_EQ(std::get<Message>(notSet).text, "这个版本的程序没有设置手机版的下载地址。");
}

// Whatever a handler throws becomes one message under the failure title.
TEST(Failures, AnyFailureBecomesAMessage) {
    const auto shown = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return FailureMessage(std::current_exception());
        }
        return Message{};
    };
    EXPECT_EQ(shown([] { Fail("源", "方法", "消息"); }).text,
              "二维码模块内部出错，请把下面的报告告诉开发者。\r\n\r\n异常来源：[源]\r\n方法名称：方法()\r\n异常信息：消息");
    EXPECT_EQ(shown([] { throw std::runtime_error("磁盘满了"); }).text, "程序运行出错：磁盘满了");
    EXPECT_EQ(shown([] { throw 7; }).text, "程序运行出错：未知的错误");
    const Message any = shown([] { throw std::bad_alloc(); });
    EXPECT_EQ(any.title, "程序运行异常提示");
    EXPECT_EQ(any.icon, BoxIcon::Error);
}

// The large view's picture is 50 pixels short of the window's smaller side.
// The level box of 生成设置 lists its four items; a kept text names one of them or none.
TEST(Layout, ChoiceBoxItems) {
    const Control& level = ControlNamed(kSettingsForm, settings_form::kLevel);
    const std::vector<std::string_view> items = ChoiceItems(level);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items.front(), "L（约 7%）");
    EXPECT_EQ(items.back(), "H（约 30%）");
    EXPECT_TRUE(ChoiceItems(ControlNamed(kSettingsForm, settings_form::kForeground)).empty());
    EXPECT_EQ(ChosenItem(level, "0"), 0);
    EXPECT_EQ(ChosenItem(level, "3"), 3);
    for (const std::string_view none : {"4", "-1", "", " 1", "1x", "99999999999"})
        EXPECT_EQ(ChosenItem(level, none), std::nullopt) << none;
}

TEST(Layout, LargeViewPicture) {
    EXPECT_EQ(LargeViewPictureSide(980, 980), 930);
    EXPECT_EQ(LargeViewPictureSide(700, 600), 550);
    EXPECT_EQ(LargeViewPictureSide(600, 700), 550);
}

// Where the large view opens: the original's place (the screen's height less 100, at half its
// side) where it fits, else moved, then made smaller, always inside the work area of the main
// window's monitor.
TEST(Layout, LargeViewOpensInsideTheWorkArea) {
    struct Case {
        const char* what;
        int screenHeight;
        ScreenArea work;
        LargeViewPlace expected;
    } cases[] = {
        // 1920 × 1080: the original place, 980 pixels at x = 490, fits.
        {"wide screen", 1080, {0, 0, 1920, 1040}, {490, 0, 980}},
        // 1280 × 1024: the original opened 924 pixels at x = 462, past the right edge at 1386.
        {"1280 x 1024", 1024, {0, 0, 1280, 984}, {356, 0, 924}},
        {"task bar on top", 1024, {0, 40, 1280, 1024}, {356, 40, 924}},
        {"task bar on the left", 1024, {60, 0, 1280, 1024}, {356, 0, 924}},
        // The main window on a second monitor, right of the first or left of it.
        {"monitor on the right", 1080, {1920, 0, 3200, 1024}, {2220, 0, 980}},
        {"monitor on the left", 1080, {-1280, -200, 0, 824}, {-980, -200, 980}},
        {"roomy second monitor", 1080, {1920, 0, 4480, 1400}, {2410, 0, 980}},
        // Too small for the side: as large as the area allows, then placed as before.
        {"short work area", 1024, {0, 0, 1280, 700}, {350, 0, 700}},
        {"narrow work area", 1024, {0, 0, 800, 984}, {0, 0, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LargeViewPlace place = LargeViewOpening(c.screenHeight, c.work);
        EXPECT_EQ(place, c.expected);
        EXPECT_GE(place.left, c.work.left);
        EXPECT_GE(place.top, c.work.top);
        EXPECT_LE(place.left + place.side, c.work.right);
        EXPECT_LE(place.top + place.side, c.work.bottom);
    }
}

// Every control sits inside its window, or inside a group box of its window, and names are
// unique within a window.
TEST(Layout, ControlsFitWhereTheySit) {
    for (const WindowLayout* window : {&kMainWindow, &kBusinessCard, &kAboutWindow, &kOtherVersions}) {
        SCOPED_TRACE(window->title);
        for (const Control& control : window->controls) {
            SCOPED_TRACE(control.name);
            EXPECT_EQ(&ControlNamed(*window, control.name), &control);
            int width = window->clientWidth, height = window->clientHeight;
            if (!control.group.empty()) {
                const Control& group = ControlNamed(*window, control.group);
                EXPECT_EQ(group.kind, ControlKind::GroupBox);
                width = group.width;
                height = group.height;
            }
            EXPECT_GE(control.x, 0);
            EXPECT_GE(control.y, 0);
            EXPECT_LE(control.x + control.width, width);
            EXPECT_LE(control.y + control.height, height);
        }
    }
    EXPECT_THROW(ControlNamed(kMainWindow, "按钮9"), std::out_of_range);
    EXPECT_EQ(ControlNamed(kMainWindow, "按钮3").caption, "生成");
}

}  // namespace
}  // namespace pixmond::app

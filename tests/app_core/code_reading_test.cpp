// "识别二维码" without a window: a picture's codes read back, and what the window does with none,
// one or several of them; the logo's pattern is a real code too.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>

#include "core/code_reading.h"
#include "core/edit_text.h"
#include "core/generation.h"
#include "core/logo.h"
#include "core/picture_out.h"
#include "support/bmp.h"

namespace pixmond::app {
namespace {

reading::FoundCode Found(std::string text, reading::TextEncoding encoding = reading::TextEncoding::Utf8) {
    reading::FoundCode code;
    code.text = {std::move(text), encoding};
    return code;
}

ReadOutcome ReadGrey(const std::vector<std::uint8_t>& grey, std::int32_t width, std::int32_t height) {
    return ReadGreyPicture({grey, width, height, static_cast<std::size_t>(width)}, std::string(kClipboardWhere));
}

// A file over the limit is refused before a byte is read, in words for what it was meant for.
TEST(CodeReading, AFileTooLargeIsSaidForWhatItWasFor) {
    namespace fs = std::filesystem;
    const fs::path huge = fs::temp_directory_path() / ("pixmond-huge-" + std::to_string(std::random_device{}()) + ".png");
    std::ofstream(huge).close();
    fs::resize_file(huge, reading::kMaxPictureFileBytes + 1);  // sparse: no disk used
    const auto forCodes = ReadPictureFileBytes(huge.string());
    const auto forLogo = ReadPictureFileBytes(huge.string(), PictureUse::Logo);
    const auto logo = LoadLogoFile(huge.string());
    fs::remove(huge);
    ASSERT_TRUE(std::holds_alternative<std::string>(forCodes));
    ASSERT_TRUE(std::holds_alternative<std::string>(forLogo));
    ASSERT_TRUE(std::holds_alternative<std::string>(logo));
    EXPECT_EQ(std::get<std::string>(forCodes), "文件大于256 MB，不会是二维码的图片。");
    EXPECT_EQ(std::get<std::string>(forLogo), "文件大于256 MB，标志用不着这么大的图片。");
    EXPECT_EQ(std::get<std::string>(logo), "无法使用标志文件“" + huge.string() + "”：文件大于256 MB，标志用不着这么大的图片。");
}

// A picture the module made: its one code's text goes into the box as it is.
TEST(CodeReading, OneCodeFillsTheBox) {
    const std::string text = "剪贴板 https://example.com\r\n第二行";
    GenerationRequest request;
    request.moduleText = ModuleBytes(text);
    const GenerationResult made = Generate(request);
    const auto picture = testsupport::ReadBmp(made.picture);
    ASSERT_TRUE(picture);
    const ReadOutcome outcome = ReadGrey(testsupport::ToGrey(*picture), picture->width, picture->height);
    const auto reply = ReplyTo(outcome);
    ASSERT_TRUE(std::holds_alternative<FoundText>(reply));
    EXPECT_EQ(std::get<FoundText>(reply).text, text);
    EXPECT_FALSE(std::get<FoundText>(reply).note);
}

TEST(CodeReading, NothingFoundOrUnreadableIsSaid) {
    const std::vector<std::uint8_t> white(64 * 64, 255);
    const auto none = ReplyTo(ReadGrey(white, 64, 64));
    ASSERT_TRUE(std::holds_alternative<Message>(none));
    EXPECT_EQ(std::get<Message>(none), (Message{"在剪贴板中的图片中没有找到二维码。", "识别二维码", BoxIcon::None}));

    const auto bad = ReplyTo(ReadGrey(white, 0, 64));
    ASSERT_TRUE(std::holds_alternative<Message>(bad));
    const Message& said = std::get<Message>(bad);
    EXPECT_EQ(said.text.rfind("无法读取剪贴板中的图片：", 0), 0u) << said.text;
    EXPECT_GT(said.text.size(), std::string("无法读取剪贴板中的图片：").size());
    EXPECT_EQ(said.icon, BoxIcon::Error);

    const auto file = ReplyTo({FileWhere("/tmp/a.png"), {}, "格式不对"});
    EXPECT_EQ(std::get<Message>(file).text, "无法读取图片文件“/tmp/a.png”：格式不对");
}

// Bytes that are no text come into the box as hexadecimal, with a word why.
TEST(CodeReading, BytesAreShownAsHexWithANote) {
    const auto reply = ReplyTo({"x", {Found("00 ff", reading::TextEncoding::Bytes)}, {}});
    ASSERT_TRUE(std::holds_alternative<FoundText>(reply));
    EXPECT_EQ(std::get<FoundText>(reply).text, "00 ff");
    ASSERT_TRUE(std::get<FoundText>(reply).note);
    EXPECT_EQ(std::get<FoundText>(reply).note->text, "这个二维码里的内容不是文字，输入框中是它的字节（十六进制）。");
}

// Several codes: a list of each one's first line, at most 40 characters, "…" where cut; the pick
// chooses the text, a cancel or a pick out of range nothing.
TEST(CodeReading, SeveralCodesAreChosenFrom) {
    const std::string forty(40, 'x');
    const ReadOutcome outcome{"拖入的图片",
                              {Found("左上"), Found("右上\r\n第二行"), Found(forty + "y"), Found("中" + forty.substr(1))},
                              {}};
    const auto reply = ReplyTo(outcome);
    ASSERT_TRUE(std::holds_alternative<Choice>(reply));
    const Choice& choice = std::get<Choice>(reply);
    EXPECT_EQ(choice.title, "识别二维码");
    EXPECT_EQ(choice.prompt, "拖入的图片中有4个二维码，请选择一个：");
    EXPECT_EQ(choice.entries, (std::vector<std::string>{"1. 左上", "2. 右上…", "3. " + forty + "…",
                                                        "4. 中" + forty.substr(1)}));
    EXPECT_EQ(Picked(outcome, 1)->text, "右上\r\n第二行");
    EXPECT_FALSE(Picked(outcome, std::nullopt));
    EXPECT_FALSE(Picked(outcome, 4));
    EXPECT_FALSE(Picked(outcome, -1));
}

// zbar does not check its allocations: under a memory limit too tight for its scan the reader
// says so in a sentence, before zbar runs, instead of ending the program. Each limit is tried in
// a child process, which reports the failure it was given. Limits are set this way on Linux only.
#ifndef _WIN32
TEST(CodeReading, UnderAnyMemoryLimitSaysOutOfMemory) {
    constexpr std::int32_t kSide = 4000;
    std::vector<std::uint8_t> noise(std::size_t{kSide} * kSide);
    std::minstd_rand random(39);
    for (std::uint8_t& v : noise) v = static_cast<std::uint8_t>(random() >> 8);
    for (int megabytes = 30; megabytes <= 200; megabytes += 10) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            const rlim_t bytes = static_cast<rlim_t>(megabytes) * 1000 * 1000;
            const rlimit limit{bytes, bytes};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
            const ReadOutcome outcome = ReadGrey(noise, kSide, kSide);
            const std::string said = outcome.codes.empty() ? outcome.failure : "a code in noise";
            const bool written = ::write(pipeEnds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
            ::_exit(written ? 0 : 124);
        }
        ::close(pipeEnds[1]);
        std::string said;
        char buffer[256];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // Nothing found in the noise, or the sentence.
        EXPECT_TRUE(said.empty() || said == "内存不足，读不下这张图片。") << said;
    }
}
#endif

// Blue, green, red, alpha laid on white: transparent is paper, half-transparent black is mid grey.
TEST(CodeReading, GreyOnWhite) {
    const std::vector<std::uint8_t> bgra{0, 0, 0, 255,      255, 255, 255, 255, 0, 0, 0, 0,
                                         0, 0, 0, 128,      0, 0, 255, 255,     255, 0, 0, 255};
    EXPECT_EQ(GreyOnWhite(bgra, 3, 2, 12, false), (std::vector<std::uint8_t>{0, 255, 255, 127, 76, 29}));
    EXPECT_EQ(GreyOnWhite(bgra, 3, 2, 12, true), (std::vector<std::uint8_t>{0, 255, 0, 0, 76, 29}));
}

// The pattern in the logo is a symbol of "Pixmond" that a reader finds; the icon's smaller logo
// is the mean of the pixels it covers.
TEST(Logo, PatternReadsAndShrinks) {
    const LogoPicture logo = PaintLogo();
    ASSERT_EQ(logo.side, 512);
    std::vector<std::uint8_t> grey;
    for (const std::uint32_t p : logo.pixels) grey.push_back(static_cast<std::uint8_t>(p & 0xFF));
    const ReadOutcome outcome = ReadGrey(grey, 512, 512);
    ASSERT_EQ(outcome.codes.size(), 1u) << outcome.failure;
    EXPECT_EQ(outcome.codes[0].text.text, "Pixmond");

    EXPECT_EQ(ShrunkLogo(512).pixels, logo.pixels);
    const LogoPicture small = ShrunkLogo(16);
    ASSERT_EQ(small.pixels.size(), 256u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint32_t sum = 0;
            for (int sy = 0; sy < 32; ++sy)
                for (int sx = 0; sx < 32; ++sx) sum += logo.pixels[static_cast<std::size_t>((y * 32 + sy) * 512 + x * 32 + sx)] & 0xFF;
            EXPECT_EQ(small.pixels[static_cast<std::size_t>(y * 16 + x)] & 0xFF, (sum + 512) / 1024) << x << "," << y;
        }
}

}  // namespace
}  // namespace pixmond::app

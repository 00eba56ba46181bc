/*
 * Turns a picture into what the window shows, with every failure along the way given as a Chinese
 * sentence rather than an exception. ReadPictureFile chains ReadPictureFileBytes (size capped
 * before reading), DecodePictureBytes (the reader's grey decode) and ReadGreyPicture (the code
 * scan), and the first failure it meets ends the chain. GreyOnWhite prepares a window system's
 * BGRA pixels for the same scan. ReplyTo turns a ReadOutcome into a message, a choice list or one
 * code's text. Picked resolves the user's pick against that same outcome, so the outcome must be
 * kept until the choice is answered.
 */
#include "core/code_reading.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "core/paths.h"
#include "pixmond/reading/picture_limits.h"

namespace pixmond::app {
namespace {

// Why a picture was not read when the memory it needs, the reader's own included, is not to
// be had.
constexpr std::string_view kOutOfMemory = "内存不足，读不下这张图片。";

// A list entry shows this many characters of a text's first line.
constexpr std::size_t kShownCharacters = 40;

// The first line of a text, at most kShownCharacters characters of it, and whether it was cut.
std::string ListEntry(std::size_t number, std::string_view text) {
    // Counts characters, not bytes, so a Chinese text is cut after 40 characters, not after 40
    // bytes.
    std::size_t end = 0, characters = 0;
    while (end < text.size() && characters < kShownCharacters && text[end] != '\r' && text[end] != '\n') {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        ++characters;
    }
    // The ellipsis follows whenever anything is left, a further line included: "abc\ndef" gives
    // "1. abc…".
    return std::to_string(number) + ". " + std::string(text.substr(0, end)) + (end < text.size() ? "…" : "");
}

FoundText TextOf(const reading::FoundCode& code) {
    FoundText found{code.text.text, std::nullopt};
    // For a code whose content is bytes, the reader's text is those bytes in hexadecimal, so a
    // note goes with it to explain what the edit box now holds.
    if (code.text.encoding == reading::TextEncoding::Bytes)
        found.note = Message{"这个二维码里的内容不是文字，输入框中是它的字节（十六进制）。", std::string(kReadingTitle),
                             BoxIcon::None};
    return found;
}

}  // namespace

std::string SizeRefusal(std::int64_t width, std::int64_t height) {
    try {
        reading::CheckPictureSize(width, height);
    } catch (const reading::PictureTooLarge& e) {
        // The limit's side as a square, rounded, so the message names the limit in a familiar
        // width × height form besides the raw pixel count.
        const auto side = std::llround(std::sqrt(static_cast<double>(e.maxPixels())));
        return "图片为" + std::to_string(e.width()) + " × " + std::to_string(e.height()) + "像素，超过了可识别的上限" +
               std::to_string(e.maxPixels()) + "像素（" + std::to_string(side) + " × " + std::to_string(side) + "）。";
    } catch (const reading::BadPicture& e) {
        return e.what();
    }
    // Empty means the size passed the reader's own check.
    return {};
}

std::string UnreadableReason(const reading::UnreadablePicture& refusal) {
    constexpr std::string_view kRead = "可以识别的是PNG、JPEG、GIF、WebP和BMP图片。";
    using Kind = reading::UnreadablePicture::Kind;
    switch (refusal.kind()) {
        case Kind::Empty: return "文件是空的。";
        case Kind::UnknownFormat: return "它不是图片，或是不能识别的格式。" + std::string(kRead);
        case Kind::OtherFormat: return "它是" + refusal.format() + "图片，不能识别这种格式。" + std::string(kRead);
        // Damaged, and any kind not handled above, falls through to the decoder's message below.
        case Kind::Damaged: break;
    }
    // The decoder's own words, for whoever looks further.
    return (refusal.format().empty() ? std::string("图片") : refusal.format() + "图片") + "已损坏或不完整（" +
           refusal.what() + "）。";
}

std::variant<std::vector<std::uint8_t>, std::string> ReadPictureFileBytes(const std::string& path, PictureUse use) {
    namespace fs = std::filesystem;
    constexpr std::string_view kCannotRead = "无法读取这个文件：它正被其他程序使用，或没有读取的权限。";
    const fs::path file = PathFromUtf8(path);
    std::error_code error;
    // The size is taken before anything is allocated, so an oversized file never gets a buffer.
    const auto size = fs::file_size(file, error);
    if (error) {
        const bool missing = error == std::errc::no_such_file_or_directory;
        return std::string(missing ? "找不到这个文件。" : kCannotRead);
    }
    if (size > reading::kMaxPictureFileBytes)
        return "文件大于" + std::to_string(reading::kMaxPictureFileBytes >> 20) + " MB，" +
               (use == PictureUse::Logo ? "标志用不着这么大的图片。" : "不会是二维码的图片。");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // A read that ends early, for example because the file shrank after its size was taken, fails
    // like an unopenable file.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::string(kCannotRead);
    return bytes;
}

PictureFileLoad LoadPictureFile(const std::string& path) {
    auto bytes = ReadPictureFileBytes(path);
    if (auto* failure = std::get_if<std::string>(&bytes)) return {std::nullopt, std::move(*failure)};
    return DecodePictureBytes(std::get<0>(bytes));
}

PictureFileLoad DecodePictureBytes(std::span<const std::uint8_t> bytes) {
    try {
        // A picture too large comes back with the same words SizeRefusal gives for a clipboard
        // picture.
        return {reading::DecodePicture(bytes), {}};
    } catch (const reading::PictureTooLarge& e) {
        return {std::nullopt, SizeRefusal(e.width(), e.height())};
    } catch (const reading::UnreadablePicture& e) {
        return {std::nullopt, UnreadableReason(e)};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, std::string(kOutOfMemory)};
    }
}

ReadOutcome ReadPictureFile(const std::string& path) {
    PictureFileLoad load = LoadPictureFile(path);
    // `codes` stays empty on failure; ReplyTo checks `failure` first.
    if (!load.image) return {FileWhere(path), {}, std::move(load.failure)};
    return ReadGreyPicture(load.image->Picture(), FileWhere(path));
}

std::string FileWhere(std::string_view path) { return "图片文件“" + std::string(path) + "”"; }

ReadOutcome ReadGreyPicture(const reading::GreyPicture& picture, std::string where) {
    ReadOutcome outcome{std::move(where), {}, {}};
    try {
        outcome.codes = reading::ReadCodes(picture);
    } catch (const reading::BadPicture& e) {
        // Any exception caught here leaves `codes` empty and puts the reason in `failure`.
        outcome.failure = e.what();
    } catch (const reading::ReadingFailure& e) {
        outcome.failure = e.what();
    } catch (const std::bad_alloc&) {
        outcome.failure = kOutOfMemory;
    }
    return outcome;
}

std::vector<std::uint8_t> GreyOnWhite(std::span<const std::uint8_t> bgra, std::int32_t width, std::int32_t height,
                                      std::size_t stride, bool opaque) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = bgra.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* out = grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (std::int32_t x = 0; x < width; ++x, row += 4) {
            // Rec. 601 weights in 16-bit fixed point.
            const std::uint32_t luma = (row[0] * 7471u + row[1] * 38470u + row[2] * 19595u + 32768u) >> 16;
            const std::uint32_t alpha = opaque ? 255u : row[3];
            // Blends onto white with rounding: black at alpha 128 gives (0 + 255·127 + 127) / 255
            // = 127; at alpha 0 it gives 255.
            out[x] = static_cast<std::uint8_t>((luma * alpha + 255u * (255u - alpha) + 127u) / 255u);
        }
    }
    return grey;
}

std::variant<Message, Choice, FoundText> ReplyTo(const ReadOutcome& outcome) {
    if (!outcome.failure.empty())
        return Message{"无法读取" + outcome.where + "：" + outcome.failure, std::string(kReadingTitle), BoxIcon::Error};
    if (outcome.codes.empty())
        return Message{"在" + outcome.where + "中没有找到二维码。", std::string(kReadingTitle), BoxIcon::None};
    // With a single code, no choice is asked for.
    if (outcome.codes.size() == 1) return TextOf(outcome.codes.front());
    Choice choice{std::string(kReadingTitle),
                  outcome.where + "中有" + std::to_string(outcome.codes.size()) + "个二维码，请选择一个：", {}};
    for (std::size_t i = 0; i < outcome.codes.size(); ++i)
        choice.entries.push_back(ListEntry(i + 1, outcome.codes[i].text.text));
    return choice;
}

std::optional<FoundText> Picked(const ReadOutcome& outcome, std::optional<int> pick) {
    // A pick that is negative or past the end is treated like a cancel.
    if (!pick || *pick < 0 || static_cast<std::size_t>(*pick) >= outcome.codes.size()) return std::nullopt;
    return TextOf(outcome.codes[static_cast<std::size_t>(*pick)]);
}

}  // namespace pixmond::app

#pragma once
// "识别二维码": the codes found in a picture, and what the window does with them: a code's text
// goes into the edit box, several codes make the user choose, none or a picture that cannot be
// read is a message.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/messages.h"
#include "pixmond/reading/picture_file.h"
#include "pixmond/reading/read_codes.h"

namespace pixmond::app {

// What was found in one picture.
struct ReadOutcome {
    std::string where;  // the picture as the messages name it
    std::vector<reading::FoundCode> codes;
    std::string failure;  // why the picture could not be read; empty when it was
};

// The pictures as the messages name them.
std::string FileWhere(std::string_view path);
inline constexpr std::string_view kClipboardWhere = "剪贴板中的图片";
inline constexpr std::string_view kDroppedWhere = "拖入的图片";
// The title of the file dialog.
inline constexpr std::string_view kChooseFileTitle = "选择有二维码的图片";
// The dialog's two kinds of file.
inline constexpr std::string_view kPictureFilesName = "图片";
inline constexpr std::string_view kAllFilesName = "所有文件";
// The kinds of picture file the reader takes, by name: the dialog offers them and a drop of
// one is read.
inline constexpr std::string_view kPictureFileSuffixes[] = {"png", "jpg", "jpeg", "gif", "webp", "bmp"};
// Why a picture of this size is not read (the reader's own limit), or empty when it may be.
std::string SizeRefusal(std::int64_t width, std::int64_t height);
// Why the reader refused a file's bytes, in the window's words.
std::string UnreadableReason(const reading::UnreadablePicture& refusal);

// A picture file decoded by the reader (pixmond/reading/picture_file.h), its size checked from
// its header before any pixel is decoded; on failure why, in the window's words.
struct PictureFileLoad {
    std::optional<reading::GreyImage> image;
    std::string failure;
};
PictureFileLoad LoadPictureFile(const std::string& path);
// What a picture file is read for: the codes in it, or a logo. Only the words for a file too
// large differ.
enum class PictureUse { Codes, Logo };
// A picture file's bytes, at most reading::kMaxPictureFileBytes of them; else why not, in the
// window's words.
std::variant<std::vector<std::uint8_t>, std::string> ReadPictureFileBytes(const std::string& path,
                                                                          PictureUse use = PictureUse::Codes);
// The same for a picture file's bytes.
PictureFileLoad DecodePictureBytes(std::span<const std::uint8_t> bytes);
// The codes in a picture file. Safe on any thread.
ReadOutcome ReadPictureFile(const std::string& path);

// Reads the codes of a grey picture. Safe on any thread.
ReadOutcome ReadGreyPicture(const reading::GreyPicture& picture, std::string where);

// Four bytes a pixel, blue, green, red, alpha (alpha ignored when opaque is true), rows
// `stride` bytes apart from the top: laid on white and made grey. For a window system's own
// pictures.
std::vector<std::uint8_t> GreyOnWhite(std::span<const std::uint8_t> bgra, std::int32_t width, std::int32_t height,
                                      std::size_t stride, bool opaque);

// The text a code gives the edit box, and what to say with it.
struct FoundText {
    std::string text;
    std::optional<Message> note;
};
// The user is to pick one code of several.
struct Choice {
    std::string title;
    std::string prompt;
    std::vector<std::string> entries;  // "1. " and the start of each code's first line
};

// What the window does with an outcome: say why nothing was found, ask for a choice, or take
// the one code's text.
std::variant<Message, Choice, FoundText> ReplyTo(const ReadOutcome& outcome);
// The text of the code picked in a Choice (counted from 0); nullopt when the user cancelled.
std::optional<FoundText> Picked(const ReadOutcome& outcome, std::optional<int> pick);

}  // namespace pixmond::app

#pragma once
// The module's one failure path. Every operation that meets a state it cannot go on from
// builds a FailureRecord and hands it to FailureReport, which throws ModuleFailure. Nothing in
// the module prints or ends the process: the programs decide what to show.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pixmond {

// What kind of failure it is, so that a program can tell them apart without comparing texts.
//  EmptyText: nothing to encode once spaces are removed.
//  BadLevel:  a level that is none of L, M, Q, H.
//  BadSize:   a picture side above the largest the module draws.
//  TooLong:   more data than the largest symbol holds at the level.
//  BadText:   bytes that are not a well-formed text in the expected encoding, or a character
//             the code page cannot hold.
//  Internal:  everything else: a broken invariant or an argument outside a documented range.
// The picture writers (pixmond::render) fail the same way, with two kinds of their own:
//  BadPicture:      picture options outside their documented range (PictureOptions).
//  PictureTooSmall: a picture too small to hold its code with the quiet zone; the detail's
//                   minimumSide is the smallest width and height that do.
enum class FailureKind { EmptyText, BadLevel, BadSize, TooLong, BadText, Internal, BadPicture, PictureTooSmall };

// How the length of a text too long is counted: the symbol's byte mode counts UTF-8 bytes, its
// numeric mode digits and its alphanumeric mode characters.
enum class LengthUnit { Bytes, Digits, Characters };

// Which way a text is not a text (kind BadText).
enum class TextFault { None, NotUtf8, NotGb18030, NoGb18030Form };

// What a program needs to explain a refusal in its own words. Fields that do not apply to the
// failure keep their defaults (-1, 0, None).
struct FailureDetail {
    // TooLong: the text's length as the symbol counts it, the most the asked level holds in
    // that mode, and the most level L holds; level is 'L', 'M', 'Q' or 'H'.
    std::int64_t length = -1;
    std::int64_t levelMaximum = -1;
    std::int64_t maximumAtL = -1;
    char level = 0;
    LengthUnit unit = LengthUnit::Bytes;
    // BadText: what is wrong, and the offset of the first byte that does not start a character
    // (counted from 0).
    TextFault textFault = TextFault::None;
    std::int64_t offset = -1;
    // PictureTooSmall: the smallest width and height of a picture that holds the code.
    std::int64_t minimumSide = -1;
    // BadSize: the largest width and height of a picture the module draws.
    std::int64_t maximumSide = -1;
};

// Who failed (a class-name text or the module's name), in which operation, and why.
// Texts are UTF-8, ready to be shown.
struct FailureRecord {
    std::string source;
    std::string method;
    std::string message;
    FailureKind kind = FailureKind::Internal;
    FailureDetail detail = {};
};

FailureRecord MakeFailureRecord(std::string source, std::string method, std::string message);

// The report text: "异常来源：[" source "]\r\n方法名称：" method "()\r\n异常信息：" message.
// The "()" is always added, so a method text that already ends in "()" shows two pairs.
std::string FailureReportText(const FailureRecord& record);

// One plain Chinese sentence that tells a user what to change, for a program to show before the
// report, for example "文本太长：1500 字节，H 级最多 1273 字节；改用 L 级最多 2953 字节。" or
// "文本不是有效的 UTF-8 编码：字节偏移 7 处无法识别。".
std::string ExplainFailure(const FailureRecord& record);

class ModuleFailure : public std::runtime_error {
public:
    explicit ModuleFailure(FailureRecord record);
    const std::string& source() const noexcept { return record_.source; }
    const std::string& method() const noexcept { return record_.method; }
    const std::string& message() const noexcept { return record_.message; }
    const FailureRecord& record() const noexcept { return record_; }
    FailureKind kind() const noexcept { return record_.kind; }

private:
    FailureRecord record_;
};

// Throws ModuleFailure carrying the record; what() is FailureReportText(record).
[[noreturn]] void FailureReport(const FailureRecord& record);
// Without a record the three fields read "无".
[[noreturn]] void FailureReport();
// Shorthand used throughout the module: a failure of kind Internal ...
[[noreturn]] void Fail(std::string source, std::string method, std::string message);
// ... or of the kind given ...
[[noreturn]] void Fail(FailureKind kind, std::string source, std::string method, std::string message);
// ... or with the detail that explains it.
[[noreturn]] void Fail(FailureKind kind, std::string source, std::string method, std::string message,
                       const FailureDetail& detail);

}  // namespace pixmond

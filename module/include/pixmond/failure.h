#pragma once
// The module's one failure path. Every operation that meets a state it cannot go on from
// builds a FailureRecord and hands it to FailureReport, which throws ModuleFailure. Nothing in
// the module prints or ends the process: the programs decide what to show.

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
enum class FailureKind { EmptyText, BadLevel, BadSize, TooLong, BadText, Internal };

// Who failed (a class-name text or the module's name), in which operation, and why.
// Texts are UTF-8, ready to be shown.
struct FailureRecord {
    std::string source;
    std::string method;
    std::string message;
    FailureKind kind = FailureKind::Internal;
};

FailureRecord MakeFailureRecord(std::string source, std::string method, std::string message);

// The report text: "异常来源：[" source "]\r\n方法名称：" method "()\r\n异常信息：" message.
// The "()" is always added, so a method text that already ends in "()" shows two pairs.
std::string FailureReportText(const FailureRecord& record);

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
// ... or of the kind given.
[[noreturn]] void Fail(FailureKind kind, std::string source, std::string method, std::string message);

}  // namespace pixmond

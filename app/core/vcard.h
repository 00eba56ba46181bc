#pragma once
// The business card's text: a vCard 3.0 of what the user filled in.

#include <string>
#include <string_view>

namespace pixmond::app {

// What the card form holds, UTF-8; empty when not filled.
struct CardFields {
    std::string name;
    std::string mobile;
    std::string note;
    std::string email;
    std::string organisation;
    std::string address;
};

// A text as a vCard 3.0 value: "\" "," and ";" escaped with a backslash, each line break
// ("\r\n", "\r" or "\n") written as "\n", so that no typed character can end the value or add
// a field. A text without them comes out as it is.
std::string EscapeVCardValue(std::string_view text);

// BEGIN, VERSION, N and FN (the name, both), TEL (the mobile number), then EMAIL, ORG and ADR (the address
// as its street part) each only when filled, NOTE (the note, or "Pixmond Share" when empty)
// and END, joined by "\r\n" with none after the last. Name and mobile number are always
// written, empty or not.
// What the card's "生成代码" says when neither a name nor a mobile number is filled in.
inline constexpr std::string_view kCardEmpty = "姓名和手机都没有填写：请至少填写一项";
std::string VCardText(const CardFields& fields);

}  // namespace pixmond::app

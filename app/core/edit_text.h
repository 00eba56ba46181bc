#pragma once
// The main edit box's text as the module and the counter see it: GB18030 bytes, a Chinese
// character two of them, the line breaks of a multi-line box written as carriage return and
// line feed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pixmond::app {

// A text to generate must be shorter than this many bytes.
inline constexpr std::size_t kTextLimit = 800;

// The GB18030 bytes of a UTF-8 text. A character the code page cannot hold fails as the
// module's conversion does (ModuleFailure).
std::string ModuleBytes(std::string_view utf8);

// "输入文本 - " and the text's length in module bytes; fails as ModuleBytes does.
std::string CounterCaption(std::string_view editText);
// The counter's caption before any text has changed.
inline constexpr std::string_view kCounterStart = "输入文本";

// The text as a multi-line edit box hands it back: "\r\n", "\r" and "\n" each become "\r\n".
std::string AsEditBoxText(std::string_view text);
// The text with each of "\r\n", "\r" and "\n" as "\n", as a text box that keeps plain lines
// takes it.
std::string AsPlainLines(std::string_view text);

// The module bytes of the edit box text when they pass the window's check (1 to 799 bytes);
// nullopt otherwise. Fails as ModuleBytes does.
std::optional<std::string> CheckedModuleText(std::string_view editText);

}  // namespace pixmond::app

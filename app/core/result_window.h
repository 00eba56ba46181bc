#pragma once
// 识别结果, the window that shows a code read, whichever way it was read (the screen, the
// clipboard, a file): its text, its kind and the kind's fields, and what can be done with it.

#include <string>
#include <string_view>
#include <vector>

#include "core/code_content.h"
#include "core/code_reading.h"
#include "core/messages.h"

namespace pixmond::app {

// What the result window (kResultWindow, its controls in result_window) shows.
struct ResultShown {
    std::string kind;                 // kKind: "类型：" and the kind's name
    std::string text;                 // kText, read-only: the code's text, line breaks "\r\n"
    std::vector<std::string> fields;  // kFields: "label：value" a field, line breaks as spaces
    bool copiesField = false;         // kCopyField "复制此项" is enabled: there are fields
    bool opensLink = false;           // kOpenLink "打开链接" is shown: a web address (http or https)
};

// Why 复制此项 is greyed, for a code without fields.
inline constexpr std::string_view kNoFieldsToCopy = "这段文字没有可以单独复制的项";

// The window for a text found in a code, of the content told from it.
ResultShown ShowResult(const FoundText& found, const CodeContent& content);

// 打开链接 asks first, showing the whole address; the link opens only on "是".
Message OpenLinkQuestion(std::string_view address);
// 复制此项 with no field chosen in the list.
Message ChooseFieldFirst();
// The clipboard refused a text.
Message ClipboardTextRefused();
// No code on the screen (the message of ReplyTo): the same, asking whether to capture again.
Message TryAgainQuestion(const Message& nothingFound);
// A capture the system refused: why, in a sentence.
Message CaptureRefusedMessage(std::string_view why);

}  // namespace pixmond::app

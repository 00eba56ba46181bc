/*
 * Builds what the result window shows from a code's text and the content told from it, and the
 * fixed messages that this window and screen reading raise. ShowResult fills every part of
 * ResultShown in one pass: the kind's caption, the text with edit-box line breaks, each field
 * flattened onto one line by OneLine, and the two button flags. The message builders take no
 * state; TryAgainQuestion keeps the title of the message it extends.
 */
#include "core/result_window.h"

#include "core/edit_text.h"

namespace pixmond::app {
namespace {

constexpr std::string_view kResultTitle = "识别结果";

// A value on one line of a list: each line break a space.
std::string OneLine(std::string_view value) {
    std::string line;
    line.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A "\r\n" pair gives one space, because its '\r' is skipped and the '\n' becomes the
        // space. A lone '\r' or '\n' is also a space. So "a\r\nb\nc" becomes "a b c".
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
        line += value[i] == '\r' || value[i] == '\n' ? ' ' : value[i];
    }
    return line;
}

}  // namespace

ResultShown ShowResult(const FoundText& found, const CodeContent& content) {
    ResultShown shown;
    shown.kind = "类型：" + std::string(KindName(content.kind));
    shown.text = AsEditBoxText(found.text);
    for (const ContentField& field : content.fields)
        shown.fields.push_back(std::string(field.label) + "：" + OneLine(field.value));
    // This is derived from the formatted rows, so 复制此项 is enabled exactly when at least one field
    // was listed.
    shown.copiesField = !shown.fields.empty();
    shown.opensLink = content.kind == ContentKind::WebAddress;
    return shown;
}

Message OpenLinkQuestion(std::string_view address) {
    return {"要在浏览器中打开这个网址吗？\n\n" + std::string(address), "打开链接", BoxIcon::None};
}

Message ChooseFieldFirst() { return {"请先在列表中选择一项。", std::string(kResultTitle), BoxIcon::None}; }

Message ClipboardTextRefused() {
    return {"无法把文字放到剪贴板：剪贴板正被其他程序使用，请稍后再试", std::string(kResultTitle), BoxIcon::Error};
}

Message TryAgainQuestion(const Message& nothingFound) {
    return {nothingFound.text + "\n\n要再截取一次屏幕吗？", nothingFound.title, BoxIcon::None};
}

Message CaptureRefusedMessage(std::string_view why) {
    return {"无法识别屏幕上的二维码：" + std::string(why), std::string(kReadingTitle), BoxIcon::Error};
}

}  // namespace pixmond::app

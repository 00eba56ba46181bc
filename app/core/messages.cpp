/*
 * Builds every Message the windows show from fixed UTF-8 texts, pairing each text with a title and
 * an icon. FailureMessage is the path for any caught failure: it rethrows the exception_ptr and
 * sorts it into a module refusal, another std::exception, or an unknown throw. Each of these ends
 * under the failure title with the error icon.
 */
#include "core/messages.h"

#include "core/edit_text.h"
#include "pixmond/failure.h"

namespace pixmond::app {

Message LengthRefused() { return {" 文本不能超过800字且不为0", std::string(kHintTitle), BoxIcon::None}; }

Message CardTooLong(std::size_t bytes) {
    // A generated text may hold at most kTextLimit - 1 bytes. MakeCard calls this only when bytes
    // >= kTextLimit, so bytes - most is at least 1.
    const std::size_t most = kTextLimit - 1;
    return {"名片的文字太长：" + std::to_string(bytes) + " 字节，生成时最多 " + std::to_string(most) + " 字节。请删减 " +
                std::to_string(bytes - most) + " 字节后再按“生成代码”。",
            std::string(kHintTitle), BoxIcon::None};
}

Message ModuleReport(std::string report) { return {std::move(report), std::string(kFailureTitle), BoxIcon::Error}; }

Message ModuleRefusal(const ModuleFailure& failure) {
    return ModuleReport(ExplainFailure(failure.record()) + "\r\n\r\n" + failure.what());
}

Message OtherFailure(std::string_view what) {
    return ModuleReport("程序运行出错：" + std::string(what.empty() ? "未知的错误" : what));
}

Message FailureMessage(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ModuleFailure& moduleFailure) {
        return ModuleRefusal(moduleFailure);
    } catch (const std::exception& other) {
        return OtherFailure(other.what());
    } catch (...) {
        // A throw that is no std::exception has no text, and the empty view makes OtherFailure put
        // in its own phrase for an unknown error.
        return OtherFailure({});
    }
}

Message NotSet(std::string_view what) {
    return {"这个版本的程序没有设置" + std::string(what) + "。", std::string(kHintTitle), BoxIcon::None};
}

Message NotGeneratedYet(std::string_view then) {
    return {"还没有生成二维码：请先按“生成”或“随机颜色”，再" + std::string(then), std::string(kHintTitle), BoxIcon::None};
}

Message CannotOpen(std::string_view address) {
    return {"无法打开网址：" + std::string(address), std::string(kHintTitle), BoxIcon::Error};
}

}  // namespace pixmond::app

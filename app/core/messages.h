#pragma once
// Every message the windows show, and how a failure becomes one. Texts are UTF-8; a face only
// puts them into its own message box.

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace pixmond {
class ModuleFailure;
}

namespace pixmond::app {

enum class BoxIcon { None, Error };

// A message box with an OK button.
struct Message {
    std::string text;
    std::string title;
    BoxIcon icon = BoxIcon::None;
    friend bool operator==(const Message&, const Message&) = default;
};

inline constexpr std::string_view kFailureTitle = "程序运行异常提示";
inline constexpr std::string_view kHintTitle = "提示";
inline constexpr std::string_view kInfoTitle = "信息：";
inline constexpr std::string_view kReadingTitle = "识别二维码";

// What each address is called when the build left it out.
inline constexpr std::string_view kBatchPageWhat = "批量生成网页的地址";
inline constexpr std::string_view kMobileWhat = "手机版的下载地址";
inline constexpr std::string_view kPushWhat = "推送服务的地址和密钥，反馈无法发送";

// The edit box is empty, or its text is too long for the window's check.
Message LengthRefused();
// The business card's text is bytes long (counted as the edit box's), too long for a text the
// window generates: by how much.
Message CardTooLong(std::size_t bytes);
// The module's report as it stands, under the failure title.
Message ModuleReport(std::string report);
// A refusal of the module: the plain sentence that says what to change (ExplainFailure), a
// blank line, then the module's report as it stands, under the failure title.
Message ModuleRefusal(const ModuleFailure& failure);
// What any failure says to the user: ModuleRefusal for a module failure, otherwise the
// failure's own text after a short lead-in. failure must not be null.
Message FailureMessage(std::exception_ptr failure);
// The lead-in and text of a failure that is no module failure.
Message OtherFailure(std::string_view what);
// This build left out a setting, named by what.
Message NotSet(std::string_view what);
// The picture is still the logo, nothing generated in this run; then: what was asked ("保存",
// "复制").
Message NotGeneratedYet(std::string_view then);
// No handler took an address.
Message CannotOpen(std::string_view address);

}  // namespace pixmond::app

/*
 * Defines each window's controls, tab order and first focus as constant tables, plus a few helpers
 * that read them. A control's place is relative to the window, or to the group box named in its
 * last text field. Each WindowLayout ties a control table to its title, client size, modality, tab
 * order, first focus and main button by position. ChoiceItems, ChosenItem and ChosenRow turn a
 * choice box's or list's text into an index, and LargeViewOpening and LargeViewPictureSide size
 * the large view.
 */
#include "core/layout.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

namespace pixmond::app {
namespace {

using enum ControlKind;

// A control inside a group box is placed from the box's corner: 按钮1 is at (17, 28) inside 分组框1,
// which sits at (384, 7).
constexpr Control kMainControls[] = {
    {"图片框1", PictureBox, 92, 16, 200, 200, "", ""},
    {"标签1", Label, 8, 232, 111, 24, "输入文本", ""},
    {"标签2", Label, 117, 232, 104, 24, "Loading...", ""},
    {"编辑框1", TextEdit, 8, 259, 368, 149, "", ""},
    {"按钮3", Button, 16, 416, 351, 32, "生成", ""},
    {"分组框1", GroupBox, 384, 7, 149, 441, "额外的功能", ""},
    {"按钮1", Button, 17, 28, 115, 32, "取剪切板文本", "分组框1"},
    {"按钮2", Button, 17, 71, 115, 32, "随机颜色", "分组框1"},
    {"按钮4", Button, 17, 114, 115, 32, "批量生成", "分组框1"},
    {"按钮5", Button, 17, 157, 115, 32, "个人名片", "分组框1"},
    {"按钮6", Button, 17, 200, 115, 32, "识别二维码", "分组框1"},
};

constexpr Control kCardControls[] = {
    {"分组框1", GroupBox, 8, 8, 312, 160, "基础", ""},
    {"标签1", Label, 22, 17, 80, 24, "姓名", "分组框1"},
    {"编辑框1", LineEdit, 21, 47, 248, 30, "", "分组框1"},
    {"标签2", Label, 22, 79, 80, 24, "手机", "分组框1"},
    {"编辑框2", LineEdit, 21, 109, 248, 30, "", "分组框1"},
    {"分组框2", GroupBox, 328, 8, 288, 320, "附加", ""},
    {"标签3", Label, 22, 21, 80, 24, "备注", "分组框2"},
    {"编辑框3", LineEdit, 22, 54, 248, 30, "", "分组框2"},
    {"标签4", Label, 22, 93, 80, 24, "邮箱", "分组框2"},
    {"编辑框4", LineEdit, 22, 126, 248, 30, "", "分组框2"},
    {"标签5", Label, 22, 165, 80, 24, "单位", "分组框2"},
    {"编辑框5", LineEdit, 22, 198, 248, 30, "", "分组框2"},
    {"标签6", Label, 22, 237, 80, 24, "地址", "分组框2"},
    {"编辑框6", LineEdit, 22, 275, 248, 30, "", "分组框2"},
    {"按钮1", Button, 55, 183, 224, 34, "生成代码", ""},
};

constexpr Control kAboutControls[] = {
    {"分组框1", GroupBox, 9, 14, 416, 141, "关于", ""},
    {"图片框1", PictureBox, 14, 25, 100, 100, "", "分组框1"},
    {"标签1", Label, 141, 28, 184, 64, "程序名：Pixmond\n开发者：Pixmond 开发组\n创建日期：2019/06/30", "分组框1"},
    {"分组框2", GroupBox, 8, 171, 416, 172, "反馈", ""},
    {"编辑框1", TextEdit, 8, 18, 399, 104, "", "分组框2"},
    {"按钮1", Button, 96, 130, 224, 32, "发送给开发者", "分组框2"},
};

constexpr Control kOtherControls[] = {
    {"标签1", Label, 44, 16, 136, 24, "扫码下载手机版", ""},
    {"图片框1", PictureBox, 37, 52, 150, 150, "", ""},
};

constexpr Control kLargeViewControls[] = {
    {"图片框1", PictureBox, 0, 0, 200, 200, "", ""},
};

constexpr Control kChooseOneControls[] = {
    {"标签1", Label, 12, 10, 396, 36, "", ""},
    {"列表框1", ListBox, 12, 50, 396, 190, "", ""},
    {"按钮1", Button, 216, 252, 90, 30, "确定", ""},
    {"按钮2", Button, 318, 252, 90, 30, "取消", ""},
};

// The text box is this window's one read-only control; the other rows keep readOnly at false.
constexpr Control kResultControls[] = {
    {"标签1", Label, 12, 10, 456, 22, "", ""},
    {"编辑框1", TextEdit, 12, 36, 456, 140, "", "", true},
    {"标签2", Label, 12, 184, 456, 22, "各项：", ""},
    {"列表框1", ListBox, 12, 208, 456, 122, "", ""},
    {"按钮1", Button, 12, 342, 120, 34, "放入文本框", ""},
    {"按钮2", Button, 140, 342, 90, 34, "复制", ""},
    {"按钮3", Button, 238, 342, 110, 34, "复制此项", ""},
    {"按钮4", Button, 356, 342, 112, 34, "打开链接", ""},
};

constexpr Control kSettingsControls[] = {
    {"标签5", Label, 12, 15, 100, 24, "纠错等级", ""},
    {"选择框5", ChoiceBox, 120, 12, 170, 30, "L（约 7%）|M（约 15%）|Q（约 25%）|H（约 30%）|", ""},
    {"标签1", Label, 12, 55, 100, 24, "前景色", ""},
    {"编辑框1", LineEdit, 120, 52, 170, 30, "", ""},
    {"按钮2", Button, 298, 51, 110, 32, "选择…", ""},
    {"标签2", Label, 12, 95, 100, 24, "背景色", ""},
    {"编辑框2", LineEdit, 120, 92, 170, 30, "", ""},
    {"按钮3", Button, 298, 91, 110, 32, "选择…", ""},
    {"复选框1", CheckBox, 12, 132, 396, 26, "标明 UTF-8（ECI）", ""},
    {"分组框1", GroupBox, 8, 166, 404, 134, "标志", ""},
    {"复选框2", CheckBox, 12, 24, 380, 26, "在二维码中间加标志（纠错等级 Q 或 H）", "分组框1"},
    {"标签3", Label, 12, 59, 60, 24, "文件", "分组框1"},
    {"编辑框3", LineEdit, 76, 56, 200, 30, "", "分组框1"},
    {"按钮4", Button, 284, 55, 108, 32, "浏览…", "分组框1"},
    {"标签4", Label, 12, 97, 200, 24, "大小（最大的百分之几）", "分组框1"},
    {"编辑框4", LineEdit, 216, 94, 60, 30, "", "分组框1"},
    {"按钮1", Button, 214, 312, 94, 34, "确定", ""},
    {"按钮5", Button, 316, 312, 94, 34, "取消", ""},
};

// Reading order: the main window's left column top down, then the group box's buttons; the
// card's fields, the basic ones first, then its button.
constexpr std::string_view kMainTabs[] = {"图片框1", "编辑框1", "按钮3", "按钮1", "按钮2", "按钮4", "按钮5", "按钮6"};
constexpr std::string_view kCardTabs[] = {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5", "编辑框6", "按钮1"};
constexpr std::string_view kAboutTabs[] = {"编辑框1", "按钮1"};
constexpr std::string_view kLargeViewTabs[] = {"图片框1"};
constexpr std::string_view kChooseOneTabs[] = {"列表框1", "按钮1", "按钮2"};
constexpr std::string_view kSettingsTabs[] = {"选择框5", "编辑框1", "按钮2", "编辑框2", "按钮3", "复选框1",
                                              "复选框2", "编辑框3", "按钮4", "编辑框4", "按钮1", "按钮5"};
constexpr std::string_view kResultTabs[] = {"编辑框1", "列表框1", "按钮1", "按钮2", "按钮3", "按钮4"};

}  // namespace

// Positional fields: title, client width and height, controls, modal, tab order, first focus, main
// button, and whether the main button is framed. The main window sets no mainButton, so Enter
// there acts only through its own key rows.
const WindowLayout kMainWindow{"Pixmond", 541, 456, kMainControls, true, kMainTabs, "编辑框1"};
// The business card is the one window here that is not modal; its title is empty.
const WindowLayout kBusinessCard{"", 645, 369, kCardControls, false, kCardTabs, "编辑框1", "按钮1"};
const WindowLayout kAboutWindow{"关于", 446, 381, kAboutControls, true, kAboutTabs, "编辑框1", "按钮1"};
const WindowLayout kOtherVersions{"其他版本", 231, 249, kOtherControls};
// Zero size, because this window is sized when it opens (LargeViewOpening).
const WindowLayout kLargeView{"查看大图", 0, 0, kLargeViewControls, true, kLargeViewTabs, "图片框1"};
const WindowLayout kChooseOne{"", 420, 300, kChooseOneControls, true, kChooseOneTabs, "列表框1", "按钮1"};
const WindowLayout kSettingsForm{"生成设置", 420, 358, kSettingsControls, true, kSettingsTabs, "选择框5", "按钮1"};
// Only the result window frames its main button, which is also where its focus starts.
const WindowLayout kResultWindow{"识别结果", 480, 388, kResultControls, true, kResultTabs, "按钮1", "按钮1", true};

const Control& ControlNamed(const WindowLayout& window, std::string_view name) {
    for (const Control& control : window.controls)
        if (control.name == name) return control;
    throw std::out_of_range("no control named " + std::string(name));
}

std::vector<std::string_view> ChoiceItems(const Control& choiceBox) {
    std::vector<std::string_view> items;
    if (choiceBox.kind != ControlKind::ChoiceBox) return items;
    // "L|M|" gives "L", then "M", then stops once rest is empty, so a trailing '|' adds no empty
    // item. "A|B" still gives "B", because find's npos is capped at the size. An empty item
    // between bars, as in "A||B", is kept as "".
    for (std::string_view rest = choiceBox.caption; !rest.empty();) {
        const std::size_t bar = std::min(rest.find('|'), rest.size());
        items.push_back(rest.substr(0, bar));
        rest.remove_prefix(std::min(bar + 1, rest.size()));
    }
    return items;
}

std::optional<int> ChosenItem(const Control& choiceBox, std::string_view text) {
    const auto row = ChosenRow(text, ChoiceItems(choiceBox).size());
    // The items are counted first, so a text past the last one is refused; the row is then
    // narrowed to int.
    return row ? std::optional<int>(static_cast<int>(*row)) : std::nullopt;
}

std::optional<std::size_t> ChosenRow(std::string_view text, std::size_t rows) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // Accepts plain decimal digits only. Among 4 rows, "2" and "02" both give 2. "", "-1", " 2",
    // "2a" and "4" give nullopt, as does a number too large for size_t.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || index >= rows) return std::nullopt;
    return index;
}

LargeViewPlace LargeViewOpening(int screenHeight, const ScreenArea& workArea) {
    const int width = workArea.right - workArea.left, height = workArea.bottom - workArea.top;
    // Example: screen height 1080 and work area (0, 0, 1920, 1040) give side min(980, 1920, 1040)
    // = 980, left min(490, 940) = 490 and top 0. A work area 800 wide gives side 800 and left
    // min(400, 0) = 0. The side is at least 1 even on a tiny screen.
    const int side = std::max(1, std::min({screenHeight - 100, width, height}));
    // No larger than the area, so its top fits as wanted, and its left once moved back from the
    // area's right edge as far as needed.
    return {std::min(workArea.left + side / 2, workArea.right - side), workArea.top, side};
}

// A 600 by 500 window gives 500 - 50 = 450.
int LargeViewPictureSide(int width, int height) { return (height < width ? height : width) - 50; }

}  // namespace pixmond::app

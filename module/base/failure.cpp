#include "pixmond/failure.h"

#include <string>
#include <utility>


namespace pixmond {

FailureRecord MakeFailureRecord(std::string source, std::string method, std::string message) {
    return FailureRecord{std::move(source), std::move(method), std::move(message), FailureKind::Internal};
}

std::string FailureReportText(const FailureRecord& r) {
    std::string text;
    text.reserve(64 + r.source.size() + r.method.size() + r.message.size());
    text += "异常来源：[";
    text += r.source;
    text += "]\r\n方法名称：";
    text += r.method;
    text += "()\r\n异常信息：";
    text += r.message;
    return text;
}

ModuleFailure::ModuleFailure(FailureRecord record)
    : std::runtime_error(FailureReportText(record)), record_(std::move(record)) {}

void FailureReport(const FailureRecord& record) { throw ModuleFailure(record); }

void FailureReport() { throw ModuleFailure(FailureRecord{"无", "无", "无", FailureKind::Internal}); }

void Fail(std::string source, std::string method, std::string message) {
    Fail(FailureKind::Internal, std::move(source), std::move(method), std::move(message));
}

void Fail(FailureKind kind, std::string source, std::string method, std::string message) {
    throw ModuleFailure(FailureRecord{std::move(source), std::move(method), std::move(message), kind});
}

void Fail(FailureKind kind, std::string source, std::string method, std::string message, const FailureDetail& detail) {
    throw ModuleFailure(FailureRecord{std::move(source), std::move(method), std::move(message), kind, detail});
}

namespace {

const char* UnitText(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::Digits: return " 位数字";
        case LengthUnit::Characters: return " 个字符";
        default: return " 字节";
    }
}

std::string TooLongSentence(const FailureDetail& d) {
    if (d.length < 0 || d.levelMaximum < 0 || d.level == 0) return "文本太长，二维码容纳不下。";
    const std::string unit = UnitText(d.unit);
    std::string s = "文本太长：" + std::to_string(d.length) + unit + "，" + d.level + " 级最多 " +
                    std::to_string(d.levelMaximum) + unit;
    if (d.level != 'L' && d.maximumAtL >= d.length)
        return s + "；改用 L 级最多 " + std::to_string(d.maximumAtL) + unit + "。";
    return s + "；请缩短文本。";
}

std::string BadTextSentence(const FailureDetail& d) {
    const std::string at = "字节偏移 " + std::to_string(d.offset);
    switch (d.offset < 0 ? TextFault::None : d.textFault) {
        case TextFault::NotUtf8: return "文本不是有效的 UTF-8 编码：" + at + " 处无法识别。";
        case TextFault::NotGb18030: return "文本不是有效的 GB18030 编码：" + at + " 处无法识别。";
        case TextFault::NoGb18030Form: return "文本中有 GB18030 无法表示的字符：" + at + "。";
        default: return "文本的编码无效。";
    }
}

}  // namespace

std::string ExplainFailure(const FailureRecord& r) {
    switch (r.kind) {
        case FailureKind::EmptyText: return "没有可编码的内容：文本为空，或只有空格。";
        case FailureKind::BadLevel: return "容错等级只能是 L、M、Q、H 之一。";
        case FailureKind::BadSize:
            if (r.detail.maximumSide > 0) return "图片太大：宽和高最大为 " + std::to_string(r.detail.maximumSide) + " 像素。";
            return "图片太大：宽和高超出了允许的范围。";
        case FailureKind::TooLong: return TooLongSentence(r.detail);
        case FailureKind::BadText: return BadTextSentence(r.detail);
        case FailureKind::BadPicture: return "图片的尺寸或空白超出了允许的范围。";
        case FailureKind::PictureTooSmall:
            if (r.detail.minimumSide > 0)
                return "图片太小，放不下这个二维码和它四周的空白：至少要 " + std::to_string(r.detail.minimumSide) + " × " +
                       std::to_string(r.detail.minimumSide) + " 像素。";
            return "图片太小，放不下这个二维码和它四周的空白。";
        default: return "二维码模块内部出错，请把下面的报告告诉开发者。";
    }
}

}  // namespace pixmond

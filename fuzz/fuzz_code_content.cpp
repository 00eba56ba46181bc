// What a code's text holds, on arbitrary bytes: never a failure, plain text without fields,
// fields that are UTF-8 whenever the text was, the same answer with spaces around the text, and
// a web address that opens as printable ASCII.
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "core/code_content.h"
#include "pixmond/text.h"

namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Printable ASCII with no space, every "%" starting an escape.
bool IsOpenable(std::string_view address) {
    for (std::size_t i = 0; i < address.size(); ++i) {
        const auto byte = static_cast<unsigned char>(address[i]);
        if (byte <= 0x20 || byte >= 0x7F) return false;
        if (address[i] == '%' && (address.size() - i < 3 || !IsHex(address[i + 1]) || !IsHex(address[i + 2])))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pixmond::app::ContentKind;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pixmond::app::CodeContent content = pixmond::app::ParseContent(text);
    const bool utf8 = !pixmond::FindInvalidUtf8(text);

    if (content.kind == ContentKind::Text) FUZZ_CHECK(content.fields.empty());
    for (const auto& field : content.fields) {
        FUZZ_CHECK(!field.label.empty() && !field.value.empty());
        if (utf8) FUZZ_CHECK(!pixmond::FindInvalidUtf8(field.value));
    }
    FUZZ_CHECK(!pixmond::app::KindName(content.kind).empty());

    if (content.kind == ContentKind::WebAddress) {
        FUZZ_CHECK(content.fields.size() == 1);
        FUZZ_CHECK(IsOpenable(pixmond::app::OpenableAddress(content.fields.front().value)));
    }
    FUZZ_CHECK(IsOpenable(pixmond::app::OpenableAddress(text)));

    const auto spaced = pixmond::app::ParseContent(" \r\n" + std::string(text) + "\t\n");
    FUZZ_CHECK(spaced.kind == content.kind && spaced.fields == content.fields);
    return 0;
}

#include "core/vcard.h"

namespace pixmond::app {

// The characters escaped are ASCII, and no byte of a multi-byte UTF-8 character is ASCII, so
// the text is walked byte by byte.
std::string EscapeVCardValue(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ',' || c == ';') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            escaped += "\\n";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string VCardText(const CardFields& fields) {
    constexpr std::string_view end = "\r\n";
    std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    const auto line = [&](std::string_view name, std::string_view value) {
        card += name;
        card += ':';
        card += value;
        card += end;
    };
    const std::string name = EscapeVCardValue(fields.name);
    line("N", name);
    // vCard 3.0 asks for a formatted name beside N; some readers show no name without it.
    line("FN", name);
    line("TEL", EscapeVCardValue(fields.mobile));
    if (!fields.email.empty()) line("EMAIL", EscapeVCardValue(fields.email));
    if (!fields.organisation.empty()) line("ORG", EscapeVCardValue(fields.organisation));
    // Post office box; extended address; street; locality; region; postal code; country.
    if (!fields.address.empty()) line("ADR", ";;" + EscapeVCardValue(fields.address) + ";;;;");
    line("NOTE", fields.note.empty() ? std::string("Pixmond Share") : EscapeVCardValue(fields.note));
    return card + "END:VCARD";
}

}  // namespace pixmond::app

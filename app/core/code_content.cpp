/*
 * Recognises what a QR code's text holds and turns it into labelled fields. ParseContent trims the
 * text, finds the first entry of kPrefixes whose prefix starts it (ignoring ASCII case) and hands
 * that kind's reader both the whole text and the rest after the prefix. When no prefix fits, or
 * the reader gives nullopt, the result is a default CodeContent with no fields. The readers share
 * the helpers above them: escaped "K:value;" fields for Wi-Fi, MECARD and MATMSG, percent decoding
 * for mailto, SMS and geo queries, and line unfolding for vCards; each fills its fields through
 * Add, which drops empty values.
 */
#include "core/code_content.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

#include "pixmond/text.h"

namespace pixmond::app {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Every rule below looks at ASCII bytes only, and no byte of a multi-byte UTF-8 character is
// ASCII: cutting a text at them never cuts a character.
constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes 0x00 to 0x20 (controls and the space) and DEL 0x7F; a byte of a multi-byte UTF-8
// character, at 0x80 or above, is neither.
constexpr bool IsControlOrSpace(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }
// Only A to Z change, so the no-case comparisons below match ASCII keys such as "WIFI:" or
// "nopass" and compare every other byte exactly.
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// Decides in PersonName whether a name is written in Latin order, given name first.
constexpr bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Only the four ASCII blanks are removed; any other whitespace stays part of the text.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameNoCase(s.substr(0, prefix.size()), prefix);
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" as its byte ("+" as a space when plusIsSpace); nullopt for a "%" without two hex
// digits, or bytes that are not UTF-8.
std::optional<std::string> PercentDecoded(std::string_view s, bool plusIsSpace = false) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+' && plusIsSpace) {
            out += ' ';
        } else if (s[i] != '%') {
            out += s[i];
        } else {
            // A "%" needs two more bytes: "%4" at the very end, with only one left, fails the
            // whole decode instead of being kept literally.
            if (s.size() - i < 3) return std::nullopt;
            const int high = HexValue(s[i + 1]), low = HexValue(s[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // "%41" adds the byte 0x41; a multi-byte character arrives one escape at a time, which
            // is why validity is checked only after the loop.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    // The decoded bytes must form valid UTF-8, so a lone "%FF" rejects the whole value and its
    // reader returns nullopt.
    if (FindInvalidUtf8(out)) return std::nullopt;
    return out;
}

// Fields "K:value;" as Wi-Fi, MECARD and MATMSG write them: "\" escapes the character after it.
struct RawField {
    std::string_view key;
    std::string_view value;  // with its escapes
};

// The fields up to ";;" or the end. nullopt when a field has no key, the text ends inside an
// escape, or anything follows ";;".
std::optional<std::vector<RawField>> EscapedFields(std::string_view body) {
    // Example: "S:my\;net;P:pw;;" gives S = "my\;net", escape kept, and P = "pw". A body that
    // simply ends without ";;" is accepted too.
    std::vector<RawField> fields;
    std::size_t i = 0;
    while (i < body.size()) {
        const std::size_t start = i;
        std::size_t colon = npos;
        // A backslash makes the loop step over the next byte, so an escaped ";" does not end the
        // field and an escaped ":" is not taken as the key's end.
        for (; i < body.size() && body[i] != ';'; ++i) {
            if (body[i] == '\\') {
                if (++i == body.size()) return std::nullopt;
            } else if (body[i] == ':' && colon == npos) {
                colon = i;
            }
        }
        // An empty field means a ";" right where a field should start: the ";;" terminator,
        // allowed only as the body's final byte.
        if (i == start) {  // ";;"
            if (i + 1 != body.size()) return std::nullopt;
            break;
        }
        // Also refuses an empty key, as in ":value;".
        if (colon == npos || colon == start) return std::nullopt;
        // The value runs from after the first unescaped colon to before the ";", escapes still in;
        // later colons stay in the value.
        fields.push_back({body.substr(start, colon - start), body.substr(colon + 1, i - colon - 1)});
        ++i;
    }
    return fields;
}

// A raw value with each "\x" as x.
std::string Unescaped(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
        out += raw[i];
    }
    return out;
}

// A raw value cut at each sep that no "\" escapes.
std::vector<std::string_view> SplitRaw(std::string_view raw, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\') {
            // The escaped byte is stepped over, so "a\,b,c" splits into "a\,b" and "c", the escape
            // left for Unescaped.
            ++i;
        } else if (raw[i] == sep) {
            parts.push_back(raw.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last part is always pushed, so the result is never empty ("" gives one empty part, "a,"
    // gives "a" and ""); callers index parts[0] without checking.
    parts.push_back(raw.substr(std::min(start, raw.size())));
    return parts;
}

// A person's name from its family and given parts: "张三" from 张 and 三, "John Doe" from Doe
// and John (Latin names are written given name first).
std::string PersonName(std::string_view family, std::string_view given) {
    // With one part missing the other is used alone; with both missing the name is empty and Add
    // later drops it.
    if (family.empty() || given.empty()) return std::string(family.empty() ? given : family);
    // Both parts ASCII: family "Doe" and given "John" give "John Doe"; any non-ASCII byte in
    // either gives family then given with no space.
    if (IsAscii(family) && IsAscii(given)) return std::string(given) + " " + std::string(family);
    return std::string(family) + std::string(given);
}

bool IsPhoneNumber(std::string_view s) {
    // Besides digits only these are allowed: separators, "*", "#", and the letters p and w in
    // either case.
    constexpr std::string_view kMarks = "+-(). *#pwPW";
    bool digit = false;
    for (const char c : s) {
        if (IsDigit(c))
            digit = true;
        else if (kMarks.find(c) == npos)
            return false;
    }
    // At least one digit is required, so "+-" or an empty text is not a number.
    return digit;
}

bool IsMailAddress(std::string_view a) {
    // The last "@" splits the address, so "a@b@c" still passes as long as both sides of that last
    // "@" are non-empty.
    const auto at = a.rfind('@');
    if (at == npos || at == 0 || at + 1 == a.size()) return false;
    // A space, a control byte or one of <>,;" anywhere refuses the address; the domain's form is
    // not checked further.
    return std::none_of(a.begin(), a.end(), [](char c) {
        return IsControlOrSpace(c) || c == '<' || c == '>' || c == ',' || c == ';' || c == '"';
    });
}

// A decimal number: a sign, digits, a point and digits; at least one digit.
std::optional<double> Decimal(std::string_view s) {
    // The form is checked by hand before parsing, so texts from_chars would take but this rule
    // does not, such as "1e5", "inf" or "nan", are refused.
    std::string_view digits = s;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    const auto point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view part = point == npos ? std::string_view() : digits.substr(point + 1);
    const auto allDigits = [](std::string_view d) { return std::all_of(d.begin(), d.end(), IsDigit); };
    // A lone sign, a lone "." or an empty text has no digits.
    if (whole.empty() && part.empty()) return std::nullopt;
    if (!allDigits(whole) || !allDigits(part)) return std::nullopt;
    // "5." is refused, while ".5" and "-.5" get past this check, the whole part being allowed to
    // be empty.
    if (point != npos && part.empty()) return std::nullopt;
    double value = 0;
    // s cannot be empty here, since an empty text was refused above.
    if (s.front() == '+') s.remove_prefix(1);  // from_chars takes no "+"
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed; nothing after the number is ignored.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

using Found = std::optional<CodeContent>;

// Empty values are skipped, so, for example, an open Wi-Fi network with no password gets no "密码"
// field at all.
void Add(CodeContent& content, std::string_view label, std::string value) {
    if (!value.empty()) content.fields.push_back({label, std::move(value)});
}

// whole: the text from the scheme on.
Found WebAddress(std::string_view whole, std::string_view rest) {
    // The check covers the whole text, scheme included: any space, control byte or listed
    // character refuses it, while non-ASCII bytes are let through.
    constexpr std::string_view kNeverInAddress = "\"<>\\^`{|}";
    if (std::any_of(whole.begin(), whole.end(),
                    [&](char c) { return IsControlOrSpace(c) || kNeverInAddress.find(c) != npos; }))
        return std::nullopt;
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // With no "@", rfind gives npos and npos + 1 wraps to 0, so the host is the whole authority;
    // with user info, as in "u:p@h", it is what follows the last "@".
    std::string_view host = authority.substr(authority.rfind('@') + 1);
    // A bracketed literal such as "[::1]:8080" is kept up to its "]"; whatever follows the
    // bracket, a port included, is not checked.
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == npos) return std::nullopt;
        host = host.substr(0, close + 1);
    } else {
        // "h:8080" keeps "h". An empty port, as in "h:", passes, since all_of on nothing is true.
        const auto colon = host.find(':');
        if (colon != npos) {
            const std::string_view port = host.substr(colon + 1);
            if (!std::all_of(port.begin(), port.end(), IsDigit)) return std::nullopt;
            host = host.substr(0, colon);
        }
    }
    if (host.empty()) return std::nullopt;
    return CodeContent{ContentKind::WebAddress, {{"网址", std::string(whole)}}};
}

std::string SecurityName(std::string_view type) {
    // A missing T field and "nopass" both mean an open network; types not listed here are shown as
    // written.
    if (type.empty() || SameNoCase(type, "nopass")) return "无（开放网络）";
    if (SameNoCase(type, "WPA")) return "WPA/WPA2";
    if (SameNoCase(type, "SAE")) return "WPA3";
    return std::string(type);
}

Found WiFi(std::string_view, std::string_view body) {
    // A malformed body, such as one ending inside an escape, makes the whole code plain text
    // rather than a partial network.
    const auto fields = EscapedFields(body);
    if (!fields) return std::nullopt;
    std::optional<std::string> ssid, password, type, hidden;
    for (const RawField& field : *fields) {
        std::optional<std::string>* slot = SameNoCase(field.key, "S")   ? &ssid
                                           : SameNoCase(field.key, "P") ? &password
                                           : SameNoCase(field.key, "T") ? &type
                                           : SameNoCase(field.key, "H") ? &hidden
                                                                        : nullptr;
        if (!slot) continue;  // the enterprise fields (E, A, I, ...) are not shown
        if (*slot) return std::nullopt;  // a field given twice: which one is meant?
        *slot = Unescaped(field.value);
    }
    // A network needs a non-empty name; without one the code is plain text.
    if (!ssid || ssid->empty()) return std::nullopt;
    CodeContent content{ContentKind::WiFi, {}};
    Add(content, "网络名称", std::move(*ssid));
    // The security line is always present, since SecurityName never returns an empty text.
    Add(content, "加密方式", SecurityName(type.value_or("")));
    Add(content, "密码", password.value_or(""));
    // "H:true" in any case marks a hidden network; any other value adds nothing.
    if (hidden && SameNoCase(*hidden, "true")) Add(content, "隐藏网络", "是");
    return content;
}

Found MeCard(std::string_view, std::string_view body) {
    const auto fields = EscapedFields(body);
    if (!fields) return std::nullopt;
    // Any well-formed MECARD is a contact, even one with none of the fields below, which then
    // shows no fields.
    CodeContent content{ContentKind::Contact, {}};
    std::string name, organisation;
    std::vector<std::string> phones, mails;
    for (const RawField& field : *fields) {
        // Only the first N counts; TEL and EMAIL instead gather every occurrence, in order.
        if (SameNoCase(field.key, "N") && name.empty()) {
            const auto parts = SplitRaw(field.value, ',');
            // "N:Doe,John;" gives "John Doe"; parts[0] always exists, since SplitRaw never returns
            // an empty list.
            name = PersonName(Unescaped(parts[0]), parts.size() > 1 ? Unescaped(parts[1]) : std::string());
        } else if (SameNoCase(field.key, "TEL")) {
            phones.push_back(Unescaped(field.value));
        } else if (SameNoCase(field.key, "EMAIL")) {
            mails.push_back(Unescaped(field.value));
        } else if (SameNoCase(field.key, "ORG") && organisation.empty()) {
            organisation = Unescaped(field.value);
        }
    }
    Add(content, "姓名", std::move(name));
    for (std::string& phone : phones) Add(content, "电话", std::move(phone));
    for (std::string& mail : mails) Add(content, "邮箱", std::move(mail));
    Add(content, "单位", std::move(organisation));
    return content;
}

// A vCard value: "\n" (or "\N") a line break, "\\" "\," "\;" "\:" the character; any other
// backslash stays.
std::string VCardUnescaped(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
        if (raw[i] != '\\' || next == '\0') {
            out += raw[i];
        } else if (next == 'n' || next == 'N') {
            out += '\n', ++i;
        } else if (next == '\\' || next == ',' || next == ';' || next == ':') {
            out += next, ++i;
        } else {
            // Any other escape keeps its backslash, and the next pass adds the byte after it: "\t"
            // stays as those two characters.
            out += raw[i];
        }
    }
    return out;
}

// The lines of a vCard, folded ones joined (a line that starts with a space or a tab goes on
// the one before), empty ones left out.
std::vector<std::string> UnfoldedLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // A folded line loses just its one leading space or tab; one with no line before it is
        // kept as its own line, blank included.
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !lines.empty())
            lines.back() += line.substr(1);
        else if (!line.empty())
            lines.emplace_back(line);
        // "\r\n" is stepped over as one break, a lone "\r" or "\n" as one; runs of breaks give
        // empty lines, which are left out.
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

Found VCard(std::string_view whole, std::string_view) {
    const std::vector<std::string> lines = UnfoldedLines(whole);
    // The first and last non-empty lines must be BEGIN:VCARD and END:VCARD, so any text after the
    // END line makes the code plain text.
    if (lines.size() < 2 || !SameNoCase(Trimmed(lines.front()), "BEGIN:VCARD") ||
        !SameNoCase(Trimmed(lines.back()), "END:VCARD"))
        return std::nullopt;
    std::optional<std::string> version;
    std::string formatted, fromParts, organisation;
    std::vector<std::string> phones, mails;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // The name and its parameters end at the first colon outside a quoted parameter value.
        std::size_t colon = 0;
        // A colon inside quotes does not end the name, so in TEL;TYPE="a:b":123 the value is
        // "123".
        for (bool quoted = false; colon < line.size() && (quoted || line[colon] != ':'); ++colon)
            if (line[colon] == '"') quoted = !quoted;
        // A single line without a colon refuses the whole card.
        if (colon == line.size()) return std::nullopt;
        // The name stops at the first ";" (where parameters follow) or at the colon, whichever
        // comes first.
        std::string_view name = line.substr(0, std::min(line.find(';'), colon));
        name = name.substr(name.find('.') + 1);  // a group's prefix ("item1.TEL")
        const std::string_view value = line.substr(colon + 1);
        // A BEGIN or END line inside the card, such as the start of a nested card, refuses the
        // text.
        if (SameNoCase(name, "BEGIN") || SameNoCase(name, "END")) return std::nullopt;  // one card a text
        if (SameNoCase(name, "VERSION")) {
            // A second VERSION line refuses the card.
            if (version) return std::nullopt;
            version = Trimmed(value);
        } else if (SameNoCase(name, "FN")) {
            if (formatted.empty()) formatted = VCardUnescaped(value);
        } else if (SameNoCase(name, "N")) {
            const auto parts = SplitRaw(value, ';');
            if (fromParts.empty())
                fromParts = PersonName(VCardUnescaped(parts[0]), parts.size() > 1 ? VCardUnescaped(parts[1]) : "");
        } else if (SameNoCase(name, "TEL")) {
            std::string_view number = value;
            if (StartsNoCase(number, "tel:")) number.remove_prefix(4);  // vCard 4.0 writes a tel: address
            phones.push_back(VCardUnescaped(number));
        } else if (SameNoCase(name, "EMAIL")) {
            mails.push_back(VCardUnescaped(value));
        } else if (SameNoCase(name, "ORG") && organisation.empty()) {
            // "ORG:Acme;;Sales" gives "Acme Sales": the units are joined with one space and empty
            // ones skipped. Only the first ORG line is read.
            for (const std::string_view part : SplitRaw(value, ';')) {
                std::string unit = VCardUnescaped(part);
                if (unit.empty()) continue;
                if (!organisation.empty()) organisation += ' ';
                organisation += unit;
            }
        }
    }
    // Checked only after all lines, so a card with no version, or a version other than 3.0 and
    // 4.0, is plain text however well its fields read.
    if (!version || (*version != "3.0" && *version != "4.0")) return std::nullopt;
    CodeContent content{ContentKind::Contact, {}};
    // FN is preferred; the name built from N is used only when FN is missing or empty.
    Add(content, "姓名", formatted.empty() ? std::move(fromParts) : std::move(formatted));
    for (std::string& phone : phones) Add(content, "电话", std::move(phone));
    for (std::string& mail : mails) Add(content, "邮箱", std::move(mail));
    Add(content, "单位", std::move(organisation));
    return content;
}

Found Phone(std::string_view, std::string_view rest) {
    // Blanks around the number are dropped; blanks inside it are allowed by IsPhoneNumber.
    const std::string_view number = Trimmed(rest);
    if (!IsPhoneNumber(number)) return std::nullopt;
    return CodeContent{ContentKind::Phone, {{"电话号码", std::string(number)}}};
}

// Each address of a list separated by commas, or nullopt when one is not an address.
std::optional<std::vector<std::string>> MailAddresses(std::string_view list) {
    std::vector<std::string> addresses;
    // "a@b, c@d" gives two addresses; an empty list still yields one empty piece, so "mailto:"
    // with no recipient is refused.
    for (const std::string_view part : SplitRaw(list, ',')) {
        const std::string_view address = Trimmed(part);
        if (!IsMailAddress(address)) return std::nullopt;
        addresses.emplace_back(address);
    }
    return addresses;
}

Found MailTo(std::string_view, std::string_view rest) {
    const auto question = rest.find('?');
    // The recipients are decoded before they are split, so an encoded comma "%2C" separates
    // addresses too.
    const auto to = PercentDecoded(rest.substr(0, question));
    if (!to) return std::nullopt;
    const auto addresses = MailAddresses(*to);
    if (!addresses) return std::nullopt;
    std::string subject, body;
    if (question != npos) {
        for (const std::string_view header : SplitRaw(rest.substr(question + 1), '&')) {
            const auto equals = header.find('=');
            // A header without "=" gets an empty value; a bad escape in any header, even an unused
            // one, refuses the whole address. "+" stays a plus here.
            const auto value = PercentDecoded(header.substr(equals == npos ? header.size() : equals + 1));
            if (!value) return std::nullopt;
            const std::string_view name = header.substr(0, equals);
            // The first non-empty subject and body win; other headers, such as cc, are decoded
            // only to check them.
            if (SameNoCase(name, "subject") && subject.empty()) subject = *value;
            if (SameNoCase(name, "body") && body.empty()) body = *value;
        }
    }
    CodeContent content{ContentKind::Mail, {}};
    for (const std::string& address : *addresses) Add(content, "收件人", address);
    Add(content, "主题", std::move(subject));
    Add(content, "正文", std::move(body));
    return content;
}

Found MatMsg(std::string_view, std::string_view rest) {
    const auto fields = EscapedFields(rest);
    if (!fields) return std::nullopt;
    std::optional<std::string> to, subject, body;
    for (const RawField& field : *fields) {
        std::optional<std::string>* slot = SameNoCase(field.key, "TO")    ? &to
                                           : SameNoCase(field.key, "SUB") ? &subject
                                           : SameNoCase(field.key, "BODY")
                                               ? &body
                                               : nullptr;
        // The first occurrence of each field is kept and later ones ignored, whereas in Wi-Fi a
        // repeat refuses the code.
        if (slot && !*slot) *slot = Unescaped(field.value);
    }
    // TO must be a single mail address; a comma inside it makes IsMailAddress refuse it.
    if (!to || !IsMailAddress(Trimmed(*to))) return std::nullopt;
    CodeContent content{ContentKind::Mail, {}};
    Add(content, "收件人", std::string(Trimmed(*to)));
    Add(content, "主题", subject.value_or(""));
    Add(content, "正文", body.value_or(""));
    return content;
}

Found ShortMessage(std::string_view number, std::string text) {
    number = Trimmed(number);
    // Every comma-separated number must be a phone number, so an empty number, having no digit,
    // fails.
    for (const std::string_view one : SplitRaw(number, ','))
        if (!IsPhoneNumber(Trimmed(one))) return std::nullopt;
    CodeContent content{ContentKind::Message, {}};
    // The number is shown as written, commas and spaces kept.
    Add(content, "号码", std::string(number));
    Add(content, "内容", std::move(text));
    return content;
}

// "SMSTO:number:text".
Found SmsTo(std::string_view, std::string_view rest) {
    const auto colon = rest.find(':');
    // Only the first colon splits: "SMSTO:123:at 10:30" gives number "123" and text "at 10:30";
    // with no colon the text is empty.
    return ShortMessage(rest.substr(0, colon), colon == npos ? "" : std::string(rest.substr(colon + 1)));
}

// "SMS:number:text", or the address form "SMS:number?body=text".
Found Sms(std::string_view whole, std::string_view rest) {
    const auto mark = rest.find_first_of(":?");
    // When a ":" comes first, or neither mark appears, the text is read as the SMSTO form.
    if (mark == npos || rest[mark] == ':') return SmsTo(whole, rest);
    std::string text;
    for (const std::string_view field : SplitRaw(rest.substr(mark + 1), '&')) {
        const auto equals = field.find('=');
        const auto value = PercentDecoded(field.substr(equals == npos ? field.size() : equals + 1));
        if (!value) return std::nullopt;
        // "SMS:123?body=hi%20there" gives "hi there"; only the first non-empty body is kept, and
        // every other field must still decode.
        if (SameNoCase(field.substr(0, equals), "body") && text.empty()) text = *value;
    }
    return ShortMessage(rest.substr(0, mark), std::move(text));
}

Found Place(std::string_view, std::string_view rest) {
    const auto question = rest.find('?');
    const std::string_view query = question == npos ? std::string_view() : rest.substr(question + 1);
    // The coordinates end at the first ";" (parameters such as "u=") or "?", whichever comes
    // first: "GEO:39.9,116.4;u=35?q=x" reads "39.9,116.4".
    const std::string_view where = rest.substr(0, std::min(rest.find(';'), question));
    const auto parts = SplitRaw(where, ',');
    // Two parts are latitude and longitude; a third is the altitude.
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    const auto latitude = Decimal(parts[0]), longitude = Decimal(parts[1]);
    if (!latitude || !longitude || *latitude < -90 || *latitude > 90 || *longitude < -180 || *longitude > 180)
        return std::nullopt;
    // The altitude has no range check, only the decimal form.
    if (parts.size() == 3 && !Decimal(parts[2])) return std::nullopt;
    std::string name;
    for (const std::string_view field : SplitRaw(query, '&')) {
        const auto equals = field.find('=');
        // Here "+" decodes as a space, so "q=my+place" names the place "my place".
        const auto value = PercentDecoded(field.substr(equals == npos ? field.size() : equals + 1), true);
        if (!value) return std::nullopt;
        if (SameNoCase(field.substr(0, equals), "q") && name.empty()) name = *value;
    }
    CodeContent content{ContentKind::Place, {}};
    // The coordinates are shown as written, not as the parsed numbers: "+39.90" stays "+39.90".
    Add(content, "纬度", std::string(parts[0]));
    Add(content, "经度", std::string(parts[1]));
    if (parts.size() == 3) Add(content, "海拔（米）", std::string(parts[2]));
    Add(content, "地点", std::move(name));
    return content;
}

// Each kind by the start of its text, tried in this order ("SMSTO:" before "SMS:"): the whole
// text and the rest after the prefix go to its reader, which gives nullopt for a text it
// cannot read.
struct KindPrefix {
    std::string_view prefix;
    Found (*read)(std::string_view whole, std::string_view rest);
};
constexpr KindPrefix kPrefixes[] = {
    {"http://", WebAddress}, {"https://", WebAddress}, {"WIFI:", WiFi},     {"MECARD:", MeCard},
    {"BEGIN:VCARD", VCard},  {"TEL:", Phone},          {"MAILTO:", MailTo}, {"MATMSG:", MatMsg},
    {"SMSTO:", SmsTo},       {"SMS:", Sms},            {"GEO:", Place},
};

}  // namespace

CodeContent ParseContent(std::string_view text) {
    // Readers get the trimmed text, so blanks around a code's content never reach them.
    const std::string_view whole = Trimmed(text);
    for (const KindPrefix& kind : kPrefixes) {
        if (!StartsNoCase(whole, kind.prefix)) continue;
        if (Found found = kind.read(whole, whole.substr(kind.prefix.size()))) return std::move(*found);
        // Only the first matching prefix is tried: if its reader refuses, no later kind gets a
        // chance and the text stays plain.
        break;
    }
    return {};
}

std::string_view KindName(ContentKind kind) {
    switch (kind) {
        // Text, like any value outside these cases, falls through to "文本".
        case ContentKind::Text: break;
        case ContentKind::WebAddress: return "网址";
        case ContentKind::WiFi: return "Wi-Fi";
        case ContentKind::Contact: return "联系人";
        case ContentKind::Phone: return "电话";
        case ContentKind::Mail: return "邮件";
        case ContentKind::Message: return "短信";
        case ContentKind::Place: return "位置";
    }
    return "文本";
}

std::string OpenableAddress(std::string_view address) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    constexpr std::string_view kNeverInAddress = "\"<>\\^`{|}";
    std::string out;
    out.reserve(address.size());
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        const auto byte = static_cast<unsigned char>(c);
        // A "%" already followed by two hex digits is an escape and kept; any other "%" is
        // encoded: "100%" gives "100%25", while "%41" stays.
        const bool escape = c == '%' && !(address.size() - i >= 3 && HexValue(address[i + 1]) >= 0 &&
                                          HexValue(address[i + 2]) >= 0);
        // Bytes of 0x80 and above are encoded one by one, high nibble first, so UTF-8 "é" (C3 A9)
        // becomes "%C3%A9"; a space becomes "%20".
        if (byte >= 0x80 || IsControlOrSpace(c) || kNeverInAddress.find(c) != npos || escape) {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace pixmond::app

#pragma once
// What a code's text holds, told from the text alone: a web address, a Wi-Fi network, a
// contact, a phone number, a mail, a short message, a place, or else plain text. A text that
// starts like one of them but breaks its rules is plain text: nothing here refuses a text or
// throws for one (only running out of memory throws).

#include <string>
#include <string_view>
#include <vector>

namespace pixmond::app {

enum class ContentKind { Text, WebAddress, WiFi, Contact, Phone, Mail, Message, Place };

// One thing the text says, under its label ("密码", "电话"); UTF-8 when the text was.
struct ContentField {
    std::string_view label;
    std::string value;
    friend bool operator==(const ContentField&, const ContentField&) = default;
};

struct CodeContent {
    ContentKind kind = ContentKind::Text;
    // In the order the result window lists them; none for plain text. A web address has one,
    // the address itself.
    std::vector<ContentField> fields;
};

// The kind and fields of a decoded text (any bytes; meant to be UTF-8). Spaces and line breaks
// around the text are ignored. Prefixes ("WIFI:", "http://") are matched in any case.
//   web address: "http://" or "https://", a host, and no space or control character;
//   Wi-Fi: "WIFI:" and fields T (the security), S (the network's name, required), P (the
//     password) and H ("true": a hidden network), each "K:value;" with "\" escaping the next
//     character; the fields end at ";;" or with the text;
//   contact: a vCard 3.0 or 4.0 (BEGIN:VCARD ... END:VCARD; FN or N, TEL, EMAIL, ORG), or
//     "MECARD:" with fields as Wi-Fi's (N as "family,given", TEL, EMAIL, ORG);
//   phone: "TEL:" and a number (digits, at least one, and "+-(). *#pw/");
//   mail: "MAILTO:" addresses, then "?subject=...&body=..." percent-encoded; or "MATMSG:" with
//     fields TO, SUB, BODY as Wi-Fi's;
//   message: "SMSTO:number:text", "SMS:number:text" or "SMS:number?body=text" (percent-encoded);
//   place: "GEO:latitude,longitude[,altitude]", parameters after ";" ignored, "?q=" a name.
CodeContent ParseContent(std::string_view text);

// A kind's name as the result window shows it ("网址", "Wi-Fi", "文本").
std::string_view KindName(ContentKind kind);

// The address 打开链接 opens for a web address: every byte that may not stand in an address as
// it is (a space, a Chinese character's UTF-8 bytes) percent-encoded, the "%XX" already there
// kept. address: the field of a web address.
std::string OpenableAddress(std::string_view address);

}  // namespace pixmond::app

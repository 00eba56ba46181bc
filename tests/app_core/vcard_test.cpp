// The business card's vCard against a reader written here from the vCard 3.0 rules: whatever
// the fields hold, each comes back whole from its own line and no line is added.

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/edit_text.h"
#include "core/vcard.h"

namespace pixmond::app {
namespace {

struct Property {
    std::string name;
    std::vector<std::string> parts;  // the value split at unescaped ";", each part unescaped
};

// Lines end in CRLF; a value's "\\", "\;", "\," and "\n" (or "\N") stand for the character.
std::vector<Property> ReadCard(const std::string& card) {
    std::vector<Property> properties;
    std::size_t start = 0;
    while (true) {
        const auto end = card.find("\r\n", start);
        const std::string line = card.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const auto colon = line.find(':');
        if (colon == std::string::npos) throw std::runtime_error("a line without a colon");
        Property p{line.substr(0, colon), {std::string()}};
        const std::string value = line.substr(colon + 1);
        for (std::size_t i = 0; i < value.size(); ++i) {
            const char c = value[i];
            if (c == '\r' || c == '\n') throw std::runtime_error("a bare line break");
            if (c == ';') {
                p.parts.emplace_back();
            } else if (c == ',') {
                throw std::runtime_error("an unescaped comma in a text value");
            } else if (c != '\\') {
                p.parts.back() += c;
            } else {
                if (++i == value.size()) throw std::runtime_error("a backslash at the end of a value");
                const char e = value[i];
                if (e == 'n' || e == 'N') p.parts.back() += '\n';
                else if (e == '\\' || e == ';' || e == ',') p.parts.back() += e;
                else throw std::runtime_error("an unknown escape");
            }
        }
        properties.push_back(p);
        if (end == std::string::npos) return properties;
        start = end + 2;
    }
}

std::string OneLineBreak(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += '\n';
        } else {
            out += text[i];
        }
    }
    return out;
}

// Fields drawn from the characters that matter (separators, escapes, line breaks, a colon and a
// property name to inject) and a few ordinary ones, empty about one time in four.
TEST(VCard, EveryFieldComesBackWhole) {
    const std::vector<std::string> pieces{"\\", ";", ",", "\r", "\n", "\r\n", ":", "TEL:", "END:VCARD", "a", "中", " ", "n", "N"};
    std::mt19937 random(20191230);
    const auto field = [&] {
        std::string text;
        if (random() % 4 == 0) return text;
        for (auto n = 1 + random() % 8; n > 0; --n) text += pieces[random() % pieces.size()];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const CardFields fields{field(), field(), field(), field(), field(), field()};
        const std::string card = VCardText(fields);
        std::vector<Property> read;
        try {
            read = ReadCard(card);
        } catch (const std::exception& bad) {
            FAIL() << "round " << round << ": " << bad.what() << " in\n" << card;
        }
        std::vector<std::pair<std::string, std::vector<std::string>>> expected{
            {"BEGIN", {"VCARD"}}, {"VERSION", {"3.0"}}, {"N", {OneLineBreak(fields.name)}},
            {"FN", {OneLineBreak(fields.name)}}, {"TEL", {OneLineBreak(fields.mobile)}}};
        if (!fields.email.empty()) expected.push_back({"EMAIL", {OneLineBreak(fields.email)}});
        if (!fields.organisation.empty()) expected.push_back({"ORG", {OneLineBreak(fields.organisation)}});
        if (!fields.address.empty()) expected.push_back({"ADR", {"", "", OneLineBreak(fields.address), "", "", "", ""}});
        expected.push_back({"NOTE", {fields.note.empty() ? std::string("Pixmond Share") : OneLineBreak(fields.note)}});
        expected.push_back({"END", {"VCARD"}});
        ASSERT_EQ(read.size(), expected.size()) << card;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].name, expected[i].first);
            EXPECT_EQ(read[i].parts, expected[i].second);
        }
    }
}

// The name ABC and the number 123 give exactly seven lines, 79 bytes for the counter: FN, which
// vCard 3.0 requires, follows N with the same name.
TEST(VCard, TheShortestCard) {
    const std::string card = VCardText({"ABC", "123", "", "", "", ""});
    EXPECT_EQ(card, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:ABC\r\nFN:ABC\r\nTEL:123\r\nNOTE:Pixmond Share\r\nEND:VCARD");
    EXPECT_EQ(CounterCaption(card), "输入文本 - 79");
}

}  // namespace
}  // namespace pixmond::app

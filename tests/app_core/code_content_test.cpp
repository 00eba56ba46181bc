// What a code's text holds: for each kind, its fields as a reader of that kind expects them,
// its escapes, and the malformed forms that fall back to plain text.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/code_content.h"

namespace pixmond::app {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Case {
    const char* text;
    ContentKind kind;
    Fields fields;
};

std::string Shown(const CodeContent& content) {
    std::string shown = std::string(KindName(content.kind)) + ":";
    for (const ContentField& field : content.fields) shown += " [" + std::string(field.label) + "=" + field.value + "]";
    return shown;
}

void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        CodeContent expected{c.kind, {}};
        for (const auto& [label, value] : c.fields) {
            // Labels are views of the parser's own texts: compared by their characters.
            expected.fields.push_back({label, value});
        }
        const CodeContent got = ParseContent(c.text);
        EXPECT_EQ(Shown(got), Shown(expected)) << "text: " << c.text;
    }
}

constexpr auto Text = ContentKind::Text;

TEST(CodeContent, WebAddresses) {
    Check({
        {"https://example.com", ContentKind::WebAddress, {{"网址", "https://example.com"}}},
        {"  HTTP://EXAMPLE.COM/A?B=1#C\r\n", ContentKind::WebAddress, {{"网址", "HTTP://EXAMPLE.COM/A?B=1#C"}}},
        {"https://user@例子.cn:8443/路径", ContentKind::WebAddress, {{"网址", "https://user@例子.cn:8443/路径"}}},
        {"http://[::1]:80/", ContentKind::WebAddress, {{"网址", "http://[::1]:80/"}}},
        // Not http or https, no host, a space, a bad port: plain text.
        {"ftp://example.com", Text, {}},
        {"javascript:alert(1)", Text, {}},
        {"https://", Text, {}},
        {"https:///path", Text, {}},
        {"https://example.com/a b", Text, {}},
        {"https://example.com\nsecond line", Text, {}},
        {"https://example.com:80x/", Text, {}},
        {"https://[::1/", Text, {}},
        {"www.example.com", Text, {}},
    });
}

TEST(CodeContent, WiFi) {
    Check({
        {"WIFI:T:WPA;S:home;P:secret;;", ContentKind::WiFi,
         {{"网络名称", "home"}, {"加密方式", "WPA/WPA2"}, {"密码", "secret"}}},
        // The escapes "\;" "\," "\:" "\\" "\"", fields in any order and case, H, no ";;" at the end.
        {R"(wifi:s:my\;net\,5G;h:true;p:a\:b\\c\"d;t:WEP)", ContentKind::WiFi,
         {{"网络名称", "my;net,5G"}, {"加密方式", "WEP"}, {"密码", R"(a:b\c"d)"}, {"隐藏网络", "是"}}},
        {"WIFI:S:咖啡馆;T:nopass;;", ContentKind::WiFi, {{"网络名称", "咖啡馆"}, {"加密方式", "无（开放网络）"}}},
        {"WIFI:S:x;H:false;E:PEAP;I:me;;", ContentKind::WiFi, {{"网络名称", "x"}, {"加密方式", "无（开放网络）"}}},
        {"WIFI:S:a:b;T:SAE;P:p;;", ContentKind::WiFi, {{"网络名称", "a:b"}, {"加密方式", "WPA3"}, {"密码", "p"}}},
        // No name, an empty name, a field without a key, a trailing backslash, a field given
        // twice, text after ";;": plain text.
        {"WIFI:T:WPA;P:secret;;", Text, {}},
        {"WIFI:S:;;", Text, {}},
        {"WIFI:S:home;secret;;", Text, {}},
        {"WIFI:S:home;:x;;", Text, {}},
        {"WIFI:S:home;P:abc\\", Text, {}},
        {"WIFI:S:a;S:b;;", Text, {}},
        {"WIFI:S:a;;P:b;;", Text, {}},
        {"WIFI:", Text, {}},
    });
}

TEST(CodeContent, Contacts) {
    Check({
        // The business card's own vCard.
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nN:张三\r\nFN:张三\r\nTEL:13800000000\r\nEMAIL:z@example.com\r\n"
         "ORG:示例公司\r\nNOTE:Pixmond Share\r\nEND:VCARD",
         ContentKind::Contact,
         {{"姓名", "张三"}, {"电话", "13800000000"}, {"邮箱", "z@example.com"}, {"单位", "示例公司"}}},
        // vCard 4.0: a tel: value, two phones, a folded line, a group prefix, parameters with a
        // quoted colon, ORG's units, escapes, "\n" line ends.
        {"begin:vcard\nVERSION:4.0\nFN:Jane\n  Doe\nTEL;VALUE=uri;TYPE=\"voice,x:y\":tel:+1-555-0100\n"
         "item1.TEL:+1 555 0101\nEMAIL:jane@example.com\nORG:ACME\\, Inc.;Research\nEND:VCARD\n",
         ContentKind::Contact,
         {{"姓名", "Jane Doe"},
          {"电话", "+1-555-0100"},
          {"电话", "+1 555 0101"},
          {"邮箱", "jane@example.com"},
          {"单位", "ACME, Inc. Research"}}},
        // No FN: the name from N, family first for Chinese, given first for Latin.
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nN:王;小明;;;\r\nEND:VCARD", ContentKind::Contact, {{"姓名", "王小明"}}},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John\r\nNOTE:a\\nb\r\nEND:VCARD", ContentKind::Contact,
         {{"姓名", "John Doe"}}},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD", ContentKind::Contact, {}},
        {"MECARD:N:Doe,John;TEL:+15550100;TEL:+15550101;EMAIL:john@example.com;ORG:ACME\\, Inc.;;",
         ContentKind::Contact,
         {{"姓名", "John Doe"},
          {"电话", "+15550100"},
          {"电话", "+15550101"},
          {"邮箱", "john@example.com"},
          {"单位", "ACME, Inc."}}},
        {"MECARD:N:李\\;四;NOTE:x;;", ContentKind::Contact, {{"姓名", "李;四"}}},
        // vCard 2.1 or no version, no END, two cards, a line without a colon, a stray BEGIN;
        // MECARD with a broken field: plain text.
        {"BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\nEND:VCARD", Text, {}},
        {"BEGIN:VCARD\r\nFN:A\r\nEND:VCARD", Text, {}},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A", Text, {}},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD", Text, {}},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nFN A\r\nEND:VCARD", Text, {}},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nVERSION:4.0\r\nEND:VCARD", Text, {}},
        {"BEGIN:VCARDS\r\nVERSION:3.0\r\nEND:VCARD", Text, {}},
        {"MECARD:N:Doe;TEL\\", Text, {}},
        {"MECARD:N:Doe;TEL;;", Text, {}},
    });
}

TEST(CodeContent, PhonesMailsMessagesPlaces) {
    Check({
        {"TEL:+86 (10) 1234-5678", ContentKind::Phone, {{"电话号码", "+86 (10) 1234-5678"}}},
        {"tel:10086", ContentKind::Phone, {{"电话号码", "10086"}}},
        {"TEL:", Text, {}},
        {"TEL:call me", Text, {}},
        {"TEL:+-()", Text, {}},

        {"mailto:a@example.com", ContentKind::Mail, {{"收件人", "a@example.com"}}},
        {"MAILTO:a@example.com,%20b@example.com?Subject=%E4%BD%A0%E5%A5%BD&cc=c@x.org&body=1+1%0A2",
         ContentKind::Mail,
         {{"收件人", "a@example.com"}, {"收件人", "b@example.com"}, {"主题", "你好"}, {"正文", "1+1\n2"}}},
        {"MATMSG:TO:a@example.com;SUB:Hi\\; there;BODY:Line;;", ContentKind::Mail,
         {{"收件人", "a@example.com"}, {"主题", "Hi; there"}, {"正文", "Line"}}},
        {"mailto:", Text, {}},
        {"mailto:not-an-address", Text, {}},
        {"mailto:a@example.com?subject=%E4%BD", Text, {}},  // not UTF-8 once decoded
        {"mailto:a@example.com?subject=%G0", Text, {}},
        {"mailto:a@@", Text, {}},
        {"MATMSG:SUB:Hi;;", Text, {}},
        {"MATMSG:TO:nobody;;", Text, {}},

        {"SMSTO:10086:查询余额: 1", ContentKind::Message, {{"号码", "10086"}, {"内容", "查询余额: 1"}}},
        {"smsto:+8613800000000", ContentKind::Message, {{"号码", "+8613800000000"}}},
        {"SMS:10086:CXYE", ContentKind::Message, {{"号码", "10086"}, {"内容", "CXYE"}}},
        {"sms:10086,10010?body=%E4%BD%A0%E5%A5%BD", ContentKind::Message,
         {{"号码", "10086,10010"}, {"内容", "你好"}}},
        {"SMSTO::hello", Text, {}},
        {"SMS:abc:hello", Text, {}},
        {"sms:10086?body=%", Text, {}},

        {"geo:39.9042,116.4074", ContentKind::Place, {{"纬度", "39.9042"}, {"经度", "116.4074"}}},
        {"GEO:-33.8688,151.2093,58;crs=wgs84?q=Sydney+Opera%20House", ContentKind::Place,
         {{"纬度", "-33.8688"}, {"经度", "151.2093"}, {"海拔（米）", "58"}, {"地点", "Sydney Opera House"}}},
        {"geo:90,-180", ContentKind::Place, {{"纬度", "90"}, {"经度", "-180"}}},
        {"geo:90.1,0", Text, {}},
        {"geo:0,180.5", Text, {}},
        {"geo:1,2,3,4", Text, {}},
        {"geo:1", Text, {}},
        {"geo:1e2,3", Text, {}},
        {"geo:inf,3", Text, {}},
        {"geo:1.,3", Text, {}},
        {"geo:,3", Text, {}},
        {"geo:1,2?q=%ZZ", Text, {}},
    });
}

TEST(CodeContent, PlainText) {
    Check({
        {"", Text, {}},
        {"   \r\n", Text, {}},
        {"你好，Pixmond", Text, {}},
        {"see https://example.com", Text, {}},
        {"WIFI", Text, {}},
        {"\xff\xfe" "WIFI:S:x;;", Text, {}},
    });
}

TEST(CodeContent, OpenableAddress) {
    EXPECT_EQ(OpenableAddress("https://例子.cn/a%20b?q=1&r=%zz|"),
              "https://%E4%BE%8B%E5%AD%90.cn/a%20b?q=1&r=%25zz%7C");
    EXPECT_EQ(OpenableAddress("http://x/%4"), "http://x/%254");
    EXPECT_EQ(OpenableAddress("http://example.com/"), "http://example.com/");
}

}  // namespace
}  // namespace pixmond::app

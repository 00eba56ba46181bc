// The time-to-text routine that names saved pictures: every format and part, trailing zero units
// left off the file name, and the message for a format or part it does not know.

#include <gtest/gtest.h>

#include <string>

#include "core/time_text.h"

namespace pixmond::app {
namespace {

// Format 0, part 0 leaves off only trailing zero units. For example, 12:05:00 stops at 分 and
// 00:00:00 drops the whole time. 00:00:07 still shows 0时0分7秒, because zero units before a non-zero
// one stay.
TEST(TimeToText, EveryFormatAndPart) {
    // Hour 12 here against hour 2 in early shows that parts 3 to 5 of format 0 pad the hour to two
    // digits ("02时"), while the file name does not.
    constexpr DateTime noon{2019, 7, 3, 12, 5, 9};
    constexpr DateTime early{2019, 7, 3, 2, 5, 9};
    // Every refused format or part must give exactly this message, so the comparison is on the
    // whole string.
    const std::string refused = "时间_到文本() 命令参数填写有误";
    struct Case {
        const char* name;
        DateTime at;
        int format, part;
        std::string expected;
    };
    // Formats 0 to 3 crossed with parts 0 to 5. Outside the file name, month, day, hour, minute
    // and second are padded to two digits, but the year never is: 987 gives "9870102".
    const Case cases[] = {
        {"file name", noon, 0, 0, "2019年7月3日12时5分9秒"},
        {"file name at a whole minute", {2019, 7, 3, 12, 5, 0}, 0, 0, "2019年7月3日12时5分"},
        {"file name at a whole hour", {2019, 7, 3, 12, 0, 0}, 0, 0, "2019年7月3日12时"},
        {"file name at midnight", {2019, 7, 3, 0, 0, 0}, 0, 0, "2019年7月3日"},
        {"file name, seconds after midnight", {2019, 12, 31, 0, 0, 7}, 0, 0, "2019年12月31日0时0分7秒"},
        {"date, units", noon, 0, 1, "2019年07月03日"},
        {"month and day, units", noon, 0, 2, "07月03日"},
        {"time, units", early, 0, 3, "02时05分09秒"},
        {"hour and minute, units", early, 0, 4, "02时05分"},
        {"minute and second, units", early, 0, 5, "05分09秒"},
        {"all, dashes", noon, 1, 0, "2019-07-03 12:05:09"},
        {"date, dashes", noon, 1, 1, "2019-07-03"},
        {"month and day, dashes", noon, 1, 2, "07-03"},
        {"time, colons", noon, 1, 3, "12:05:09"},
        {"hour and minute, colons", noon, 1, 4, "12:05"},
        {"minute and second, colons", noon, 1, 5, "05:09"},
        {"all, slashes", noon, 2, 0, "2019/07/03 12/05/09"},
        {"date, slashes", noon, 2, 1, "2019/07/03"},
        {"month and day, slashes", noon, 2, 2, "07/03"},
        {"time, slashes", noon, 2, 3, "12/05/09"},
        {"hour and minute, slashes", noon, 2, 4, "12/05"},
        {"minute and second, slashes", noon, 2, 5, "05/09"},
        {"all, digits", noon, 3, 0, "20190703120509"},
        {"date, digits", noon, 3, 1, "20190703"},
        {"month and day, digits", noon, 3, 2, "0703"},
        {"time, digits", noon, 3, 3, "120509"},
        {"hour and minute, digits", noon, 3, 4, "1205"},
        {"minute and second, digits", noon, 3, 5, "0509"},
        {"year not padded", {987, 1, 2, 0, 0, 0}, 3, 1, "9870102"},
        {"part 7", noon, 1, 7, refused},
        {"part -1", noon, 1, -1, refused},
        {"format 4", noon, 4, 1, refused},
    };
    // Streaming the case name makes a failure say which row broke.
    for (const Case& c : cases) EXPECT_EQ(TimeToText(c.at, c.format, c.part), c.expected) << c.name;
}

}  // namespace
}  // namespace pixmond::app

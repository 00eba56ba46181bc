#pragma once
// pixmond-cli --decode: the QR codes in picture files, as text or as JSON lines.

#include <string>
#include <vector>

#include "pixmond/reading/read_codes.h"

namespace pixmond::cli {

// One line (no line feed) for a code found in a file:
// {"file":…,"text":…,"encoding":"UTF-8"|"GB18030"|"bytes","bytes_hex":…,"corners":[[x,y],…]}.
// A file name that is not UTF-8 has each byte that breaks it shown as U+FFFD.
std::string FoundCodeJson(const std::string& file, const reading::FoundCode& code);

// Reads each file in order ("-" is standard input) and prints every code found, within a file
// top to bottom then left to right: its text and a line feed, or with json one FoundCodeJson
// line. A file without codes, or that cannot be read, is named on standard error and the rest
// go on. Returns 0 when every file held a code, 2 when a file could not be read or decoded as
// a picture (or standard output could not be written), else 1 when a file held none.
int RunDecode(const std::vector<std::string>& files, bool json);

}  // namespace pixmond::cli

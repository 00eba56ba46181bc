/*
 * Reads QR codes from each picture file in turn and prints their text, or one JSON object per
 * code, to standard output; messages go to stderr. A file that cannot be loaded or read sets
 * status 2, and a file without a code raises the status to at least 1. In both cases the loop
 * moves on to the next file. A failure to write output ends the run at once.
 */
#include "cli/decode.h"

#include <algorithm>
#include <cstdio>

#include "cli/io.h"
#include "cli/json.h"
#include "cli/picture_file.h"
#include "cli/exit_status.h"
#include "pixmond/reading/code_text.h"
#include "pixmond/text.h"

namespace pixmond::cli {
namespace {

// Exit statuses, worst last: the largest one met is the program's.
constexpr int kAllFound = 0;
constexpr int kSomeWithout = 1;
constexpr int kUnreadable = 2;

// Each byte FindInvalidUtf8 reports becomes one U+FFFD, so the JSON string is valid UTF-8. For
// example, "a\xFFb" gives a bad offset of 1, so "a" and the replacement are kept and "b" is
// scanned next.
std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    while (const auto bad = FindInvalidUtf8(bytes)) {
        out.append(bytes.substr(0, *bad));
        out += "\xEF\xBF\xBD";
        bytes.remove_prefix(*bad + 1);
    }
    out.append(bytes);
    return out;
}

std::string Shown(const std::string& file) { return file == "-" ? std::string("standard input") : file; }

void Say(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "pixmond-cli: %s: %s\n", Shown(file).c_str(), what.c_str());
}

void Print(const std::string& text) {
    WriteStdout({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace

// Gives one line such as
// {"file":"a.png","text":"hi","encoding":…,"bytes_hex":…,"corners":[[x,y],…]}. bytes_hex is
// inserted without escaping, so HexBytes must yield only hex digits.
std::string FoundCodeJson(const std::string& file, const reading::FoundCode& code) {
    std::string out = "{\"file\":";
    AppendJsonString(out, ValidUtf8(file));
    out += ",\"text\":";
    AppendJsonString(out, code.text.text);
    out += ",\"encoding\":";
    AppendJsonString(out, reading::EncodingName(code.text.encoding));
    out += ",\"bytes_hex\":\"" + reading::HexBytes(code.bytes) + "\",\"corners\":[";
    for (std::size_t i = 0; i < code.corners.size(); ++i) {
        if (i > 0) out += ',';
        out += '[' + std::to_string(code.corners[i].x) + ',' + std::to_string(code.corners[i].y) + ']';
    }
    out += "]}";
    return out;
}

int RunDecode(const std::vector<std::string>& files, bool json) {
    int status = kAllFound;
    for (const std::string& file : files) {
        std::vector<reading::FoundCode> found;
        try {
            found = reading::ReadCodes(LoadGreyPicture(file).Picture());
        } catch (const InputError& e) {
            // The InputError message is printed as it is, without the file prefix that Say adds.
            std::fprintf(stderr, "pixmond-cli: %s\n", e.what());
            // This is set rather than maxed, because 2 is the largest status the loop produces.
            status = kUnreadable;
            continue;
        } catch (const reading::ReadingFailure& e) {
            Say(file, e.what());
            status = kUnreadable;
            continue;
        }
        if (found.empty()) {
            Say(file, "no QR code found");
            // std::max keeps a 2 recorded for an earlier file.
            status = std::max(status, kSomeWithout);
            continue;
        }
        // Output failures end the run instead of skipping to the next file, since no later file
        // could be printed either.
        try {
            for (const reading::FoundCode& code : found) {
                if (json) {
                    Print(FoundCodeJson(file, code) + "\n");
                    continue;
                }
                // The warning comes once per such code, just before its hexadecimal text.
                if (code.text.encoding == reading::TextEncoding::Bytes)
                    Say(file, "a code holds bytes that are no text; they are shown in hexadecimal");
                Print(code.text.text + "\n");
            }
        } catch (const ReaderGone&) {
            return kReaderGone;
        } catch (const OutputError& e) {
            std::fprintf(stderr, "pixmond-cli: %s\n", e.what());
            return kUnreadable;
        }
    }
    return status;
}

}  // namespace pixmond::cli

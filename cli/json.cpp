/*
 * Writes text as one quoted JSON string value, for the JSON lines the command prints.
 */
#include "cli/json.h"

#include <cstdio>

namespace pixmond::cli {

void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
            out += buffer;
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace pixmond::cli

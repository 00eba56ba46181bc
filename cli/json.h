#pragma once
// Pieces of the JSON lines the command line prints.

#include <string>
#include <string_view>

namespace pixmond::cli {

// s as a JSON string, quotes included: '"' and '\' escaped, control characters as \u00XX,
// everything else as it is. Precondition (not checked): s is UTF-8, as JSON must be.
void AppendJsonString(std::string& out, std::string_view s);

}  // namespace pixmond::cli

#pragma once
// Where "批量生成" finds the batch page: the address the build was given, or else the page
// installed with the program or built beside it, opened from the disk.

#include <filesystem>
#include <string>
#include <string_view>

namespace pixmond::app {

// configured: the build's address (already percent-encoded), used as it is when not empty.
// programFolder: the folder holding the running program (UTF-8); empty means unknown.
// Otherwise the first page that exists of PIXMOND_BATCH_PAGE_PATHS, relative to the program's
// folder ("|" between them): on Linux the installed layout (/usr/bin ->
// /usr/share/pixmond/web/index.html), then the build folder (build/app -> build/web/index.html);
// on Windows first the page beside the program (web\index.html). As a percent-encoded file://
// address; the empty text when there is none.
std::string BatchPageAddress(std::string_view configured, std::string_view programFolder);

// An absolute path as a percent-encoded file:// address ("file:///C:/..." on Windows).
std::string FileAddress(const std::filesystem::path& absolute);

}  // namespace pixmond::app

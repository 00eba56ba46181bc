#pragma once
// Where "批量生成" finds the batch page: the address the build was given, or else the page
// installed with the program or built beside it, opened from the disk.

#include <QString>

namespace pixmond::app {

// configured: the build's address (already percent-encoded), used as it is when not empty.
// programFolder: the folder holding the running program; empty means unknown.
// Otherwise the first page that exists of <programFolder>/PIXMOND_INSTALLED_BATCH_PAGE (the
// installed layout, e.g. /usr/bin -> /usr/share/pixmond/web/index.html) and
// <programFolder>/PIXMOND_BUILT_BATCH_PAGE (build/app -> build/web/index.html), as a
// percent-encoded file:// address. The empty text when there is none.
QString BatchPageAddress(const QString& configured, const QString& programFolder);

}  // namespace pixmond::app

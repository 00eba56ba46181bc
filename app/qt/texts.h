#pragma once
// Texts between Qt and the core: the core speaks UTF-8, Qt QString; the main edit box hands its
// line breaks back as carriage return and line feed.

#include <QString>

#include <string>
#include <string_view>

class QPlainTextEdit;

namespace pixmond::app {

std::string Utf8(const QString& text);
QString FromUtf8(std::string_view utf8);

// The text of a multi-line edit box, each line break as "\r\n".
QString EditBoxText(const QPlainTextEdit& box);

}  // namespace pixmond::app

#include "texts.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "core/edit_text.h"

namespace pixmond::app {

std::string Utf8(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QString FromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The raw text, not toPlainText(): that one turns no-break spaces into spaces, which would change
// the bytes the user typed.
QString EditBoxText(const QPlainTextEdit& box) {
    QString raw = box.document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return FromUtf8(AsEditBoxText(Utf8(raw)));
}

}  // namespace pixmond::app

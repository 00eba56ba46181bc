/*
 * Builds a vCard 3.0 text from the card fields: each value is escaped by EscapeVCardValue and put
 * on a line of its own, every line ending in \r\n except the last.
 */
#include "vcard.h"

namespace pixmond::app {

QString EscapeVCardValue(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            escaped += QLatin1Char('\\');
            escaped += c;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A \r\n pair counts as one line break, so "a,b\r\nc" becomes a\,b\nc, with a
            // two-character \n and not two breaks.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            escaped += QStringLiteral("\\n");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString VCardText(const CardFields& fields) {
    const QString end = QStringLiteral("\r\n");
    QString card = QStringLiteral("BEGIN:VCARD") + end + QStringLiteral("VERSION:3.0") + end;
    card += QStringLiteral("N:") + EscapeVCardValue(fields.name) + end;
    card += QStringLiteral("TEL:") + EscapeVCardValue(fields.mobile) + end;
    // N, TEL and NOTE are written even when empty; the optional fields only when they hold text.
    if (!fields.email.isEmpty()) card += QStringLiteral("EMAIL:") + EscapeVCardValue(fields.email) + end;
    if (!fields.organisation.isEmpty()) card += QStringLiteral("ORG:") + EscapeVCardValue(fields.organisation) + end;
    // Post office box; extended address; street; locality; region; postal code; country.
    if (!fields.address.isEmpty()) card += QStringLiteral("ADR:;;") + EscapeVCardValue(fields.address) + QStringLiteral(";;;;") + end;
    // An empty note falls back to a fixed text, written unescaped.
    card += QStringLiteral("NOTE:") +
            (fields.note.isEmpty() ? QStringLiteral("Pixmond Share") : EscapeVCardValue(fields.note)) + end;
    return card + QStringLiteral("END:VCARD");
}

}  // namespace pixmond::app

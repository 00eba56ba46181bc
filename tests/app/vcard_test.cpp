// The business card's vCard against a reader written here from the vCard 3.0 rules: whatever
// the fields hold, each comes back whole from its own line and no line is added.

#include <QtTest>

#include <random>

#include "vcard.h"

using pixmond::app::CardFields;
using pixmond::app::VCardText;

namespace {

struct Property {
    QString name;
    QStringList parts;  // the value split at unescaped ";", each part unescaped
};

// Lines end in CRLF; a value's "\\", "\;", "\," and "\n" (or "\N") stand for the character.
std::vector<Property> ReadCard(const QString& card) {
    std::vector<Property> properties;
    for (const QString& line : card.split(QStringLiteral("\r\n"))) {
        const auto colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) throw std::runtime_error("a line without a colon");
        Property p{line.left(colon), {QString()}};
        const QString value = line.mid(colon + 1);
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value[i];
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) throw std::runtime_error("a bare line break");
            if (c == QLatin1Char(';')) {
                p.parts.append(QString());
            } else if (c == QLatin1Char(',')) {
                throw std::runtime_error("an unescaped comma in a text value");
            } else if (c != QLatin1Char('\\')) {
                p.parts.last() += c;
            } else {
                if (++i == value.size()) throw std::runtime_error("a backslash at the end of a value");
                const QChar e = value[i];
                if (e == QLatin1Char('n') || e == QLatin1Char('N')) p.parts.last() += QLatin1Char('\n');
                else if (e == QLatin1Char('\\') || e == QLatin1Char(';') || e == QLatin1Char(',')) p.parts.last() += e;
                else throw std::runtime_error("an unknown escape");
            }
        }
        properties.push_back(p);
    }
    return properties;
}

QString OneLineBreak(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

class VCardTest : public QObject {
    Q_OBJECT

private slots:
    // Fields drawn from the characters that matter (separators, escapes, line breaks, a colon
    // and a property name to inject) and a few ordinary ones, empty about one time in four.
    void everyFieldComesBackWhole() {
        const QStringList pieces{"\\", ";", ",", "\r", "\n", "\r\n", ":", "TEL:", "END:VCARD", "a", "中", " ", "n", "N"};
        std::mt19937 random(20191230);
        const auto field = [&] {
            QString text;
            if (random() % 4 == 0) return text;
            for (auto n = 1 + random() % 8; n > 0; --n) text += pieces[static_cast<qsizetype>(random() % pieces.size())];
            return text;
        };
        for (int round = 0; round < 3000; ++round) {
            const CardFields fields{field(), field(), field(), field(), field(), field()};
            const QString card = VCardText(fields);
            std::vector<Property> read;
            try {
                read = ReadCard(card);
            } catch (const std::exception& bad) {
                QFAIL(qPrintable(QStringLiteral("round %1: %2 in\n%3").arg(round).arg(bad.what(), card)));
            }
            std::vector<std::pair<QString, QStringList>> expected{{"BEGIN", {"VCARD"}}, {"VERSION", {"3.0"}},
                                                                  {"N", {OneLineBreak(fields.name)}},
                                                                  {"TEL", {OneLineBreak(fields.mobile)}}};
            if (!fields.email.isEmpty()) expected.push_back({"EMAIL", {OneLineBreak(fields.email)}});
            if (!fields.organisation.isEmpty()) expected.push_back({"ORG", {OneLineBreak(fields.organisation)}});
            if (!fields.address.isEmpty())
                expected.push_back({"ADR", {"", "", OneLineBreak(fields.address), "", "", "", ""}});
            expected.push_back({"NOTE", {fields.note.isEmpty() ? QStringLiteral("Pixmond Share") : OneLineBreak(fields.note)}});
            expected.push_back({"END", {"VCARD"}});
            QCOMPARE(read.size(), expected.size());
            for (std::size_t i = 0; i < read.size(); ++i) {
                QCOMPARE(read[i].name, expected[i].first);
                QCOMPARE(read[i].parts, expected[i].second);
            }
        }
    }
};

QTEST_APPLESS_MAIN(VCardTest)
#include "vcard_test.moc"

// Fuzzes the form-body encoder over arbitrary parameter maps: any names (lone surrogates and
// the separators included), texts, numbers, flags, bytes and lists. The body must consist of
// unreserved characters and %XX escapes joined by '=' and '&', and decoding it must give back
// every pair in name order, list elements as name[] in list order, each value readable as what
// was put in.
#include "protocol/Api.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString textFrom(FuzzedDataProvider& input)
{
    // UTF-16 code units, so unpaired surrogates and every plane show up.
    const std::string raw = input.ConsumeRandomLengthString(24);
    QString text;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
        text.append(QChar(char16_t(std::uint8_t(raw[i]) | std::uint8_t(raw[i + 1]) << 8)));
    if (raw.size() % 2)
        text.append(QLatin1Char(raw.back()));
    return text;
}

// What the decoded value must be: the text as UTF-8 round-trips it, or a number.
struct Expected {
    QString text;
    std::optional<double> number; // compared numerically (decimal text of a double)
    bool any = false; // a value with no number to read back (infinity, NaN)
};

QVariant scalarFrom(FuzzedDataProvider& input, Expected& expected)
{
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0: {
        const QString text = textFrom(input);
        expected.text = QString::fromUtf8(text.toUtf8());
        return text;
    }
    case 1: {
        const auto value = input.ConsumeIntegral<qint64>();
        expected.text = QString::number(value);
        return value;
    }
    case 2: {
        const auto value = input.ConsumeIntegral<quint64>();
        expected.text = QString::number(value);
        return value;
    }
    case 3: {
        const auto value = input.ConsumeIntegral<int>();
        expected.text = QString::number(value);
        return value;
    }
    case 4: {
        const double value = input.ConsumeFloatingPoint<double>();
        if (std::isfinite(value))
            expected.number = value;
        else
            expected.any = true;
        return value;
    }
    case 5: {
        const bool value = input.ConsumeBool();
        expected.text = value ? QStringLiteral("1") : QStringLiteral("0");
        return value;
    }
    case 6: {
        const std::string raw = input.ConsumeRandomLengthString(16);
        const QByteArray bytes = QByteArray::fromStdString(raw);
        expected.text = QString::fromUtf8(QString::fromUtf8(bytes).toUtf8());
        return bytes;
    }
    default: {
        const QString text = textFrom(input);
        expected.text = QString::fromUtf8(text.toUtf8());
        return QVariant::fromValue(QJsonValue(text));
    }
    }
}

// A list in one of the shapes the builders pass; each element expected in order.
QVariant listFrom(FuzzedDataProvider& input, QList<Expected>& expected)
{
    const int count = input.ConsumeIntegralInRange(0, 4);
    const int shape = input.ConsumeIntegralInRange(0, 2);
    QStringList strings;
    QVariantList variants;
    QJsonArray json;
    for (int i = 0; i < count; ++i) {
        Expected element;
        if (shape == 0) {
            const QString text = textFrom(input);
            element.text = QString::fromUtf8(text.toUtf8());
            strings.append(text);
        } else if (shape == 1) {
            variants.append(scalarFrom(input, element));
        } else {
            const QString text = textFrom(input);
            element.text = QString::fromUtf8(text.toUtf8());
            json.append(text);
        }
        expected.append(element);
    }
    if (shape == 0)
        return strings;
    if (shape == 1)
        return variants;
    return QVariant::fromValue(json);
}

bool unreservedOrEscape(const QByteArray& part)
{
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char c = part.at(i);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
            continue;
        if (c != '%' || i + 2 >= part.size() || !std::isxdigit(std::uint8_t(part.at(i + 1)))
            || !std::isxdigit(std::uint8_t(part.at(i + 2))))
            return false;
        i += 2;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    QVariantMap params;
    QMap<QString, QList<Expected>> expected; // one element for a single value
    QMap<QString, bool> isList;
    while (input.remaining_bytes() > 0 && params.size() < 12) {
        const QString name = textFrom(input);
        QList<Expected> values;
        const bool list = input.ConsumeBool();
        QVariant value;
        if (list) {
            value = listFrom(input, values);
        } else {
            values.append(Expected {});
            value = scalarFrom(input, values.front());
        }
        params.insert(name, value);
        expected.insert(name, values);
        isList.insert(name, list);
    }

    const QByteArray body = Api::formBody(params);
    QList<std::pair<QString, QString>> pairs;
    if (!body.isEmpty()) {
        for (const QByteArray& pair : body.split('&')) {
            const QList<QByteArray> sides = pair.split('=');
            check(sides.size() == 2 && unreservedOrEscape(sides[0]) && unreservedOrEscape(sides[1]));
            pairs.append({ QString::fromUtf8(QByteArray::fromPercentEncoding(sides[0])),
                QString::fromUtf8(QByteArray::fromPercentEncoding(sides[1])) });
        }
    }

    qsizetype next = 0;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString name
            = QString::fromUtf8(it.key().toUtf8()) + (isList[it.key()] ? QStringLiteral("[]") : QString());
        for (const Expected& value : it.value()) {
            check(next < pairs.size());
            const auto& [decodedName, decodedValue] = pairs.at(next++);
            check(decodedName == name);
            if (value.number) {
                const std::string digits = decodedValue.toStdString();
                char* end = nullptr;
                check(std::strtod(digits.c_str(), &end) == *value.number && *end == '\0' && !digits.empty());
                if (*value.number == std::trunc(*value.number))
                    check(digits.find_first_not_of("-0123456789") == std::string::npos);
            } else if (!value.any) {
                check(decodedValue == value.text);
            }
        }
    }
    check(next == pairs.size());
    return 0;
}

/*
 * Reads values out of server JSON, turning whatever does not fit into an absent value or an empty
 * list. The typed getters test the kind before converting, because Qt's conversions would return a
 * default such as 0 or false that looks like real data. A missing key gives an undefined value,
 * which fails each of those tests. The remaining helpers are built from these getters, so they
 * share the same tolerance.
 */
#include "protocol/AnswerReader.h"

#include "core/DecimalText.h"
#include "core/IdText.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>

namespace answer {

std::optional<QJsonObject> parseObject(const QByteArray& body)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // An empty body is a parse error, and a top-level array parses but is still refused.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QString> string(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<double> number(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    // Whole numbers pass as well, since JSON has one number kind; the string "12" does not.
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<bool> boolean(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QJsonObject> object(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

QJsonArray list(const QJsonObject& object, const QString& key)
{
    return object.value(key).toArray(); // anything but an array gives an empty one
}

QJsonArray records(const QJsonObject& object, const QString& key)
{
    QJsonArray all = list(object, key);
    // Long lists are nearly always all records: they are copied only when something goes.
    const bool allRecords
        = std::all_of(all.begin(), all.end(), [](const QJsonValueRef& value) { return value.isObject(); });
    // True for an empty list too, which goes back as it came.
    if (allRecords)
        return all;
    // For example, an object, null and 3 leave a list of one. Later records move up, so an index
    // into this result need not fit the original list.
    QJsonArray kept;
    for (const QJsonValue& value : std::as_const(all)) {
        if (value.isObject())
            kept.append(value);
    }
    return kept;
}

QSet<QString> texts(const QJsonArray& records, const QString& key)
{
    QSet<QString> found;
    for (const QJsonValue& record : records) {
        // An element that is not an object converts to an empty one and so yields no text. Equal
        // texts fold together: 7 and "7" count once.
        if (const std::optional<QString> value = text(record.toObject(), key))
            found.insert(*value);
    }
    return found;
}

std::optional<QString> text(const QJsonValue& value)
{
    // Strings and whole numbers are settled here; 4.5 is not an id and goes on to the decimal form
    // below, while null, booleans, lists and objects end up absent.
    if (const std::optional<QString> id = idText(value))
        return id;
    if (value.isDouble()) // a count or a rank with a fraction
        return decimalText(value.toDouble());
    return std::nullopt;
}

std::optional<QString> text(const QJsonObject& object, const QString& key)
{
    return text(object.value(key));
}

std::optional<QString> id(const QJsonObject& object, const QString& key)
{
    // No decimal fallback as in text(): 4.5 is absent here.
    return idText(object.value(key));
}

std::optional<QJsonObject> objectAt(const QJsonArray& array, qsizetype index)
{
    if (index < 0 || index >= array.size())
        return std::nullopt;
    const QJsonValue value = array.at(index);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QString> resultStatusAt(const QJsonObject& answer, qsizetype index)
{
    // Uses list(), not records(), so the index counts every element the server sent, including
    // those that are not objects.
    const auto record = objectAt(list(answer, QStringLiteral("result")), index);
    if (!record)
        return std::nullopt;
    return string(*record, QStringLiteral("status"));
}

std::optional<QString> resultStatus(const QJsonObject& answer)
{
    // A `result` that is a list reads as absent here, and one that is an object reads as an empty
    // list in resultStatusAt(), so at most one of the two finds a status in the same answer.
    const auto result = object(answer, QStringLiteral("result"));
    if (!result)
        return std::nullopt;
    return string(*result, QStringLiteral("status"));
}

} // namespace answer

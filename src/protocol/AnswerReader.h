#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

// Reading server answers the forgiving way every screen relies on: a key that is missing, or
// whose value has another JSON kind than the one asked for, reads as absent; a missing list
// reads as empty; an element past the end of a list reads as absent. Nothing here throws or
// asserts on server data.
namespace answer {

// A body received as raw bytes (uploads, the video source) decoded the way the envelope decodes
// JSON answers: absent unless it parses and its top level is an object.
[[nodiscard]] std::optional<QJsonObject> parseObject(const QByteArray& body);

[[nodiscard]] std::optional<QString> string(const QJsonObject& object, const QString& key);
[[nodiscard]] std::optional<double> number(const QJsonObject& object, const QString& key);
[[nodiscard]] std::optional<bool> boolean(const QJsonObject& object, const QString& key);
[[nodiscard]] std::optional<QJsonObject> object(const QJsonObject& object, const QString& key);
// Missing or not an array: an empty list.
[[nodiscard]] QJsonArray list(const QJsonObject& object, const QString& key);
// The list's records: its elements that are objects, in order. Anything else in a list of
// records (null, a number) is nothing anyone could show or open, so it is left out.
[[nodiscard]] QJsonArray records(const QJsonObject& object, const QString& key);
// The `key` of every record of a list, as text (those without one left out).
[[nodiscard]] QSet<QString> texts(const QJsonArray& records, const QString& key);

// Ids and counters that arrive sometimes as strings and sometimes as numbers, read as text:
// the string as it is, a number in decimal (12 → "12", never "12.0"). Other kinds: absent.
[[nodiscard]] std::optional<QString> text(const QJsonObject& object, const QString& key);
[[nodiscard]] std::optional<QString> text(const QJsonValue& value);
// An id (an account, a comment's author): text, or a whole number in decimal; any other kind,
// a number with a fraction included, is absent (IdText.h).
[[nodiscard]] std::optional<QString> id(const QJsonObject& object, const QString& key);

// Element `index` of a list when it is an object; absent past the end or for another kind.
[[nodiscard]] std::optional<QJsonObject> objectAt(const QJsonArray& array, qsizetype index);

// `status` of element `index` of the `result` list (most status answers).
[[nodiscard]] std::optional<QString> resultStatusAt(const QJsonObject& answer, qsizetype index = 0);
// `status` of `result` when `result` itself is an object (token registration, activation).
[[nodiscard]] std::optional<QString> resultStatus(const QJsonObject& answer);

} // namespace answer

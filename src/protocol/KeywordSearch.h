#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The local search of the title lists: a record matches when its `keywords` text contains the
// search text, ignoring letter case only (accents and other marks still count, so "pokemon"
// does not find "pokémon"). A record without a `keywords` text never matches.
namespace KeywordSearch {

[[nodiscard]] bool matches(const QJsonObject& record, const QString& text);
// The matching records, in their order.
[[nodiscard]] QJsonArray matching(const QJsonArray& records, const QString& text);

} // namespace KeywordSearch

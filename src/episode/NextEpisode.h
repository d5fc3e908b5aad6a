#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The episode after `epID` in a title's episode records, in the order the server listed them:
// the record that follows the first one whose id is `epID` (ids compared as text). None when
// `epID` is not listed, is the last, or the record after it has no id.
[[nodiscard]] std::optional<QJsonObject> episodeAfter(const QJsonArray& records, const QString& epID);

#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// What the list screens read from their answers.
namespace ListRecords {

// The anime record keys a title row shows.
[[nodiscard]] const QStringList& titleKeys();

// The objects of the answer's `result`, in order. Anything else in the list (null, a number, a
// text) is no record anyone could show or open, so it is left out; a missing or odd `result`
// is an empty list.
[[nodiscard]] QJsonArray records(const QJsonObject& answer);

} // namespace ListRecords

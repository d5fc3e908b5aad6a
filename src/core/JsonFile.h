#pragma once

#include <QJsonObject>
#include <QString>

// A JSON object kept in a file of its own: the preferences store, and beside it the desktop
// switches and the episodes already announced. read() takes a missing, unreadable or broken file
// as an empty object (the preferences store checks its file itself, to move a broken one aside).
// write() goes through a temporary file renamed over the old one, so a crash leaves the old or
// the new file, never a torn one; only the owner may read it.
namespace jsonFile {

[[nodiscard]] QJsonObject read(const QString& path);
// False (and a warning in the log) when the file could not be written.
bool write(const QString& path, const QJsonObject& object);

} // namespace jsonFile

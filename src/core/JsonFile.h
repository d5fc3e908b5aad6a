#pragma once

#include <QJsonObject>
#include <QString>

// A small JSON object kept in a file of its own, beside the preferences store (the desktop
// switches, the episodes already announced). A missing, unreadable or broken file reads as an
// empty object; writing goes through a temporary file renamed over the old one, so a crash
// leaves the old or the new file, never a torn one.
namespace jsonFile {

[[nodiscard]] QJsonObject read(const QString& path);
// False (and a warning in the log) when the file could not be written.
bool write(const QString& path, const QJsonObject& object);

} // namespace jsonFile

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Library files for the tests of backup, restore and the launch check: made by the library's
// own operations, or damaged on purpose.
namespace libraryFiles {

// The bytes of a library whose favourites are `favourites`, made in a scratch folder.
[[nodiscard]] QByteArray withFavourites(const QStringList& favourites);
// A sound SQLite database of some other application (its own tables, no library table).
[[nodiscard]] QByteArray foreignDatabase();
// `database` with one page past the first overwritten: still SQLite, but it fails the checks.
[[nodiscard]] QByteArray damaged(QByteArray database);

[[nodiscard]] QByteArray read(const QString& path);
void write(const QString& path, const QByteArray& bytes);

} // namespace libraryFiles

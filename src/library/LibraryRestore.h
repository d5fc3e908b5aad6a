#pragma once

#include <QString>

// Putting a downloaded copy of the library in place of the library file, all or nothing.
//
// The copy is staged beside the library (same folder, so that the last step is a rename on one
// file system), written through to the disk, and judged there: it must be a non-empty SQLite
// database as long as its own header says, pass the full integrity check and hold no table but
// the library's (any of them may be missing; the legacy `Favorite` counts). Only then is a
// rollback journal or write-ahead log that a crash left beside the old library played into it
// or cleared, and the staged file renamed over the library. A refusal or a failure at any step,
// a crash or a kill included, leaves the old library file exactly as it was; a kill leaves at
// most a staged file, removed by the next restore.
//
// No connection to the library may be open meanwhile (every library operation opens and closes
// the file itself, on the same thread).
class LibraryRestore final {
public:
    explicit LibraryRestore(QString libraryPath);

    struct Result {
        bool replaced = false;
        QString problem; // why not, for the log; empty when replaced
    };
    // Reads `downloadPath` (left in place) and replaces the library with it when it is sound.
    [[nodiscard]] Result replaceWith(const QString& downloadPath) const;

    // The staged files of restores that never finished (a kill, a power cut).
    void removeLeftovers() const;

private:
    [[nodiscard]] QString stagingPrefix() const;
    void settleOldLibrary() const;

    QString m_libraryPath;
};

#pragma once

#include <QString>
#include <QStringList>

// Judging a file that should be a library database before it is trusted: at launch (is the
// library still readable?) and before a restore (is the download a library at all?).
namespace libraryFile {

enum class Depth {
    Quick, // SQLite's quick check: the structure of every page, fast enough for every launch
    Full, // SQLite's integrity check: also the indexes against their tables
};

struct Verdict {
    enum class Kind {
        Sound, // the check said "ok"
        Unsound, // not a database, or the check found damage
        Unchecked, // the file could not be examined (missing, no permission, busy...)
    };
    Kind kind = Kind::Unchecked;
    QString problem; // empty when sound
    QStringList tables; // the file's table names, when sound

    [[nodiscard]] bool sound() const { return kind == Kind::Sound; }
};

// Opens the existing file (never creates it) and runs the check. Opening it for writing lets
// SQLite roll back a transaction that a crash left half-done, as any later opening would.
[[nodiscard]] Verdict examine(const QString& path, Depth depth);

// The library's own tables, the legacy `Favorite` among them, and SQLite's internal ones are
// the only tables a library file may hold. Names compare case-insensitively, as SQLite's do.
[[nodiscard]] bool isLibraryTable(const QString& name);

// The files SQLite keeps beside a database while it writes (rollback journal, write-ahead log
// and its index).
[[nodiscard]] QStringList companionPaths(const QString& path);

// At launch: a library file that is not a database or fails the quick check is moved aside as
// "<name>.corrupt-YYYYMMDD-HHMMSS" (with its companion files), so that a fresh library can be
// made in its place and the damaged one stays for inspection. Gives the new name, or an empty
// string when the file was sound, missing, empty or could not be judged. `what` names the file
// in the log ("library", "watch state").
QString setAsideIfCorrupt(const QString& path, const QString& what = QStringLiteral("library"));

} // namespace libraryFile

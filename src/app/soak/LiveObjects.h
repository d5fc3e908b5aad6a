#pragma once

#include <QHash>
#include <QString>

// Every QObject alive in the process, known through Qt's object hooks (the two entries of
// `qtHookData` that debugging tools use: called from each QObject's constructor and destructor).
// Installed before the application object, so that the soak run sees the objects it makes. The
// counts are taken on the main thread from the objects living there.
namespace liveObjects {

// Installs the hooks (once); a no-op when another tool holds them already.
void install();
[[nodiscard]] bool installed();

struct Counts {
    qsizetype objects = 0; // every live QObject, on any thread
    qsizetype quickItems = 0; // Qt Quick items of the main thread, in a window or not
    qsizetype screens = 0; // screen controllers
};
[[nodiscard]] Counts count();

// The live objects by class name (those of other threads under "(other threads)"): what to look
// at when a count grows.
[[nodiscard]] QHash<QString, qsizetype> census();

} // namespace liveObjects

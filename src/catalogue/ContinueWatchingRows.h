#pragma once

#include <QJsonArray>
#include <QStringList>

class WatchStateStore;

// The rows of the home feed's continue-watching strip, from the watch state: the episodes left
// off part way, most recent first, at most kMaxRows; while children mode is on, only those
// played under it. Each row: `id` (the episode), `name` (the title's name over the episode's, for
// the name band), `image` (the title's poster, else the episode's picture) and `progress` (0..1).
namespace continueWatching {

constexpr int kMaxRows = 20;

extern const QStringList kKeys;

[[nodiscard]] QJsonArray rows(const WatchStateStore& store, bool childrenMode);

} // namespace continueWatching

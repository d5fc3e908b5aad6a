/*
 * Builds the strip's JSON rows in one pass over the store's unfinished episodes, keeping the
 * store's order, with two helpers choosing each row's text and picture.
 */
#include "catalogue/ContinueWatchingRows.h"

#include "library/WatchStateStore.h"

#include <QJsonObject>

#include <algorithm>

namespace continueWatching {

// Must match the keys written in rows(): the home feed builds its list model from these.
const QStringList kKeys { QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("image"),
    QStringLiteral("progress") };

namespace {

QString bandText(const EpisodeWatch& e)
{
    // With one name missing the other stands alone, without a line break; with both missing the
    // text is empty.
    if (e.titleName.isEmpty() || e.episodeName.isEmpty())
        return e.titleName.isEmpty() ? e.episodeName : e.titleName;
    return e.titleName + QLatin1Char('\n') + e.episodeName;
}

QString pictureOf(const EpisodeWatch& e)
{
    for (const QString* url : { &e.titleImage, &e.episodeImage300, &e.episodeImage }) {
        if (!url->isEmpty())
            return *url;
    }
    return {};
}

} // namespace

QJsonArray rows(const WatchStateStore& store, bool childrenMode)
{
    QJsonArray rows;
    // Children mode filters after the order: the cap counts only the rows that show.
    for (const EpisodeWatch& e : store.unfinished(-1)) {
        if (childrenMode && e.cmode != QLatin1String("1"))
            continue;
        // Position 300 of 1200 gives 0.25, and 1300 of 1200 is held at 1; a zero duration gives 0
        // instead of dividing.
        rows.append(QJsonObject { { QStringLiteral("id"), e.episodeId }, { QStringLiteral("name"), bandText(e) },
            { QStringLiteral("image"), pictureOf(e) },
            { QStringLiteral("progress"), e.duration > 0 ? std::clamp(e.position / e.duration, 0.0, 1.0) : 0.0 } });
        if (rows.size() == kMaxRows)
            break;
    }
    return rows;
}

} // namespace continueWatching

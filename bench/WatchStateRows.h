#pragma once

#include "library/WatchStateStore.h"

#include <QDateTime>
#include <QString>

// Watch-state rows as a user's years of watching leave them: `rows` episodes of 12-episode titles,
// each left part way, with names and picture addresses of a usual length, the newest first.
inline EpisodeWatch benchEpisode(int i, const QDateTime& now)
{
    EpisodeWatch e;
    e.episodeId = QString::number(100000 + i);
    e.titleId = QString::number(1000 + i / 12);
    e.episodeName = QStringLiteral("الحلقة %1").arg(i % 12 + 1);
    e.titleName = QStringLiteral("عنوان الأنمي رقم %1").arg(i / 12);
    e.episodeImage = QStringLiteral("http://127.0.0.1:8080/media/episodes/%1-170.png").arg(i);
    e.episodeImage300 = QStringLiteral("http://127.0.0.1:8080/media/episodes/%1-300.png").arg(i);
    e.titleImage = QStringLiteral("http://127.0.0.1:8080/media/posters/%1.png").arg(i / 12);
    e.quality = QStringLiteral("1");
    e.cmode = QStringLiteral("0");
    e.position = 60 + i % 1200;
    e.duration = 1440;
    e.lastPlayed = now.addSecs(-60 * i);
    return e;
}

// Writes `rows` such rows into the watch-state file at `path` (made when missing).
inline void seedWatchState(const QString& path, int rows)
{
    WatchStateStore store(path);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < rows; ++i)
        store.saveEpisode(benchEpisode(i, now));
    store.flush();
}

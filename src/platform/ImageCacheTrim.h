#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The picture cache is bounded: once its files together pass `maxBytes`, the ones used least
// recently (the oldest modification time: a cache hit renews it) are removed until three quarters
// of the bound remain. Files used since `keepFrom` stay whatever the total, so nothing a view of
// this session may still load goes missing. Sub-folders are left alone, except that a
// removed picture's kept validators go with it. Returns the bytes removed.
qint64 trimImageCache(const QString& folder, qint64 maxBytes, const QDateTime& keepFrom);

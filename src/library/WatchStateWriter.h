#pragma once

#include "library/WatchStateStore.h"

class SqliteDatabase;

#include <condition_variable>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

// The watch-state file's only writer: a thread with its own connection that takes the changes
// the store hands it and commits all that have queued up in one transaction. Handing a change
// over is a copy under a lock; the disk is never waited for on the caller's thread.
class WatchStateWriter final {
public:
    struct RemoveEpisode {
        QString episodeId;
    };
    struct Setting {
        QString key, value;
    };
    using Change = std::variant<EpisodeWatch, RemoveEpisode, TitleMemory, Setting>;

    // Starts the thread; the file's tables must already exist.
    explicit WatchStateWriter(QString path);
    ~WatchStateWriter(); // commits what is queued, then stops
    WatchStateWriter(const WatchStateWriter&) = delete;
    WatchStateWriter& operator=(const WatchStateWriter&) = delete;

    void hand(Change change);
    // Blocks until every change handed over before the call is committed (or failed).
    void flush();

private:
    void run();
    static void commitTo(SqliteDatabase& db, const std::vector<Change>& changes);

    QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<Change> m_queue;
    quint64 m_handed = 0; // changes handed over
    quint64 m_written = 0; // changes committed or given up
    bool m_stopping = false;
    std::thread m_thread;
};

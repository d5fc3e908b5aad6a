/*
 * Queues changes in memory and applies them to SQLite on a background thread. hand() appends under
 * the mutex and wakes run(), which swaps out the whole queue, unlocks, and passes the batch to
 * commitTo(). Two counters guarded by that mutex, changes handed and changes dealt with, let
 * flush() know when its share is done.
 */
#include "library/WatchStateWriter.h"

#include "core/LogCategories.h"
#include "library/SqliteDatabase.h"
#include "library/WatchStateSchema.h"

namespace {

// Merges the lambdas into one visitor, so std::visit picks the handler by the type held; a new
// Change alternative needs its own lambda here to compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

} // namespace

// The thread starts inside the initializer list, so m_thread must stay the last member declared:
// run() uses the others at once.
WatchStateWriter::WatchStateWriter(QString path)
    : m_path(std::move(path))
    , m_thread([this] { run(); })
{
}

WatchStateWriter::~WatchStateWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void WatchStateWriter::hand(Change change)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(change));
        ++m_handed;
    }
    m_wake.notify_one();
}

void WatchStateWriter::flush()
{
    std::unique_lock lock(m_mutex);
    // Fixed at entry, so changes handed over later do not prolong the wait.
    const quint64 target = m_handed;
    m_done.wait(lock, [&] { return m_written >= target; });
}

void WatchStateWriter::run()
{
    SqliteDatabase db(m_path);
    if (db.open()) {
        // Another connection (a second instance, a reader) may hold the file for a moment.
        db.update(QStringLiteral("PRAGMA busy_timeout = 2000"));
        // With the write-ahead log a commit survives the process being killed; only a power cut
        // may take the last few back, never leaving the file damaged.
        db.update(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            break; // stopping, and nothing left
        std::vector<Change> changes;
        changes.swap(m_queue);
        // Read under the same lock as the swap: if 3 were handed over and 2 more arrive during the
        // commit, m_written becomes 3, not 5.
        const quint64 taken = m_handed;
        lock.unlock();
        // Without an open file the batch is dropped but still counted below, so flush() returns.
        if (db.isOpen())
            commitTo(db, changes);
        lock.lock();
        m_written = taken;
        m_done.notify_all();
    }
}

void WatchStateWriter::commitTo(SqliteDatabase& db, const std::vector<Change>& changes)
{
    const bool grouped = db.update(QStringLiteral("BEGIN"));
    for (const Change& change : changes) {
        std::visit(Overloaded {
                       [&](const EpisodeWatch& e) {
                           db.update(watchStateSchema::kUpsertEpisode,
                               { e.episodeId, e.titleId, e.episodeName, e.titleName, e.episodeImage,
                                   e.episodeImage300, e.titleImage, e.quality, e.cmode, e.position,
                                   e.duration, e.lastPlayed.toMSecsSinceEpoch(), e.finished ? 1 : 0 });
                       },
                       [&](const RemoveEpisode& r) { db.update(watchStateSchema::kDeleteEpisode, { r.episodeId }); },
                       [&](const TitleMemory& t) {
                           db.update(watchStateSchema::kUpsertTitle,
                               { t.titleId, t.speed, t.audioLang, t.audioTitle, t.subLang, t.subTitle,
                                   t.introLength, t.poster });
                       },
                       [&](const Setting& s) { db.update(watchStateSchema::kUpsertSetting, { s.key, s.value }); },
                   },
            change);
    }
    if (grouped && !db.update(QStringLiteral("COMMIT"))) {
        qCWarning(lcLibrary) << "The watch state could not be written;" << changes.size() << "changes lost";
        // Ends a transaction that the failed COMMIT may have left open, which would make the next
        // BEGIN fail.
        db.update(QStringLiteral("ROLLBACK"));
    }
}

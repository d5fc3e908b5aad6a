/*
 * Keeps the watch state in memory and answers reads from there. The constructor runs load(), which
 * prepares the file, fills the maps and settings, closes its connection and then creates the
 * writer. Later changes go into memory first and are then handed to the writer. When load() gives
 * up early there is no writer, so the store still works but its changes last only as long as the
 * object.
 */
#include "library/WatchStateStore.h"

#include "core/LogCategories.h"
#include "library/LibraryFileCheck.h"
#include "library/SqliteDatabase.h"
#include "library/WatchStateSchema.h"
#include "library/WatchStateWriter.h"

#include <algorithm>

namespace {

// The form load() reads back when it compares with "0" and "1".
QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

WatchStateStore::WatchStateStore(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
{
    load();
}

// Defined here because deleting the writer needs its complete type, which this file includes.
WatchStateStore::~WatchStateStore() = default;

void WatchStateStore::load()
{
    // A damaged file would lose every later save: it goes aside for inspection, a fresh one
    // takes its place.
    libraryFile::setAsideIfCorrupt(m_path, QStringLiteral("watch state"));
    // Opening creates a missing file, so a first launch and a file just set aside take the same
    // path.
    SqliteDatabase db(m_path);
    if (!db.open()) {
        qCWarning(lcLibrary).noquote() << "The watch state" << m_path << "cannot be opened; nothing is kept";
        return;
    }
    // The write-ahead log lets the writer commit without rewriting pages in place; the setting
    // stays with the file.
    db.update(QStringLiteral("PRAGMA journal_mode = WAL"));
    // The transaction starts after the journal setting, since SQLite cannot switch to write-ahead
    // logging inside one. It gives the three creations a single commit.
    db.update(QStringLiteral("BEGIN"));
    db.update(watchStateSchema::kCreateEpisodes);
    db.update(watchStateSchema::kCreateTitles);
    db.update(watchStateSchema::kCreateSettings);
    // A failed commit can leave the transaction open, hence the rollback. Returning here skips the
    // reads as well as the writer, so the store starts with its defaults.
    if (!db.update(QStringLiteral("COMMIT"))) {
        db.update(QStringLiteral("ROLLBACK"));
        qCWarning(lcLibrary).noquote() << "The watch state" << m_path << "cannot be written; nothing is kept";
        return;
    }

    db.query(watchStateSchema::kSelectEpisodes, {}, [this](const SqliteDatabase::Row& row) {
        EpisodeWatch e;
        e.episodeId = row.text(0);
        e.titleId = row.text(1);
        e.episodeName = row.text(2);
        e.titleName = row.text(3);
        e.episodeImage = row.text(4);
        e.episodeImage300 = row.text(5);
        e.titleImage = row.text(6);
        e.quality = row.text(7);
        e.cmode = row.text(8);
        e.position = row.text(9).toDouble();
        e.duration = row.text(10).toDouble();
        // The column's default 0 becomes the start of 1970, which unfinished() sorts behind any
        // later play.
        e.lastPlayed = QDateTime::fromMSecsSinceEpoch(row.text(11).toLongLong(), Qt::UTC);
        e.finished = row.text(12).toInt() != 0;
        m_episodes.insert(e.episodeId, e);
    });
    db.query(watchStateSchema::kSelectTitles, {}, [this](const SqliteDatabase::Row& row) {
        TitleMemory t;
        t.titleId = row.text(0);
        bool ok = false;
        t.speed = row.text(1).toDouble(&ok);
        // Text that is no number, zero and negative speeds all fall back to normal speed.
        if (!ok || t.speed <= 0)
            t.speed = 1;
        t.audioLang = row.text(2);
        t.audioTitle = row.text(3);
        t.subLang = row.text(4);
        t.subTitle = row.text(5);
        t.introLength = row.text(6).toDouble();
        t.poster = row.text(7);
        m_titles.insert(t.titleId, t);
    });
    db.query(watchStateSchema::kSelectSettings, {}, [this](const SqliteDatabase::Row& row) {
        const QString key = row.text(0);
        const QString value = row.text(1);
        if (key == watchStateSchema::kAutoplayNext) {
            // Anything but "0" counts as on, whereas the muted flag below needs exactly "1".
            m_autoplayNext = value != QLatin1String("0");
        } else if (key == watchStateSchema::kVolume) {
            bool ok = false;
            const double volume = value.toDouble(&ok);
            // An unreadable value leaves the volume at its initial setting; a stored 150 is taken
            // as 100.
            if (ok)
                m_volume = std::clamp(volume, 0.0, 100.0);
        } else if (key == watchStateSchema::kMuted) {
            m_muted = value == QLatin1String("1");
        }
    });
    db.close();
    // Created last, after this connection is closed and the tables exist.
    m_writer = std::make_unique<WatchStateWriter>(m_path);
}

// ---- Episodes -----------------------------------------------------------------------------------

std::optional<EpisodeWatch> WatchStateStore::episode(const QString& episodeId) const
{
    const auto found = m_episodes.constFind(episodeId);
    if (found == m_episodes.cend())
        return std::nullopt;
    return *found;
}

// The record replaces the earlier one whole, so a caller changing one field should start from
// episode(). Unlike saveTitle(), an unchanged record is handed on too.
void WatchStateStore::saveEpisode(const EpisodeWatch& watch)
{
    if (watch.episodeId.isEmpty())
        return;
    m_episodes.insert(watch.episodeId, watch);
    if (m_writer)
        m_writer->hand(watch);
}

// A negative limit gives all matching episodes, and 0 gives none.
QList<EpisodeWatch> WatchStateStore::unfinished(int limit) const
{
    QList<EpisodeWatch> rows;
    for (const EpisodeWatch& e : m_episodes) {
        if (!e.finished && e.position >= kUnfinishedFrom)
            rows.append(e);
    }
    // Most recent first; the same moment falls back to the id, so the order never wavers.
    const auto newer = [](const EpisodeWatch& a, const EpisodeWatch& b) {
        if (a.lastPlayed != b.lastPlayed)
            return a.lastPlayed > b.lastPlayed;
        return a.episodeId < b.episodeId;
    };
    if (limit >= 0 && rows.size() > limit) {
        // With 50 matches and a limit of 10, the ten newest are put in order and the other 40 are
        // left unsorted and cut off.
        std::partial_sort(rows.begin(), rows.begin() + limit, rows.end(), newer);
        rows.resize(limit);
    } else {
        std::sort(rows.begin(), rows.end(), newer);
    }
    return rows;
}

void WatchStateStore::removeEpisode(const QString& episodeId)
{
    // An unknown id ends here, with no write and no signal.
    if (!m_episodes.remove(episodeId))
        return;
    if (m_writer)
        m_writer->hand(WatchStateWriter::RemoveEpisode { episodeId });
    // Sent after the map has changed, so a receiver that reads the store no longer finds the
    // episode.
    emit episodesRemoved();
}

// Drops the stored episodes of one title that are missing from `listed` and gives their number.
// With a, b and c stored and a and c listed, b goes and the result is 1.
int WatchStateStore::dropEpisodesNotListed(const QString& titleId, const QSet<QString>& listed)
{
    // An empty listing would otherwise remove every stored episode of the title.
    if (listed.isEmpty() || titleId.isEmpty())
        return 0;
    // The ids are collected first because removing entries during the loop would disturb the
    // iteration.
    QStringList gone;
    for (const EpisodeWatch& e : std::as_const(m_episodes)) {
        if (e.titleId == titleId && !listed.contains(e.episodeId))
            gone.append(e.episodeId);
    }
    for (const QString& id : std::as_const(gone)) {
        m_episodes.remove(id);
        if (m_writer)
            m_writer->hand(WatchStateWriter::RemoveEpisode { id });
    }
    // One signal covers the whole batch.
    if (!gone.isEmpty())
        emit episodesRemoved();
    return int(gone.size());
}

// ---- Titles -------------------------------------------------------------------------------------

TitleMemory WatchStateStore::title(const QString& titleId) const
{
    const auto found = m_titles.constFind(titleId);
    if (found != m_titles.cend())
        return *found;
    // An unknown title gets default values under its id; nothing is stored until saveTitle().
    TitleMemory fresh;
    fresh.titleId = titleId;
    return fresh;
}

void WatchStateStore::saveTitle(const TitleMemory& memory)
{
    if (memory.titleId.isEmpty())
        return;
    const auto found = m_titles.constFind(memory.titleId);
    // An identical record is not written again.
    if (found != m_titles.cend() && *found == memory)
        return;
    m_titles.insert(memory.titleId, memory);
    if (m_writer)
        m_writer->hand(memory);
}

// ---- Player-wide settings -------------------------------------------------------------------------

void WatchStateStore::setAutoplayNext(bool on)
{
    if (on == m_autoplayNext)
        return;
    m_autoplayNext = on;
    setSetting(watchStateSchema::kAutoplayNext, flagText(on));
}

void WatchStateStore::setVolume(double volume)
{
    // Clamping comes before the comparison: at volume 100, a request for 130 becomes 100 and
    // causes no write.
    volume = std::clamp(volume, 0.0, 100.0);
    if (volume == m_volume)
        return;
    m_volume = volume;
    // QString::number keeps six significant digits, so 33.33333333 is stored as 33.3333 while
    // memory holds the full value until the next load.
    setSetting(watchStateSchema::kVolume, QString::number(volume));
}

void WatchStateStore::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    setSetting(watchStateSchema::kMuted, flagText(muted));
}

// The callers have already changed the member; without a writer the new value stays in memory
// alone.
void WatchStateStore::setSetting(const QString& key, const QString& value)
{
    if (m_writer)
        m_writer->hand(WatchStateWriter::Setting { key, value });
}

// Without a writer nothing has been handed over, so there is nothing to flush.
void WatchStateStore::flush()
{
    if (m_writer)
        m_writer->flush();
}

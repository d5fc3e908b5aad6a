#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class WatchStateWriter;

// One episode as it was last played: what is needed to show it again (names and pictures),
// how it was played (quality, children mode) and how far.
struct EpisodeWatch {
    QString episodeId, titleId, episodeName, titleName, episodeImage, episodeImage300, titleImage,
        quality, cmode;
    double position = 0; // seconds
    double duration = 0; // seconds; 0 while unknown
    QDateTime lastPlayed;
    bool finished = false;

    friend bool operator==(const EpisodeWatch&, const EpisodeWatch&) = default;
};

// What the player remembers for every episode of one title. A track is chosen again by its
// language and its title; empty strings mean the file's own default.
struct TitleMemory {
    QString titleId;
    double speed = 1.0;
    QString audioLang, audioTitle, subLang, subTitle;
    double introLength = 0; // seconds; 0 when not marked
    QString poster; // the title's picture, as its details screen last showed it

    friend bool operator==(const TitleMemory&, const TitleMemory&) = default;
};

// The watch state ("watchState.sqlite" in the data folder, WAL), kept apart from the library:
// one row per episode played, one per title with remembered choices, and a few player-wide
// settings (autoplay, volume, mute).
//
// The file is read whole when the store is made, and every query answers from memory. Every
// change is applied in memory at once and handed to a writer thread that owns the only
// connection and commits whatever has queued up in one transaction, so a save costs the caller
// a copy and a lock, never a wait for the disk. A file that is not a database or fails its check
// is moved aside first and a fresh one made; a file that cannot be opened leaves a store that
// works in memory only.
class WatchStateStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WatchStateStore)

public:
    explicit WatchStateStore(QString path, QObject* parent = nullptr);
    ~WatchStateStore() override; // writes what is still queued first

    [[nodiscard]] QString path() const { return m_path; }

    // ---- Episodes ---------------------------------------------------------------------------
    [[nodiscard]] std::optional<EpisodeWatch> episode(const QString& episodeId) const;
    void saveEpisode(const EpisodeWatch& watch);
    // Not finished and played at least kUnfinishedFrom seconds in, most recent first; at most
    // `limit` (all when negative).
    [[nodiscard]] QList<EpisodeWatch> unfinished(int limit) const;
    void removeEpisode(const QString& episodeId);
    // The title's rows whose episode is not in `listed` go (a title that lists no episodes keeps
    // its rows: an empty list says nothing). Gives how many went.
    int dropEpisodesNotListed(const QString& titleId, const QSet<QString>& listed);
    [[nodiscard]] qsizetype episodeCount() const { return m_episodes.size(); }

    // ---- Titles ------------------------------------------------------------------------------
    // The title's memory; a fresh one (speed 1, file defaults) for a title never seen.
    [[nodiscard]] TitleMemory title(const QString& titleId) const;
    void saveTitle(const TitleMemory& memory);

    // ---- Player-wide settings ---------------------------------------------------------------
    [[nodiscard]] bool autoplayNext() const { return m_autoplayNext; } // default true
    void setAutoplayNext(bool on);
    [[nodiscard]] double volume() const { return m_volume; } // 0..100, default 100
    void setVolume(double volume);
    [[nodiscard]] bool muted() const { return m_muted; }
    void setMuted(bool muted);

    // Blocks until everything handed over so far is on disk (quitting, tests).
    void flush();

    static constexpr double kUnfinishedFrom = 10; // seconds

signals:
    // Rows left the store (a removal or a title's missing episodes), not for every save.
    void episodesRemoved();

private:
    void load();
    void setSetting(const QString& key, const QString& value);

    QString m_path;
    QHash<QString, EpisodeWatch> m_episodes;
    QHash<QString, TitleMemory> m_titles;
    bool m_autoplayNext = true;
    double m_volume = 100;
    bool m_muted = false;
    std::unique_ptr<WatchStateWriter> m_writer;
};

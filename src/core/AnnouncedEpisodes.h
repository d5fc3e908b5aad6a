#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// The new episodes the desktop has already announced, so that none is announced twice, also
// across restarts. Kept in `announcedEpisodes.json` in the data folder, apart from the
// preferences store. An episode is known by its title's id and its name, as the home feed's
// newest-episode records carry them. Only the most recent kMaxEntries are kept.
class AnnouncedEpisodes final {
public:
    static constexpr int kMaxEntries = 1000;

    explicit AnnouncedEpisodes(QString filePath);

    [[nodiscard]] static QString pathIn(const QString& dataDir);

    using Entry = QPair<QString, QString>; // the title's id, the episode's name

    // Read from the file each time: a check running in another process may have added to it.
    [[nodiscard]] bool contains(const QString& animeID, const QString& epName) const;
    // All of them at once, for a look over many episodes.
    [[nodiscard]] QSet<Entry> known() const;
    void add(const QString& animeID, const QString& epName);

private:
    [[nodiscard]] QList<Entry> load() const;

    QString m_filePath;
};

/*
 * Remembers pairs of anime id and episode name in a JSON file, up to a fixed number. Lookups and
 * additions all start from load(), which reads the file anew, so no list is kept in memory between
 * calls; add() is what writes it back.
 */
#include "core/AnnouncedEpisodes.h"

#include "core/JsonFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace {
const QString kAnnounced = QStringLiteral("announced");
const QString kAnimeID = QStringLiteral("animeID");
const QString kEpName = QStringLiteral("epName");
} // namespace

AnnouncedEpisodes::AnnouncedEpisodes(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString AnnouncedEpisodes::pathIn(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("announcedEpisodes.json"));
}

QList<AnnouncedEpisodes::Entry> AnnouncedEpisodes::load() const
{
    QList<Entry> entries;
    const QJsonArray stored = jsonFile::read(m_filePath).value(kAnnounced).toArray();
    for (const QJsonValue& value : stored) {
        const QJsonObject entry = value.toObject();
        // A missing or non-text value is read as an empty string, and the entry is kept.
        entries.append({ entry.value(kAnimeID).toString(), entry.value(kEpName).toString() });
    }
    return entries;
}

bool AnnouncedEpisodes::contains(const QString& animeID, const QString& epName) const
{
    return load().contains(Entry { animeID, epName });
}

QSet<AnnouncedEpisodes::Entry> AnnouncedEpisodes::known() const
{
    // Reads the file once for many lookups, where contains() reads it each time.
    const QList<Entry> entries = load();
    return { entries.cbegin(), entries.cend() };
}

void AnnouncedEpisodes::add(const QString& animeID, const QString& epName)
{
    QList<Entry> entries = load();
    // A known pair keeps its place and does not become newer.
    if (entries.contains(Entry { animeID, epName }))
        return;
    entries.append({ animeID, epName });
    // Oldest first: the oldest go when the list is full.
    const qsizetype first = qMax<qsizetype>(0, entries.size() - kMaxEntries);
    // One entry over the limit makes `first` 1, so entry 0 is left out.
    QJsonArray kept;
    for (qsizetype i = first; i < entries.size(); ++i)
        kept.append(QJsonObject { { kAnimeID, entries[i].first }, { kEpName, entries[i].second } });
    jsonFile::write(m_filePath, QJsonObject { { kAnnounced, kept } });
}

#include "library/SqliteDatabase.h"
#include "library/WatchStateStore.h"

#include "LibraryFiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDateTime kMonday = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

EpisodeWatch watched(const QString& id, double position, int minutesAgo = 0, bool finished = false)
{
    EpisodeWatch e;
    e.episodeId = id;
    e.titleId = QStringLiteral("t") + id.left(1);
    e.episodeName = QStringLiteral("الحلقة ") + id;
    e.titleName = QStringLiteral("عنوان");
    e.episodeImage = QStringLiteral("http://127.0.0.1/e") + id + QStringLiteral(".png");
    e.episodeImage300 = QStringLiteral("http://127.0.0.1/e300.png");
    e.titleImage = QStringLiteral("http://127.0.0.1/t.png");
    e.quality = QStringLiteral("1");
    e.cmode = QStringLiteral("0");
    e.position = position;
    e.duration = 1440;
    e.lastPlayed = kMonday.addSecs(-60 * minutesAgo);
    e.finished = finished;
    return e;
}

QStringList idsOf(const QList<EpisodeWatch>& rows)
{
    QStringList ids;
    for (const EpisodeWatch& e : rows)
        ids.append(e.episodeId);
    return ids;
}

class WatchStateStoreTest : public ::testing::Test {
protected:
    [[nodiscard]] QString path() const { return m_dir.filePath(QStringLiteral("watchState.sqlite")); }
    QTemporaryDir m_dir;
};

// Everything saved is there after the store is made again from the file, untouched by the trip.
TEST_F(WatchStateStoreTest, WhatIsSavedComesBackFromTheFile)
{
    const EpisodeWatch episode = watched(QStringLiteral("17"), 754.5, 3);
    TitleMemory title;
    title.titleId = QStringLiteral("t1");
    title.speed = 1.5;
    title.audioLang = QStringLiteral("jpn");
    title.audioTitle = QStringLiteral("Japanese");
    title.subLang = QStringLiteral("ara");
    title.subTitle = QStringLiteral("عربي");
    title.introLength = 89.2;
    title.poster = QStringLiteral("http://127.0.0.1/p.png");
    {
        WatchStateStore store(path());
        EXPECT_TRUE(store.autoplayNext());
        EXPECT_EQ(store.volume(), 100);
        EXPECT_FALSE(store.muted());
        store.saveEpisode(episode);
        store.saveTitle(title);
        store.setAutoplayNext(false);
        store.setVolume(35);
        store.setMuted(true);
    }
    const WatchStateStore again(path());
    ASSERT_TRUE(again.episode(QStringLiteral("17")).has_value());
    EXPECT_EQ(*again.episode(QStringLiteral("17")), episode);
    EXPECT_EQ(again.title(QStringLiteral("t1")), title);
    EXPECT_FALSE(again.autoplayNext());
    EXPECT_EQ(again.volume(), 35);
    EXPECT_TRUE(again.muted());
    // A title never seen: speed 1 and the file's own tracks.
    EXPECT_EQ(again.title(QStringLiteral("t9")).speed, 1.0);
    EXPECT_TRUE(again.title(QStringLiteral("t9")).audioLang.isEmpty());
    EXPECT_FALSE(again.episode(QStringLiteral("18")).has_value());

    // The file is SQLite in write-ahead mode and sound.
    SqliteDatabase db(path());
    ASSERT_TRUE(db.open());
    EXPECT_EQ(db.queryTexts(QStringLiteral("PRAGMA journal_mode")), QStringList { QStringLiteral("wal") });
    EXPECT_EQ(db.queryTexts(QStringLiteral("PRAGMA integrity_check")), QStringList { QStringLiteral("ok") });
}

// Unfinished: not finished and at least ten seconds in; most recent first, as many as asked.
TEST_F(WatchStateStoreTest, UnfinishedIsTheRecentPartlyWatchedOnes)
{
    WatchStateStore store(path());
    store.saveEpisode(watched(QStringLiteral("a"), 9.9, 1)); // too early to count
    store.saveEpisode(watched(QStringLiteral("b"), 10, 5));
    store.saveEpisode(watched(QStringLiteral("c"), 600, 2));
    store.saveEpisode(watched(QStringLiteral("d"), 1400, 0, true)); // finished
    store.saveEpisode(watched(QStringLiteral("e"), 300, 9));
    EXPECT_EQ(idsOf(store.unfinished(-1)), (QStringList { "c", "b", "e" }));
    EXPECT_EQ(idsOf(store.unfinished(2)), (QStringList { "c", "b" }));
    EXPECT_TRUE(store.unfinished(0).isEmpty());

    // Playing an episode again moves it to the front.
    store.saveEpisode(watched(QStringLiteral("e"), 320, -1));
    EXPECT_EQ(idsOf(store.unfinished(1)), QStringList { "e" });
}

// Rows leave on removal and when their title no longer lists them; the file forgets them too.
TEST_F(WatchStateStoreTest, RemovedRowsLeaveTheFile)
{
    {
        WatchStateStore store(path());
        for (const char* id : { "11", "12", "13", "21" })
            store.saveEpisode(watched(QString::fromLatin1(id), 100));
        QSignalSpy removed(&store, &WatchStateStore::episodesRemoved);
        store.removeEpisode(QStringLiteral("11"));
        store.removeEpisode(QStringLiteral("99")); // never there: nothing said
        EXPECT_EQ(removed.count(), 1);
        // Title t1 now lists 12 only: 13 goes, t2's row stays. An empty list removes nothing.
        EXPECT_EQ(store.dropEpisodesNotListed(QStringLiteral("t1"), { QStringLiteral("12") }), 1);
        EXPECT_EQ(store.dropEpisodesNotListed(QStringLiteral("t2"), {}), 0);
        EXPECT_EQ(removed.count(), 2);
    }
    const WatchStateStore again(path());
    EXPECT_EQ(again.episodeCount(), 2);
    EXPECT_TRUE(again.episode(QStringLiteral("12")).has_value());
    EXPECT_TRUE(again.episode(QStringLiteral("21")).has_value());
}

// A file that is not a database, or a damaged one, is moved aside and a fresh one made, which
// then keeps what is saved.
TEST_F(WatchStateStoreTest, ABadFileIsSetAsideForAFreshOne)
{
    QByteArray sound;
    {
        WatchStateStore store(path());
        for (int i = 0; i < 200; ++i)
            store.saveEpisode(watched(QString::number(i), 100));
    }
    {
        SqliteDatabase db(path()); // the log folded in, so the damage lands in the file itself
        ASSERT_TRUE(db.open());
        db.update(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    sound = libraryFiles::read(path());
    for (const QByteArray& bad : { QByteArray("these are not the pages of a database, only words"),
             libraryFiles::damaged(sound) }) {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        libraryFiles::write(path(), bad);
        {
            WatchStateStore store(path());
            EXPECT_EQ(store.episodeCount(), 0);
            store.saveEpisode(watched(QStringLiteral("1"), 50));
        }
        const QStringList aside = QDir(m_dir.path()).entryList({ QStringLiteral("watchState.sqlite.corrupt-*") });
        EXPECT_EQ(aside.size(), 1) << QDir(m_dir.path()).entryList().join(' ').toStdString();
        const WatchStateStore again(path());
        EXPECT_EQ(again.episodeCount(), 1);
    }
}

// An unwritable place leaves a store that still answers from memory.
TEST_F(WatchStateStoreTest, AFileThatCannotBeOpenedLeavesAStoreInMemory)
{
    WatchStateStore store(m_dir.filePath(QStringLiteral("no/such/folder/watchState.sqlite")));
    store.saveEpisode(watched(QStringLiteral("5"), 40));
    store.flush();
    EXPECT_TRUE(store.episode(QStringLiteral("5")).has_value());
}

} // namespace

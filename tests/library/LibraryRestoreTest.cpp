/*
 * Works on real library files in a temporary folder to test the two ways a library file gets
 * replaced. At launch, CreateDBAndTables moves a damaged file aside under a new name and starts a
 * fresh one; on a restore, LibraryRestore puts a downloaded copy in the library's place, or
 * reports a problem and leaves the old file alone. The tests compare files byte for byte, read the
 * titles back through m_library, and list the rest of the folder to catch leftovers. A last case
 * starts from an interrupted transaction, where the order of settling and renaming decides the
 * outcome.
 */
#include "LibraryFiles.h"

#include "library/LibraryDatabase.h"
#include "library/LibraryFileCheck.h"
#include "library/LibraryRestore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// The two sets share no id, so the titles read back tell which file is in place.
const QStringList kOld { QStringLiteral("11"), QStringLiteral("12") };
const QStringList kNew { QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23") };

class LibraryFileTest : public ::testing::Test {
protected:
    [[nodiscard]] QString path() const { return m_dir.filePath(QStringLiteral("animeDB.sqlite")); }
    [[nodiscard]] QString download() const { return m_dir.filePath(QStringLiteral("download")); }
    // Everything in the folder but the library and the download.
    [[nodiscard]] QStringList others() const
    {
        // Hidden files are included, because a leftover with a leading dot would otherwise escape
        // the checks that expect an empty list.
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("animeDB.sqlite"));
        names.removeAll(QStringLiteral("download"));
        return names;
    }

    // Declared before m_library, whose path is built from it during initialisation.
    QTemporaryDir m_dir;
    LibraryDatabase m_library { path() };
};

TEST_F(LibraryFileTest, ADamagedLibraryIsSetAsideAtLaunchAndAFreshOneMade)
{
    const QByteArray sound = libraryFiles::withFavourites(kOld);
    struct Case {
        const char* name;
        QByteArray file;
        bool setAside;
    };
    // The truncated file still begins with a proper SQLite header, so a look at the first bytes
    // would not be enough to find it out. The empty file is no damage: SQLite takes a file of zero
    // length for a database without tables, and the launch fills it in.
    const std::vector<Case> cases {
        { "not a database", "<html><body>Not here</body></html>", true },
        { "truncated", sound.left(sound.size() / 2), true },
        { "damaged pages", libraryFiles::damaged(sound), true },
        { "sound", sound, false },
        { "empty, as a first opening leaves it", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole folder is emptied, not only the library removed, since a file set aside in one
        // case would be counted in the next.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        libraryFiles::write(path(), c.file);
        if (c.setAside) // a journal beside the damaged file must not be played into the fresh one
            libraryFiles::write(path() + QStringLiteral("-journal"), "leftover");

        m_library.CreateDBAndTables();

        // SQLite may clear the unusable journal itself while it looks at the file; either way
        // none is left beside the fresh library.
        EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-journal")));
        QStringList aside = others();
        // A journal may have been moved along with the damaged file. As that depends on whether
        // SQLite had already cleared it, journals are not counted and exactly one file must
        // remain.
        aside.removeIf([](const QString& name) { return name.endsWith(QLatin1String("-journal")); });
        if (c.setAside) {
            ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
            // The pattern is anchored at both ends, so a numbered name such as one ending in "-2"
            // would fail. None is due here, because the folder was emptied and the plain name is
            // free.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^animeDB\\.sqlite\\.corrupt-\\d{8}-\\d{6}$"))
                            .match(aside.first())
                            .hasMatch())
                << aside.first().toStdString();
            EXPECT_EQ(libraryFiles::read(m_dir.filePath(aside.first())), c.file) << "kept as it was";
            EXPECT_TRUE(m_library.allListedTitles().isEmpty());
            m_library.addToList(QStringLiteral("5"), ListKind::Favourites); // the fresh library works
            EXPECT_EQ(m_library.allListedTitles(), QStringList { QStringLiteral("5") });
        } else {
            EXPECT_TRUE(aside.isEmpty()) << aside.join(u' ').toStdString();
            EXPECT_EQ(m_library.allListedTitles(), c.file.isEmpty() ? QStringList {} : kOld);
        }
    }
}

TEST_F(LibraryFileTest, ASecondDamagedLibraryOnTheSameSecondDoesNotOverwriteTheFirst)
{
    // Plain text is no database, so each call moves the file away and returns its new path,
    // leaving path() free for the next one.
    libraryFiles::write(path(), "first");
    const QString first = libraryFile::setAsideIfCorrupt(path());
    libraryFiles::write(path(), "second");
    const QString second = libraryFile::setAsideIfCorrupt(path());
    // Has to be checked before the comparison below: every string starts with an empty one, so an
    // empty first name would pass for the same second.
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    // If the clock moves on between the two calls, the names differ by themselves and no number is
    // expected. The test therefore does not depend on its timing.
    if (second.startsWith(first)) { // the same second: a number is added
        EXPECT_EQ(second, first + QStringLiteral("-2"));
    }
    EXPECT_EQ(libraryFiles::read(first), "first");
    EXPECT_EQ(libraryFiles::read(second), "second");
}

TEST_F(LibraryFileTest, ASoundLibraryReplacesTheOldOneWhole)
{
    libraryFiles::write(path(), libraryFiles::withFavourites(kOld));
    const QByteArray restored = libraryFiles::withFavourites(kNew);
    libraryFiles::write(download(), restored);
    libraryFiles::write(path() + QStringLiteral(".restore-abc123"), "left by a killed restore");

    const LibraryRestore::Result result = LibraryRestore(path()).replaceWith(download());
    EXPECT_TRUE(result.replaced) << result.problem.toStdString();
    // Compared before m_library opens the file, so that the bytes are those the restore itself
    // left.
    EXPECT_EQ(libraryFiles::read(path()), restored);
    EXPECT_EQ(m_library.allListedTitles(), kNew);
    // This covers the leftover planted above as well: a restore must clear away the temporary copy
    // of an earlier one besides its own.
    EXPECT_TRUE(others().isEmpty()) << others().join(u' ').toStdString();
    EXPECT_TRUE(QFile::exists(download())) << "the download is its owner's to remove";
}

TEST_F(LibraryFileTest, ABadCopyLeavesTheLibraryByteForByte)
{
    const QByteArray restored = libraryFiles::withFavourites(kNew);
    struct Case {
        const char* name;
        QByteArray file;
    };
    // An empty file is refused here although a launch accepts one, since taking it would exchange
    // the user's titles for nothing. The last case turns on whose database it is, not on its
    // condition.
    const std::vector<Case> cases {
        { "empty", {} },
        { "an HTML page", "<!DOCTYPE html><html><body>404</body></html>" },
        { "truncated", restored.left(restored.size() - 100) },
        { "damaged pages", libraryFiles::damaged(restored) },
        { "another application's database", libraryFiles::foreignDatabase() },
    };
    const QByteArray old = libraryFiles::withFavourites(kOld);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that one failure does not spoil the cases after it.
        libraryFiles::write(path(), old);
        libraryFiles::write(download(), c.file);
        const LibraryRestore::Result result = LibraryRestore(path()).replaceWith(download());
        EXPECT_FALSE(result.replaced);
        EXPECT_FALSE(result.problem.isEmpty());
        // Comparing bytes is stricter than comparing titles: even a change that leaves every title
        // readable would show.
        EXPECT_EQ(libraryFiles::read(path()), old);
        EXPECT_TRUE(others().isEmpty()) << others().join(u' ').toStdString();
    }
}

TEST_F(LibraryFileTest, OlderLibrariesWithTablesMissingOrTheLegacyOneAreAccepted)
{
    const std::vector<const char*> files {
        "CREATE TABLE Favorite (animeID VARCHAR); INSERT INTO Favorite VALUES ('31');",
        "CREATE TABLE Favor (id INTEGER PRIMARY KEY AUTOINCREMENT, animeID VARCHAR NOT NULL, favType VARCHAR "
        "NOT NULL default '0'); INSERT INTO Favor (animeID) VALUES ('31');",
    };
    for (const char* sql : files) {
        SCOPED_TRACE(sql);
        libraryFiles::write(path(), libraryFiles::withFavourites(kOld));
        // The restore leaves the download in place, and sqlite3_open would reopen it. The second
        // case would then hold the old Favorite table beside Favor, and 31 would be listed twice.
        QFile::remove(download());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(download().toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the restore, so the download is complete and no connection still holds it.
        sqlite3_close(db);

        EXPECT_TRUE(LibraryRestore(path()).replaceWith(download()).replaced);
        m_library.CreateDBAndTables(); // the next launch completes it
        EXPECT_EQ(m_library.listByKind(ListKind::Favourites), QStringList { QStringLiteral("31") });
    }
}

// A crash in the middle of a library write leaves the file and its rollback journal on disk.
// Renamed over such a pair, the restored file would have the old file's pages played into it at
// its first opening; the old transaction must be settled before the rename.
TEST_F(LibraryFileTest, AJournalLeftByACrashIsNotPlayedIntoTheRestoredFile)
{
    // The transaction runs on a file of another name, so its open connection never touches the
    // library's path.
    const QString crashed = m_dir.filePath(QStringLiteral("crashed.sqlite"));
    libraryFiles::write(crashed, libraryFiles::withFavourites(kOld));
    // This connection has to stay open until both files are copied. The 3000 ids of 200 characters
    // below come to about 600,000 bytes, far more than a cache of one page can hold back.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(crashed.toUtf8().constData(), &db), SQLITE_OK);
    // A tiny page cache spills the changes into the file before the commit.
    ASSERT_EQ(sqlite3_exec(db,
                  "PRAGMA cache_size = 1; BEGIN;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                  "  INSERT INTO Favor (animeID) SELECT printf('%0200d', i) FROM n;",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The two files as a power cut would leave them, taken while the transaction is open.
    ASSERT_TRUE(QFile::exists(crashed + QStringLiteral("-journal")));
    // Both copies must be taken before the ROLLBACK, which would put the old pages back and remove
    // the journal, leaving nothing to recover.
    libraryFiles::write(path(), libraryFiles::read(crashed));
    libraryFiles::write(path() + QStringLiteral("-journal"), libraryFiles::read(crashed + QStringLiteral("-journal")));
    // Only the scratch file is rolled back; the copies under the library's path keep their
    // unfinished state.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile::remove(crashed);

    const QByteArray restored = libraryFiles::withFavourites(kNew);
    libraryFiles::write(download(), restored);
    ASSERT_TRUE(LibraryRestore(path()).replaceWith(download()).replaced);

    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-journal")));
    // Checked before the titles are read, because opening the database is the moment when SQLite
    // would play back a leftover journal.
    EXPECT_EQ(libraryFiles::read(path()), restored);
    EXPECT_EQ(m_library.allListedTitles(), kNew);
    // Titles can read well while other pages are damaged, so the file as a whole is examined too.
    EXPECT_EQ(libraryFile::examine(path(), libraryFile::Depth::Full).kind, libraryFile::Verdict::Kind::Sound);
}

} // namespace

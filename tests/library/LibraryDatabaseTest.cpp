/*
 * Runs LibraryDatabase against real SQLite files in a temporary folder, one folder per test.
 * Operations go through m_library, and the outcome is read back either through its own queries or
 * through a second connection that looks at the tables directly. CreateDBAndTables stands for a
 * launch of the application: it has to come before anything can be stored, and it also moves old
 * favourites into the present table. The last test covers what the operations do when the tables
 * or the file itself cannot be reached.
 */
#include "library/LibraryDatabase.h"
#include "library/SqliteDatabase.h"

#include <QJsonValue>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// The tables a launch must leave behind, whatever file it started from.
const QStringList kTables { QStringLiteral("Favor"), QStringLiteral("Seen"), QStringLiteral("lastSeenArray"),
    QStringLiteral("reportedComments") };

// GoogleTest builds a new fixture object for each test, so no test sees another's file. Within a
// test, the loops over cases share one path and have to remove the file themselves.
class LibraryTest : public ::testing::Test {
protected:
    [[nodiscard]] QString path() const { return m_dir.filePath(QStringLiteral("animeDB.sqlite")); }

    // Direct access for setting up fixtures and looking at what the operations left behind.
    [[nodiscard]] qint64 count(const QString& sql) const
    {
        // A separate connection on the same file, so the number comes from what was really stored
        // and not from an answer of m_library.
        SqliteDatabase db(path());
        db.open();
        return db.queryInt(sql);
    }
    // SQLite creates sqlite_sequence by itself once a table uses AUTOINCREMENT, so it is left out
    // to keep the comparison to the library's own tables.
    [[nodiscard]] QStringList tables() const
    {
        SqliteDatabase db(path());
        db.open();
        return db.queryTexts(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name != "
                                            "'sqlite_sequence' ORDER BY name"));
    }
    // A file as an older version left it, made with the SQLite API itself.
    void makeFile(const char* sql) const
    {
        // Opening creates the file if it is absent. The ASSERT macros return from the enclosing
        // function, which is why this helper must return void; they end the helper, not the test
        // that called it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        // Closed before the result is checked, so that failing SQL does not leave the file open.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "");
    }

    // Must stay declared before m_library: members are initialised in order of declaration, and
    // path() already reads m_dir to build the library's path.
    QTemporaryDir m_dir;
    LibraryDatabase m_library { path() };
};

// Works on its own copy, so the constant list passed in keeps its order. For these ASCII names the
// order by code unit is the same as that of SQLite's ORDER BY.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

TEST_F(LibraryTest, FirstLaunchCreatesTheFourTablesEmpty)
{
    m_library.CreateDBAndTables();
    EXPECT_EQ(tables(), sorted(kTables));
    for (const QString& table : kTables)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + table), 0) << table.toStdString();

    // A later launch alters nothing that is there.
    m_library.addToList(QStringLiteral("7"), ListKind::Watched);
    m_library.CreateDBAndTables();
    EXPECT_EQ(m_library.listByKind(ListKind::Watched), QStringList { QStringLiteral("7") });
}

TEST_F(LibraryTest, LegacyFavouritesBecomeKindZero)
{
    struct Case {
        const char* name;
        const char* file;
        QStringList favourites; // kind "0" after the launch
        // False where the rows could not be taken over and the old table therefore has to stay.
        bool legacyGone;
    };
    // In the first case 34 is inserted as a number, but a VARCHAR column has text affinity in
    // SQLite, so it is stored and listed as "34". In the second, Favor already holds 12 and the
    // old table adds 12 and 56; rows are moved without comparing them, which gives 12, 12, 56 with
    // the existing row first.
    const std::vector<Case> cases {
        { "legacy only",
            "CREATE TABLE Favorite (id INTEGER PRIMARY KEY, animeID VARCHAR, title TEXT);"
            "INSERT INTO Favorite (animeID, title) VALUES ('12', 'a'), (34, 'b');",
            { QStringLiteral("12"), QStringLiteral("34") }, true },
        { "legacy beside Favor, duplicates kept",
            "CREATE TABLE Favor (id INTEGER PRIMARY KEY  AUTOINCREMENT  NOT NULL , animeID VARCHAR NOT NULL, "
            "favType VARCHAR NOT NULL default '0');"
            "INSERT INTO Favor (animeID) VALUES ('12');"
            "CREATE TABLE FAVORITE (animeID VARCHAR);" // table names compare case-insensitively
            "INSERT INTO FAVORITE VALUES ('12'), ('56');",
            { QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("56") }, true },
        { "legacy without animeID is kept, not lost",
            "CREATE TABLE Favorite (anime VARCHAR);"
            "INSERT INTO Favorite VALUES ('12');",
            {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path. Without the removal, CREATE TABLE Favor in the second case
        // would fail on the table that the first case's launch had made.
        QFile::remove(path());
        makeFile(c.file);
        m_library.CreateDBAndTables();
        EXPECT_EQ(m_library.listByKind(ListKind::Favourites), c.favourites);
        // No other kind has been filled, so the list over all kinds must equal the favourites,
        // duplicates included.
        EXPECT_EQ(m_library.allListedTitles(), c.favourites);
        SqliteDatabase db(path());
        db.open();
        EXPECT_EQ(db.tableExists(QStringLiteral("Favorite")), !c.legacyGone);
        for (const QString& table : kTables)
            EXPECT_TRUE(db.tableExists(table)) << table.toStdString();
    }
}

TEST_F(LibraryTest, ListsHoldATitleOnceWhateverTheFormOfItsId)
{
    m_library.CreateDBAndTables();
    // Ids come as JSON strings or numbers; both forms name the same title.
    m_library.addToList(QJsonValue(12), ListKind::WatchLater);
    m_library.addToList(QStringLiteral("34"), ListKind::Favourites);
    m_library.addToList(56.0, ListKind::WatchingNow);

    // Numbers and strings meet as text: 56.0 was added as a double and is found as "56". A string
    // is taken as it stands, so "12.0" is not reduced to "12" and finds nothing. The lookup also
    // covers all kinds, since the three titles sit on three different lists.
    const std::vector<std::pair<QVariant, qint64>> states { { QStringLiteral("12"), 1 }, { 12, 1 },
        { QJsonValue(QStringLiteral("12")), 1 }, { 34, 1 }, { QStringLiteral("56"), 1 },
        { QStringLiteral("99"), 0 }, { QStringLiteral("12.0"), 0 } };
    for (const auto& [id, state] : states)
        EXPECT_EQ(m_library.favouriteState(id), state) << id.toString().toStdString();

    EXPECT_EQ(m_library.listByKind(ListKind::WatchLater), QStringList { QStringLiteral("12") });
    EXPECT_EQ(m_library.listByKind(ListKind::WatchingNow), QStringList { QStringLiteral("56") });
    EXPECT_TRUE(m_library.listByKind(ListKind::Watched).isEmpty());
    EXPECT_EQ(m_library.allListedTitles(),
        (QStringList { QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("56") }));

    // The favourite button: on a list -> removed without asking, from whichever list it is on.
    m_library.removeFromLists(QJsonValue(QStringLiteral("12")));
    // Removed by its string form and looked up as a number, to show that removal follows the same
    // rule for ids.
    EXPECT_EQ(m_library.favouriteState(12), 0);
    EXPECT_TRUE(m_library.listByKind(ListKind::WatchLater).isEmpty());
}

TEST_F(LibraryTest, SeenAndLastSeenKeepOneRowEach)
{
    m_library.CreateDBAndTables();
    // Marked twice here and once more by recordWatching, which also marks the episode as seen; the
    // episode must still be listed once.
    m_library.markEpisodeSeen(QStringLiteral("e1"), QStringLiteral("A"));
    m_library.markEpisodeSeen(QStringLiteral("e1"), QStringLiteral("A"));
    m_library.recordWatching(QStringLiteral("e1"), QStringLiteral("A"));
    EXPECT_EQ(m_library.loadSeenSet(QStringLiteral("A")), QStringList { QStringLiteral("e1") });

    // A, B, then A again: the order of last watching, oldest first, each title once.
    m_library.recordWatching(QStringLiteral("e2"), QStringLiteral("B"));
    m_library.recordWatching(QStringLiteral("e3"), QStringLiteral("A"));
    // The order goes from A to A, B and then to B, A: watching a title again moves it to the end
    // and does not add a second entry.
    EXPECT_EQ(m_library.loadLastSeen(), (QStringList { QStringLiteral("B"), QStringLiteral("A") }));
    EXPECT_EQ(m_library.loadSeenSet(QStringLiteral("A")),
        (QStringList { QStringLiteral("e1"), QStringLiteral("e3") }));

    // Unmarking goes by episode id alone, whatever title the rows carry.
    m_library.markEpisodeSeen(QStringLiteral("e1"), QStringLiteral("B"));
    m_library.unmarkEpisode(QStringLiteral("e1"));
    // Counted in the table itself, because loadSeenSet asks for one title and could miss a row
    // left under the other.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seen WHERE epID = 'e1'")), 0);

    // At this point A still has e3 and B has e2, so clearing A must empty one set and leave the
    // other alone.
    m_library.clearTitleMarks(QStringLiteral("A"));
    EXPECT_TRUE(m_library.loadSeenSet(QStringLiteral("A")).isEmpty());
    EXPECT_EQ(m_library.loadSeenSet(QStringLiteral("B")), QStringList { QStringLiteral("e2") });
    m_library.clearAllMarks();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Seen")), 0);
    EXPECT_EQ(m_library.loadLastSeen().size(), 2); // marks and the watched order are separate
    m_library.clearLastSeen();
    EXPECT_TRUE(m_library.loadLastSeen().isEmpty());
}

TEST_F(LibraryTest, ReportedComments)
{
    m_library.CreateDBAndTables();
    EXPECT_EQ(m_library.commentReportedState(QJsonValue(901)), 0);
    // Stored from a JSON number and looked up as a string, so comment ids are matched by their
    // text as title ids are.
    m_library.recordReportedComment(QJsonValue(901));
    EXPECT_EQ(m_library.commentReportedState(QStringLiteral("901")), 1);
}

TEST_F(LibraryTest, UsageCountsTakeFavouritesOfTheFirstKindAndSeenEpisodes)
{
    struct Case {
        int favourites; // kind "0"
        int otherKinds; // spread over kinds "1" to "3"
        int seen;
    };
    // The case with 5, 3 and 21 puts eight rows into Favor but expects five favourites, so a plain
    // count of the table would fail.
    const std::vector<Case> cases { { 0, 0, 0 }, { 5, 0, 21 }, { 6, 0, 20 }, { 5, 3, 21 }, { 9, 3, 40 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.favourites << " favourites, " << c.otherKinds << " others, " << c.seen << " seen");
        QFile::remove(path());
        m_library.CreateDBAndTables();
        {
            // Filled in one go: an operation per row would make the table slow for nothing.
            SqliteDatabase db(path());
            db.open();
            db.update(QStringLiteral("BEGIN"));
            for (int i = 0; i < c.favourites; ++i)
                db.update(QStringLiteral("INSERT INTO Favor(animeID,favType) values(?,?)"),
                    { i, QStringLiteral("0") });
            // Ids from 100 up stay clear of those used for the favourites, at most 8. The kind
            // cycles with i, so three rows get "1", "2" and "3".
            for (int i = 0; i < c.otherKinds; ++i)
                db.update(QStringLiteral("INSERT INTO Favor(animeID,favType) values(?,?)"),
                    { 100 + i, QString::number(1 + i % 3) });
            // All episodes belong to one title, so the expected figure counts episodes and not
            // titles.
            for (int i = 0; i < c.seen; ++i)
                db.update(
                    QStringLiteral("INSERT INTO Seen(epID,animeID) values(?,?)"), { i, QStringLiteral("A") });
            // Another connection sees the rows only after the commit, so it must come before the
            // counts are taken through m_library.
            db.update(QStringLiteral("COMMIT"));
        }

        const LibraryDatabase::UsageCounts counts = m_library.getFavoritesAndSeenEpCount();
        EXPECT_EQ(counts.favourites, c.favourites);
        EXPECT_EQ(counts.seen, c.seen);
    }
}

TEST_F(LibraryTest, FailuresAreQuiet)
{
    // A restored file without tables: until the next launch creates them, nothing is found and
    // nothing is stored.
    makeFile("CREATE TABLE unrelated (x);");
    // A failed query gives the same answer as one that finds nothing, 0 or an empty list, so
    // callers cannot tell the two apart.
    EXPECT_EQ(m_library.favouriteState(1), 0);
    EXPECT_TRUE(m_library.allListedTitles().isEmpty());
    m_library.recordWatching(1, 2);
    EXPECT_TRUE(m_library.loadLastSeen().isEmpty());
    EXPECT_EQ(m_library.getFavoritesAndSeenEpCount().favourites, 0);

    // A file that cannot be opened at all.
    const LibraryDatabase nowhere(m_dir.filePath(QStringLiteral("missing/folder/animeDB.sqlite")));
    // SQLite creates a missing file but not missing folders, so opening fails here. The calls must
    // simply return, and the queries must give their empty answers.
    nowhere.CreateDBAndTables();
    nowhere.addToList(1, ListKind::Favourites);
    EXPECT_EQ(nowhere.favouriteState(1), 0);
    EXPECT_TRUE(nowhere.loadSeenSet(1).isEmpty());
}

} // namespace

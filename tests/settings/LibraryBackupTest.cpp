/*
 * Drives backing up and restoring the library through their confirmation alerts against a scripted
 * HTTP server, then checks the request sent, the alert shown and the bytes left on disk. The
 * fixture signs in an account and puts two favourites in the library, so a file that was replaced
 * or spared can be told by its list. Its helpers start an action, agree to the question and wait
 * for the outcome, which is still pending when they return. A test that runs several cases in one
 * fixture has to press that outcome away before the next case begins.
 */
#include "LibraryFiles.h"
#include "ScreenFixture.h"

#include "core/PreferenceKeys.h"
#include "settings/LibraryBackup.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The title of both confirmations; their question goes in the message.
const QString kNote = QStringLiteral("ملاحظة");
// Shared by both actions: a failed backup shows it with no message, a failed restore with
// kNothingRestored under it.
const QString kFailed = QStringLiteral("حدث خطأ حاول مرة اخرى");
const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kRestored = QStringLiteral("تم استرجاع البيانات");
const QString kNothingRestored = QStringLiteral("قد لا تكون هناك بيانات محفوظة او قد يكون هناك خطأ في الخادم");
// Made of the userid and uniqid that the constructor stores, so the three have to change together.
const QString kStoredCopy = QStringLiteral("/usersBackup/12-abc.sqlite");
// The old and new lists share no id and differ in length, so the favourites read after a restore
// tell which file is in place.
const QStringList kOld { QStringLiteral("11"), QStringLiteral("12") };
const QStringList kNew { QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23") };

class LibraryBackupTest : public ::testing::Test {
protected:
    LibraryBackupTest()
    {
        // The id and the uniqid come back in the upload's form fields and in the path of the
        // stored copy.
        f.preferences.apply({ { PreferenceKeys::Login, QStringLiteral("YES") },
            { PreferenceKeys::userid, QStringLiteral("12") }, { PreferenceKeys::uniqid, QStringLiteral("abc") } });
        // Added in the order of kOld, since listByKind is compared with that list in order.
        for (const QString& id : kOld)
            f.library.addToList(id, ListKind::Favourites);
    }

    // Presses "موافق" on the confirmation with `question`, then waits for the outcome alert.
    [[nodiscard]] Shell::Alert confirmAndWait(const QString& question)
    {
        // Nothing is waited for here: the action has to ask before it returns.
        const Shell::Alert* confirmation = f.shell.pendingAlert();
        EXPECT_TRUE(confirmation);
        // ASSERT_* cannot be used in a function that returns a value, so the null pointer is kept
        // away by hand. The empty alert returned then fails the caller's check of the title as
        // well.
        if (!confirmation)
            return {};
        EXPECT_EQ(confirmation->title, kNote);
        EXPECT_EQ(confirmation->message, question);
        EXPECT_TRUE(f.shell.press(Screen::kOk));
        EXPECT_TRUE(f.shell.progressVisible()) << "the overlay takes the touches while it runs";
        // The press must have taken the confirmation away, or this wait would end on it at once.
        // Whichever alert comes next ends the wait, so a failure does not have to run into the
        // limit.
        EXPECT_TRUE(ScreenFixture::waitFor([this] { return f.shell.pendingAlert() != nullptr; }, 20000));
        EXPECT_FALSE(f.shell.progressVisible());
        // Asked for again, because the first pointer stood for the confirmation. The alert is
        // returned as a copy and stays pending in the shell; after a timeout there is none and an
        // empty one is returned.
        const Shell::Alert* outcome = f.shell.pendingAlert();
        return outcome ? *outcome : Shell::Alert {};
    }
    [[nodiscard]] Shell::Alert backUp()
    {
        libraryBackup::backUp(host);
        return confirmAndWait(QStringLiteral("سيتم استبدال البيانات المحفوظة مع البيانات الحالية, هل انت متأكد "
                                             "من انك تريد حفظ البيانات؟"));
    }
    [[nodiscard]] Shell::Alert restore()
    {
        libraryBackup::restore(host);
        return confirmAndWait(QStringLiteral("سيتم استبدال البيانات الحالية لهذا الجهاز مع البيانات المحفوظة, "
                                             "هل انت متأكد من انك تريد استرجاع البيانات؟"));
    }
    // The data folder beyond the preferences and the library (staged copies, journals).
    [[nodiscard]] QStringList strayFiles() const
    {
        // Hidden files are listed too, so a staged copy with a leading dot is not overlooked.
        QStringList names = QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden);
        // Only the exact name is taken out: an "animeDB.sqlite-journal" would stay in the list and
        // fail the test.
        names.removeAll(QStringLiteral("animeDB.sqlite"));
        names.removeAll(QStringLiteral("preferences.json"));
        // The watch state lives beside the library in a file (and log) of its own.
        names.removeIf([](const QString& name) { return name.startsWith(QLatin1String("watchState.sqlite")); });
        return names;
    }

    // Declared before `host`, which is built from its context and must be destroyed first.
    ScreenFixture f;
    // The settings screen stands behind both actions; any screen will do for them.
    ViewlessScreen host { f.context };
};

TEST_F(LibraryBackupTest, BackUpSendsTheLibraryFileAsItIsOnDisk)
{
    // Read before the backup, so a change the backup itself made to the file would show in the
    // comparison. An empty file is ruled out because two empty reads would compare equal.
    const QByteArray onDisk = libraryFiles::read(f.library.path());
    ASSERT_FALSE(onDisk.isEmpty());
    f.server.answerCommand(QStringLiteral("saveBackup"), ScriptedAnswer::json(R"({"result":[{"status":"Done"}]})"));

    const Shell::Alert outcome = backUp();
    EXPECT_EQ(outcome.title, kSaved);
    EXPECT_EQ(outcome.message, QString());

    ASSERT_EQ(f.server.requestCount(), 1);
    const RecordedRequest& sent = f.server.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, QStringLiteral("/aanimeApp63/"));
    // Stops the test here if a part is missing, since the indexes 0 to 3 are read below.
    ASSERT_EQ(sent.parts.size(), 4);
    const auto& file = sent.parts.at(0);
    EXPECT_EQ(file.name, QStringLiteral("fileToUpload"));
    EXPECT_EQ(file.fileName, QStringLiteral("animeDB.sqlite"));
    EXPECT_EQ(file.contentType, "application/octet-stream");
    // Compared inside EXPECT_TRUE so that a mismatch does not print the bytes of two whole
    // databases.
    EXPECT_TRUE(file.data == onDisk) << "the file's bytes, unchanged";
    const std::vector<std::pair<QString, QByteArray>> fields { { QStringLiteral("command"), "saveBackup" },
        { QStringLiteral("uid"), "12" }, { QStringLiteral("uniqID"), "abc" } };
    // Part 0 is the file, so field `i` is part `i + 1`: "uid" is fields[1] and parts[2]. The order
    // of the parts is checked along with their contents.
    for (qsizetype i = 0; i < qsizetype(fields.size()); ++i) {
        EXPECT_EQ(sent.parts.at(i + 1).name, fields.at(i).first);
        // A part without a file name is a plain form field.
        EXPECT_TRUE(sent.parts.at(i + 1).fileName.isEmpty());
        EXPECT_EQ(sent.parts.at(i + 1).data, fields.at(i).second);
    }
}

// The outcome rests on the HTTP status and on the exact "Done" inside `result`; the content type
// has no say, as the first two cases show.
TEST_F(LibraryBackupTest, BackUpSaysSavedOnlyForDone)
{
    const QByteArray done = R"({"result":[{"status":"Done"}]})";
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        QString title;
    };
    // The body is the good one, so only the lost connection can make this case fail.
    ScriptedAnswer dropped = ScriptedAnswer::json(done);
    dropped.drop = true;
    const std::vector<Case> cases {
        { "Done, labelled as a web page", ScriptedAnswer::withType("text/html", done), kSaved },
        { "Done, without a content type", ScriptedAnswer::withType({}, done), kSaved },
        { "another status", ScriptedAnswer::json(R"({"result":[{"status":"Failed"}]})"), kFailed },
        { "status in another case", ScriptedAnswer::json(R"({"result":[{"status":"done"}]})"), kFailed },
        { "no result", ScriptedAnswer::json(R"({"status":"Done"})"), kFailed },
        { "not JSON", ScriptedAnswer::withType("text/html", "<html>Done</html>"), kFailed },
        { "Done with an error status", ScriptedAnswer::json(done, 500), kFailed },
        { "connection dropped", dropped, kFailed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied in each round because the check below counts its entries from the
        // start of the round.
        f.shell.log.clear();
        f.server.answerCommand(QStringLiteral("saveBackup"), c.answer);
        const Shell::Alert outcome = backUp();
        EXPECT_EQ(outcome.title, c.title);
        EXPECT_EQ(outcome.message, QString());
        // The whole rest of the log is compared, so the overlay has to be gone before the alert
        // appears, and a second alert would fail too. Nothing follows the bar because the message
        // is empty.
        EXPECT_EQ(f.shell.log.mid(2), // after the confirmation and its press
            (QStringList { QStringLiteral("progress:show"), QStringLiteral("progress:hide"),
                QStringLiteral("alert:") + c.title + QLatin1Char('|') }));
        // Closes the outcome; left pending, it would stand in the way of the next round's
        // confirmation.
        ASSERT_TRUE(f.shell.press(Screen::kOk));
    }
}

TEST_F(LibraryBackupTest, CancelDoesNothing)
{
    libraryBackup::backUp(host);
    ASSERT_TRUE(f.shell.press(Screen::kCancel));
    libraryBackup::restore(host);
    ASSERT_TRUE(f.shell.press(Screen::kCancel));
    // Gives a request sent by mistake the time to arrive before the requests are counted.
    TestHttpServer::settle();
    EXPECT_EQ(f.server.requestCount(), 0);
    EXPECT_TRUE(f.shell.progressUpdates.isEmpty());
}

TEST_F(LibraryBackupTest, RestoreBringsTheStoredCopyInPlaceOfTheLibrary)
{
    const QByteArray stored = libraryFiles::withFavourites(kNew);
    f.server.answerPath(kStoredCopy, ScriptedAnswer::withType("application/octet-stream", stored));

    const Shell::Alert outcome = restore();
    EXPECT_EQ(outcome.title, kRestored);
    EXPECT_EQ(outcome.message, QString());

    ASSERT_EQ(f.server.requestCount(), 1);
    EXPECT_EQ(f.server.lastRequest().method, "GET");
    EXPECT_EQ(f.server.lastRequest().target, kStoredCopy.toUtf8());
    EXPECT_TRUE(libraryFiles::read(f.library.path()) == stored);
    // Asked of the same library object that was in use before the restore, so it has to read the
    // new file without being created again.
    EXPECT_EQ(f.library.listByKind(ListKind::Favourites), kNew);
    EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(u' ').toStdString();
}

// Whatever goes wrong, the user gets one and the same alert, and the file, the open library and
// the data folder are as they were before the attempt.
TEST_F(LibraryBackupTest, ABadRestoreLeavesTheLibraryAsItWas)
{
    const QByteArray stored = libraryFiles::withFavourites(kNew);
    // Every such answer has the type of a good one, so what is left to refuse is the bytes, the
    // status or the transfer.
    const auto file = [](const QByteArray& bytes, int status = 200) {
        return ScriptedAnswer::withType("application/octet-stream", bytes, status);
    };
    // 209,715,200 bytes. A case carries this number beside an empty body, not the bytes
    // themselves.
    constexpr qint64 k200MiB = 200LL * 1024 * 1024;
    struct Case {
        const char* name;
        ScriptedAnswer answer;
    };
    // The answers with 500 and 206 hold a valid library, so only the status can be the ground for
    // refusing them. In the same way the truncated and damaged ones come with 200, leaving only
    // the content.
    const std::vector<Case> cases {
        { "404, nothing stored", ScriptedAnswer::withType("text/html", "<html>Not Found</html>", 404) },
        { "500 with a library", file(stored, 500) },
        { "a web page", ScriptedAnswer::withType("text/html", "<!DOCTYPE html><html><body>Hi</body></html>") },
        { "an empty file", file({}) },
        { "a truncated library", file(stored.left(stored.size() / 2)) },
        { "a damaged library", file(libraryFiles::damaged(stored)) },
        { "another application's database", file(libraryFiles::foreignDatabase()) },
        { "a library with another success status", file(stored, 206) },
        { "200 MiB, length declared", with(file({}), [](auto& a) { a.hugeBodyBytes = k200MiB; }) },
        { "200 MiB, no length", with(file({}), [](auto& a) {
              a.hugeBodyBytes = k200MiB;
              // With no length in the headers, the size can be noticed only while the body
              // arrives.
              a.declareLength = false;
          }) },
        { "dropped mid-download", with(file(stored), [](auto& a) { a.dropAfterHeaders = true; }) },
        { "dropped mid-download, no length", with(file(stored), [](auto& a) {
              a.dropAfterHeaders = true;
              // Without a declared length, a closed connection can look like the ordinary end of a
              // body.
              a.declareLength = false;
          }) },
    };
    // Taken once, before the first case: a change made by one case cannot become the yardstick of
    // the next.
    const QByteArray old = libraryFiles::read(f.library.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.server.answerPath(kStoredCopy, c.answer);
        const Shell::Alert outcome = restore();
        EXPECT_EQ(outcome.title, kFailed);
        EXPECT_EQ(outcome.message, kNothingRestored);
        EXPECT_TRUE(libraryFiles::read(f.library.path()) == old) << "byte for byte";
        // Beyond the bytes on disk, the library object must still answer after the refused
        // restore.
        EXPECT_EQ(f.library.listByKind(ListKind::Favourites), kOld);
        EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(u' ').toStdString();
        ASSERT_TRUE(f.shell.press(Screen::kOk));
    }
}

} // namespace

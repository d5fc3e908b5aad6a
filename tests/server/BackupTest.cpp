/*
 * Checks that a library backup comes back byte for byte and is reachable only with the account id
 * and the second identifier that belong together. Backups go up as a multipart command and come
 * down as a plain file, whose path backupPath() builds from the same two values. Both helpers take
 * the second identifier separately from the account, so a test can mix the values of two accounts.
 */
#include "LibraryFile.h"
#include "ServerProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

Reply saveBackup(const std::string& bytes, const TestAccount& account, const QString& uniqid)
{
    return postMultipart({ { "fileToUpload", bytes, "animeDB.sqlite", "application/octet-stream" },
        { "command", "saveBackup", "", "" }, { "uid", account.id.toStdString(), "", "" },
        { "uniqID", uniqid.toStdString(), "", "" } });
}

std::string backupPath(const TestAccount& account, const QString& uniqid)
{
    // The client's root ends with a slash, so its path starts with two.
    return "//usersBackup/" + account.id.toStdString() + "-" + uniqid.toStdString() + ".sqlite";
}

} // namespace

TEST(Backups, UploadThenDownloadGivesTheSameBytes)
{
    const auto owner = makeAccount("backup");
    EXPECT_EQ(get(backupPath(owner, owner.uniqid)).status, 404) << "nothing stored yet";

    const std::string first = libraryFile("12");
    ASSERT_EQ(saveBackup(first, owner, owner.uniqid).first().value("status").toString(), "Done");
    const auto restored = get(backupPath(owner, owner.uniqid));
    EXPECT_EQ(restored.status, 200);
    EXPECT_EQ(restored.body, first);
    // Dropping the first character turns "//usersBackup/" into "/usersBackup/".
    EXPECT_EQ(get(backupPath(owner, owner.uniqid).substr(1)).body, first)
        << "the single-slash path works too";

    // A new backup replaces the old one; the sign-in answer then says when.
    const std::string second = libraryFile("34");
    ASSERT_EQ(saveBackup(second, owner, owner.uniqid).first().value("status").toString(), "Done");
    EXPECT_EQ(get(backupPath(owner, owner.uniqid)).body, second);
    const auto login = postCommunity({ { "command", "userLogin" }, { "email", owner.email.toStdString() },
        { "password", owner.password.toStdString() } });
    EXPECT_FALSE(login.first().value("lastBackupTime").toString().isEmpty());
}

TEST(Backups, AreStoredAndServedOnlyForTheMatchingPair)
{
    const auto owner = makeAccount("keeper");
    const auto other = makeAccount("snoop");
    const std::string mine = libraryFile("56");
    ASSERT_EQ(saveBackup(mine, owner, owner.uniqid).first().value("status").toString(), "Done");

    // Both accounts exist, so these fail only because the halves are mixed. The answer is the same
    // 404 as for a backup that was never stored.
    EXPECT_EQ(get(backupPath(owner, other.uniqid)).status, 404);
    EXPECT_EQ(get(backupPath(other, owner.uniqid)).status, 404);
    // %2F is an encoded slash: decoded, the name would climb two directories to another file.
    EXPECT_EQ(get("//usersBackup/" + owner.id.toStdString() + "-..%2F..%2Ftavlora.sqlite").status, 404);

    const auto overwrite = saveBackup(libraryFile("78"), owner, other.uniqid);
    EXPECT_EQ(overwrite.status, 403);
    EXPECT_NE(overwrite.first().value("status").toString(), "Done");
    // The refused upload must leave the stored file untouched, so the bytes are compared again.
    EXPECT_EQ(get(backupPath(owner, owner.uniqid)).body, mine);
}

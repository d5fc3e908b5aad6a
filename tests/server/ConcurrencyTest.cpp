// Many clients at once: answers stay right and no request waits on others that sit idle.
#include "JsonPath.h"
#include "LibraryFile.h"
#include "ServerProcess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Runs `work(0) ... work(count - 1)` on threads of their own and waits for all of them.
void inParallel(int count, const std::function<void(int)>& work)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back(work, i);
    for (auto& thread : threads)
        thread.join();
}

std::vector<TestAccount> makeAccounts(const QString& tag, int count)
{
    std::vector<TestAccount> accounts(count);
    inParallel(count, [&](int i) { accounts[i] = makeAccount(tag + QString::number(i)); });
    return accounts;
}

} // namespace

// Clients keep their connections open between requests; a server with fewer workers than idle
// connections would leave the next client waiting until one of them times out (5 s).
TEST(Concurrency, AnswersWhileManyConnectionsSitIdle)
{
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int i = 0; i < 40; ++i) {
        auto client = server().client();
        client->set_keep_alive(true);
        ASSERT_TRUE(client->Get("/message.json")) << "connection " << i;
        idle.push_back(std::move(client));
    }
    httplib::Client fresh("127.0.0.1", server().port());
    fresh.set_connection_timeout(3, 0);
    fresh.set_read_timeout(3, 0);
    const auto answer
        = fresh.Post(ServerProcess::kContent, "command=getYears", "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer) << "no answer within 3 s while 40 connections sit idle";
    EXPECT_EQ(answer->status, 200);
}

// Votes from several accounts at once, each changing its mind many times: the counts on the
// comment must match the votes that stand at the end.
TEST(Concurrency, SimultaneousVotesAddUp)
{
    const auto voters = makeAccounts("voter", 6);
    const auto author = makeAccount("voted");
    ASSERT_EQ(status(postCommunity(as(author,
                  { { "command", "addComment" }, { "epID", "33" }, { "content", "صوتوا" },
                      { "animeName", "x" } }))),
        "true");
    const auto thread = postCommunity(
        { { "command", "getAnimeComments" }, { "animeID", "33" }, { "offset", "0" }, { "orderBy", "3" } });
    const std::string commentId = thread.first().value("id").toString().toStdString();

    // Voters 0 to 3 end on a like, 4 and 5 on a dislike.
    std::atomic<int> failures { 0 };
    inParallel(6, [&](int i) {
        const bool endsLiking = i < 4;
        for (int round = 0; round < 15; ++round) {
            const bool like = (round % 2 == 0) != endsLiking;
            const auto reply = postCommunity(as(
                voters[i], { { "command", like ? "addlike" : "addDisLike" }, { "commentID", commentId } }));
            failures += reply.status != 200 || status(reply) != "true";
        }
        postCommunity(as(
            voters[i], { { "command", endsLiking ? "addlike" : "addDisLike" }, { "commentID", commentId } }));
    });
    EXPECT_EQ(failures, 0);
    const auto comment = postCommunity(
        { { "command", "getAnimeComments" }, { "animeID", "33" }, { "offset", "0" },
            { "orderBy",
                "3" } }).first();
    EXPECT_EQ(comment.value("id").toString().toStdString(), commentId);
    EXPECT_EQ(comment.value("likes").toString(), "4");
    EXPECT_EQ(comment.value("dislikes").toString(), "2");
}

// The same address and name sent by several sign-ups at once make one account; the others are
// told it exists, as they would be one after another.
TEST(Concurrency, SimultaneousSignUpsOfOneAddressMakeOneAccount)
{
    std::vector<Reply> replies(5);
    inParallel(5, [&](int i) {
        replies[i] = postCommunity({ { "command", "userSignup" }, { "username", "twin" },
            { "email", "twin@mail.test" }, { "password", "secret-" + std::to_string(i) }, { "token", "" } });
    });
    std::multiset<QString> statuses;
    for (const auto& reply : replies) {
        EXPECT_EQ(reply.status, 200) << reply.body;
        statuses.insert(status(reply));
    }
    EXPECT_EQ(statuses.count("Done"), 1);
    EXPECT_EQ(statuses.count("EmailExsist"), 4);
}

// Uploads of one account at once: each is stored whole, and what is served at the end is one of
// them, byte for byte.
TEST(Concurrency, SimultaneousBackupsOfOneAccountLeaveOneWholeCopy)
{
    const auto owner = makeAccount("racer");
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i)
        files.push_back(libraryFile("copy " + std::to_string(i)));
    std::atomic<int> refused { 0 };
    inParallel(6, [&](int i) {
        for (int round = 0; round < 5; ++round) {
            const auto reply
                = postMultipart({ { "fileToUpload", files[i], "animeDB.sqlite", "application/octet-stream" },
                    { "command", "saveBackup", "", "" }, { "uid", owner.id.toStdString(), "", "" },
                    { "uniqID", owner.uniqid.toStdString(), "", "" } });
            refused += reply.status != 200 || status(reply) != "Done";
        }
    });
    EXPECT_EQ(refused, 0);
    const auto stored
        = get("/usersBackup/" + owner.id.toStdString() + "-" + owner.uniqid.toStdString() + ".sqlite");
    ASSERT_EQ(stored.status, 200);
    EXPECT_NE(std::find(files.begin(), files.end(), stored.body), files.end())
        << "the stored copy is a mixture";
    const QStringList leftovers
        = QDir(server().dataDir() + "/usersBackup").entryList({ "*.sqlite?*" }, QDir::Files);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(' ').toStdString();
}

// Messages written at once to one address are all kept, none over another.
TEST(Concurrency, SimultaneousMailsToOneAddressAreAllKept)
{
    const auto owner = makeAccount("forgetful");
    const auto mails = [&] {
        return QDir(server().dataDir() + "/outbox")
            .entryList({ "*" + owner.email + ".txt" }, QDir::Files)
            .size();
    };
    const auto before = mails();
    inParallel(6, [&](int) {
        const auto reply
            = postCommunity({ { "command", "recoverPassword" }, { "email", owner.email.toStdString() } });
        EXPECT_EQ(status(reply), "Done") << reply.body;
    });
    EXPECT_EQ(mails(), before + 6);
}

// A temporary password used by several sign-ins at once becomes the password once, and keeps
// working afterwards.
TEST(Concurrency, SimultaneousSignInsWithATemporaryPasswordKeepIt)
{
    const auto owner = makeAccount("hurried");
    ASSERT_EQ(
        status(postCommunity({ { "command", "recoverPassword" }, { "email", owner.email.toStdString() } })),
        "Done");
    static const QRegularExpression temporaryPassword("كلمة مرور مؤقتة: (\\S+)");
    const std::string temporary
        = temporaryPassword.match(server().lastMailTo(owner.email)).captured(1).toStdString();
    ASSERT_FALSE(temporary.empty());
    const auto signIn = [&] {
        const auto reply = postCommunity({ { "command", "userLogin" }, { "email", owner.email.toStdString() },
            { "password", temporary } });
        return reply.result().size() == 2 && reply.first().value("id").toString() == owner.id;
    };
    std::atomic<int> refused { 0 };
    inParallel(4, [&](int) { refused += !signIn(); });
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(signIn()) << "the promoted password no longer works";
}

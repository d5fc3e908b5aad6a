// The server killed with SIGKILL in the middle of writes, again and again: after each restart every
// write whose answer reached its client is there, and a backup is always one whole upload.
//
// TAVLORA_KILL_ROUNDS sets the number of kills (default 15).
#include "LibraryFile.h"
#include "ServerProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// An unset variable, text that is not a number, zero and a negative count all end up as 15,
// because qEnvironmentVariableIntValue returns 0 when it cannot parse the value.
int killRounds()
{
    const int rounds = qEnvironmentVariableIntValue("TAVLORA_KILL_ROUNDS");
    return rounds > 0 ? rounds : 15;
}

// Takes both shapes of `result`: an array gives its first element, an object is used as it is. A
// body that is not JSON ends as an empty object, whose fields read as empty strings. `answer` is
// dereferenced, so it must hold a response.
QJsonObject firstResult(const httplib::Result& answer)
{
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(answer->body));
    const auto result = document.object().value("result");
    return result.isArray() ? result.toArray().at(0).toObject() : result.toObject();
}

// A request whose 2xx answer with the expected status reached us.
bool acknowledged(const httplib::Result& answer, const QString& expected)
{
    // The test of `answer` comes first because firstResult dereferences it. The integer division
    // keeps the class of the status: 200 and 204 give 2, 302 gives 3, 500 gives 5.
    return answer && answer->status / 100 == 2 && firstResult(answer).value("status").toString() == expected;
}

// Takes the port at the moment of the call. A restart binds another one, so a client must not be
// kept from one round to the next.
httplib::Client clientOf(const ServerProcess& server)
{
    httplib::Client client("127.0.0.1", server.port());
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(10, 0);
    return client;
}

// Rows of one query on the server's database file, opened read-only beside the running server.
std::set<std::string> column(const ServerProcess& server, const std::string& sql)
{
    // Stays empty when the database cannot be opened, which the callers then see as missing rows.
    // Equal values collapse into one.
    std::set<std::string> values;
    sqlite3* db = nullptr;
    const std::string path = (server.dataDir() + "/tavlora.sqlite").toStdString();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Waits up to ten seconds for a lock held by the running server instead of giving up at
        // once with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr);
        while (sqlite3_step(query) == SQLITE_ROW)
            values.insert(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
        sqlite3_finalize(query);
    }
    // Runs after a failed open too, since SQLite usually hands back a handle even then, and
    // closing null does nothing. The statement has to be finalized before this, or the close is
    // refused.
    sqlite3_close(db);
    return values;
}

// `sent` is taken before the request goes out and `acknowledged` after its answer is in, so the
// server's work lies between the two. Without a good answer the second stays at max(), later than
// any real time.
struct Upload {
    std::string bytes;
    Clock::time_point sent;
    Clock::time_point acknowledged = Clock::time_point::max();
};

// What the writers of all rounds sent and had acknowledged.
struct Ledger {
    // Guards the three lists while the writer threads run. The checks read them without it, after
    // the writers have been joined.
    std::mutex lock;
    std::vector<std::string> comments; // acknowledged texts
    std::vector<std::string> signUps; // acknowledged addresses
    // Unanswered uploads belong here too: the server may have stored one whose answer was cut off
    // by the kill.
    std::vector<Upload> uploads; // every backup sent
};

struct Author {
    std::string id;
    std::string uniqid;
};

// An activated account, made straight through the server's answers and its outbox.
Author activatedAccount(const ServerProcess& server, const std::string& tag)
{
    auto client = clientOf(server);
    const std::string email = tag + "@mail.test";
    client.Post(ServerProcess::kCommunity,
        httplib::Params { { "command", "userSignup" }, { "username", tag }, { "email", email },
            { "password", "secret-1" }, { "token", "" } });
    const QString mail = server.lastMailTo(QString::fromStdString(email));
    // With MultilineOption, ^ and $ also match at line breaks, so the code must stand alone on its
    // line: "012345" is found, "Code: 012345" is not.
    static const QRegularExpression code("^(\\d{6})$", QRegularExpression::MultilineOption);
    client.Post(ServerProcess::kCommunity,
        httplib::Params { { "command", "activateUserAccount" }, { "email", email },
            { "code", code.match(mail).captured(1).toStdString() }, { "password", "secret-1" } });
    const auto login = client.Post(ServerProcess::kCommunity,
        httplib::Params { { "command", "userLogin" }, { "email", email }, { "password", "secret-1" } });
    const auto record = firstResult(login);
    return { record.value("id").toString().toStdString(), record.value("uniqid").toString().toStdString() };
}

// The writers of one round; each keeps writing until the server is gone.
void writeUntilKilled(ServerProcess& server, int round, const Author& author, Ledger& ledger)
{
    std::vector<std::thread> writers;
    for (int w = 0; w < 3; ++w) {
        // `w` is copied because the loop variable changes while the thread runs. The rest is taken
        // by reference, which holds because the threads are joined before this function returns.
        writers.emplace_back([&, w] {
            auto client = clientOf(server);
            for (int i = 0; i < 10000; ++i) {
                // Round, writer and counter make each text unique: the fifth comment of writer 0
                // in round 2 is "kill 2-0-4". The test's query selects by the "kill " prefix.
                const std::string text
                    = "kill " + std::to_string(round) + "-" + std::to_string(w) + "-" + std::to_string(i);
                const auto answer = client.Post(ServerProcess::kCommunity,
                    httplib::Params { { "command", "addComment" }, { "epID", "33" }, { "content", text },
                        { "animeName", "x" }, { "userID", author.id }, { "uniqID", author.uniqid } });
                // No answer means the connection failed or broke, and the writer ends. An answer
                // with another status is just not recorded, and the loop goes on.
                if (!answer)
                    return;
                if (acknowledged(answer, "true")) {
                    // Locked for the push alone and not during the request, so that the writers'
                    // requests can overlap on the server.
                    std::lock_guard guard(ledger.lock);
                    ledger.comments.push_back(text);
                }
            }
        });
    }
    writers.emplace_back([&] {
        auto client = clientOf(server);
        for (int i = 0; i < 100; ++i) {
            // The "x" keeps the numbers apart: round 1 with 11 gives "k1x11", round 11 with 1
            // gives "k11x1".
            const std::string name = "k" + std::to_string(round) + "x" + std::to_string(i);
            const auto answer = client.Post(ServerProcess::kCommunity,
                httplib::Params { { "command", "userSignup" }, { "username", name },
                    { "email", name + "@mail.test" }, { "password", "secret-1" }, { "token", "" } });
            if (!answer)
                return;
            if (acknowledged(answer, "Done")) {
                std::lock_guard guard(ledger.lock);
                ledger.signUps.push_back(name + "@mail.test");
            }
        }
    });
    // Two uploaders of one account, so that uploads also overlap each other.
    for (int w = 0; w < 2; ++w) {
        writers.emplace_back([&, w] {
            auto client = clientOf(server);
            for (int i = 0; i < 10000; ++i) {
                const std::string bytes
                    = libraryFile(std::to_string(round) + "-" + std::to_string(w) + "-" + std::to_string(i));
                std::size_t index = 0;
                {
                    // Recorded before sending, because the kill can strike after the server stored
                    // the file and before its answer arrives. The check must still recognise those
                    // bytes.
                    std::lock_guard guard(ledger.lock);
                    // A position and not a reference, since a push by the other uploader may move
                    // the vector's elements.
                    index = ledger.uploads.size();
                    ledger.uploads.push_back({ bytes, Clock::now() });
                }
                const auto answer = client.Post(ServerProcess::kCommunity,
                    httplib::MultipartFormDataItems {
                        { "fileToUpload", bytes, "animeDB.sqlite", "application/octet-stream" },
                        { "command", "saveBackup", "", "" }, { "uid", author.id, "", "" },
                        { "uniqID", author.uniqid, "", "" } });
                if (!answer)
                    return;
                if (acknowledged(answer, "Done")) {
                    std::lock_guard guard(ledger.lock);
                    ledger.uploads[index].acknowledged = Clock::now();
                }
            }
        });
    }
    // Seeded with the round number, so a given round draws the same delay in each run with the
    // same standard library.
    std::mt19937 random(round);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(30, 400)(random)));
    // The kill has to come before the joins, as the writers stop when a request gets no answer.
    // Joining before the restart also keeps them from reading the port while it changes.
    server.kill();
    for (auto& writer : writers)
        writer.join();
}

// The served backup must be one upload exactly, and not one that an acknowledged upload sent
// after it had been acknowledged replaced.
void expectServedBackupIsCurrent(const ServerProcess& server, const Author& author, const Ledger& ledger)
{
    auto client = clientOf(server);
    const auto served = client.Get("/usersBackup/" + author.id + "-" + author.uniqid + ".sqlite");
    ASSERT_TRUE(served);
    const bool anyAcknowledged = std::any_of(ledger.uploads.begin(), ledger.uploads.end(),
        [](const Upload& upload) { return upload.acknowledged != Clock::time_point::max(); });
    // A 404 is right only while no upload of any round so far has been acknowledged.
    if (served->status == 404) {
        EXPECT_FALSE(anyAcknowledged) << "an acknowledged backup is gone";
        return;
    }
    // Comparing all bytes rejects a truncated file as well as a mix of two overlapping uploads.
    const auto match = std::find_if(ledger.uploads.begin(), ledger.uploads.end(),
        [&](const Upload& upload) { return upload.bytes == served->body; });
    ASSERT_NE(match, ledger.uploads.end())
        << "the served backup is no whole upload (" << served->body.size() << " bytes)";
    // Say A was acknowledged at 10 ms and B, also acknowledged, was sent at 12: serving A fails,
    // as 12 is later than 10. Had B been sent at 8, the two overlapped and either may be served. A
    // served upload that was never acknowledged has max() as its time, so nothing counts as later.
    for (const auto& upload : ledger.uploads)
        EXPECT_FALSE(upload.acknowledged != Clock::time_point::max() && upload.sent > match->acknowledged)
            << "an acknowledged backup was replaced by an older one";
}

} // namespace

TEST(Kill, NoAcknowledgedWriteIsLostAndNoBackupIsHalfWritten)
{
    // A server of this test's own, because a kill would take the shared server() away from its
    // other users.
    ServerProcess server;
    const Author author = activatedAccount(server, "survivor");
    ASSERT_FALSE(author.uniqid.empty());
    // One ledger for all rounds, so each restart is also checked against the writes of the earlier
    // rounds.
    Ledger ledger;
    const int rounds = killRounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeUntilKilled(server, round, author, ledger);
        server.restart();

        const auto stored = column(server, "SELECT content FROM comments WHERE content LIKE 'kill %'");
        for (const auto& text : ledger.comments)
            ASSERT_TRUE(stored.count(text)) << "acknowledged comment lost: " << text;
        const auto accounts = column(server, "SELECT email FROM users");
        for (const auto& email : ledger.signUps) {
            ASSERT_TRUE(accounts.count(email)) << "acknowledged sign-up lost: " << email;
            const auto code
                = column(server, "SELECT activation_code FROM users WHERE email = '" + email + "'");
            // The mail must carry the code the database holds, or the account could not be
            // activated with it after the restart.
            ASSERT_TRUE(server.lastMailTo(QString::fromStdString(email))
                            .contains(QString::fromStdString(*code.begin())))
                << "the activation mail of " << email << " is lost";
        }
        expectServedBackupIsCurrent(server, author, ledger);
        // The pattern needs at least one character after ".sqlite": "a.sqlite.tmp" is caught, the
        // finished "a.sqlite" is not.
        const QStringList leftovers
            = QDir(server.dataDir() + "/usersBackup").entryList({ "*.sqlite?*" }, QDir::Files);
        EXPECT_TRUE(leftovers.isEmpty())
            << "unfinished uploads left behind: " << leftovers.join(' ').toStdString();
        // An ASSERT inside a helper returns from that helper alone, so the test itself has to stop
        // here.
        if (HasFatalFailure())
            return;
    }
    std::printf("[   INFO   ] %d kills: %zu acknowledged comments, %zu sign-ups, %zu backups sent\n", rounds,
        ledger.comments.size(), ledger.signUps.size(), ledger.uploads.size());
}

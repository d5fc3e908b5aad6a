/*
 * Posts comment commands to a running server and checks paging, sort orders, votes, title threads,
 * refusals and ownership by reading the answers back. The helpers turn a title and position into
 * an episode id, fetch one page of its thread and reduce that page to its texts. Each test signs
 * up accounts of its own, and the episode threads that are written to sit at different positions
 * of one title, so exact counts in one test are not disturbed by another.
 */
#include "JsonPath.h"
#include "ServerProcess.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

std::string episodeOf(const std::string& animeId, int index)
{
    // The index is zero-based, so 2 picks the third episode in the order the server lists them.
    const auto details = postContent({ { "command", "getAnimeDetails" }, { "animeID", animeId } });
    return jsonAt(details.json, "result." + QString::number(index) + ".id").toString().toStdString();
}

QJsonArray page(const std::string& episode, int offset, int order)
{
    // Order 1 is most liked first, 2 oldest first and 3 newest first. The status check is an
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value; a
    // failure is recorded and the result is still returned.
    const auto reply = postCommunity({ { "command", "getComments" }, { "epID", episode },
        { "offset", std::to_string(offset) }, { "orderBy", std::to_string(order) } });
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.result();
}

std::vector<QString> contents(const QJsonArray& comments)
{
    // Keeps the server's order, since the callers compare texts by position.
    std::vector<QString> texts;
    for (const auto& comment : comments)
        texts.push_back(comment.toObject().value("content").toString());
    return texts;
}

} // namespace

TEST(Comments, PagesOfTwentyInTheThreeOrders)
{
    // Two accounts are needed because a like on one's own comment does not count.
    const auto writer = makeAccount("pager");
    const auto reader = makeAccount("liker");
    const std::string episode = episodeOf("25", 2);
    for (int i = 1; i <= 45; ++i) {
        const auto added = postCommunity(as(writer,
            { { "command", "addComment" }, { "epID", episode }, { "content", "تعليق " + std::to_string(i) },
                { "epName", "الحلقة 3" }, { "animeName", "x" } }));
        // Stops at the first failure, because the numbers expected below hold only if 45 comments
        // were stored.
        ASSERT_EQ(status(added), "true") << added.body;
    }
    // Newest first, 20 per page; a page of fewer than 20 is the last.
    const auto newest = page(episode, 0, 3);
    ASSERT_EQ(newest.size(), 20);
    EXPECT_EQ(contents(newest).front(), "تعليق 45");
    EXPECT_EQ(contents(page(episode, 20, 3)).front(), "تعليق 25");
    // 45 comments make pages of 20, 20 and 5, so offset 40 newest first holds numbers 5 down to 1.
    const auto last = page(episode, 40, 3);
    ASSERT_EQ(last.size(), 5);
    EXPECT_EQ(contents(last).back(), "تعليق 1");
    // An offset past the end is an empty page with status 200, not an error.
    EXPECT_TRUE(page(episode, 60, 3).isEmpty());
    // Oldest first.
    EXPECT_EQ(contents(page(episode, 0, 2)).front(), "تعليق 1");
    EXPECT_EQ(contents(page(episode, 20, 2)).front(), "تعليق 21");

    // Most liked first: like two comments from another account.
    const auto idOf = [&](int number) {
        // Walks offsets 0, 20 and 40 oldest first, an order that votes do not change. The whole
        // text is compared, so looking for 3 cannot stop at 30.
        for (int offset = 0; offset < 60; offset += 20) {
            for (const auto& comment : page(episode, offset, 2)) {
                if (comment.toObject().value("content").toString() == "تعليق " + QString::number(number))
                    return comment.toObject().value("id").toString().toStdString();
            }
        }
        // The explicit std::string keeps both returns of the lambda at one deduced type; an
        // unknown number gives an empty id.
        return std::string();
    };
    const auto like = [&](int number) {
        return postCommunity(as(reader, { { "command", "addlike" }, { "commentID", idOf(number) } }));
    };
    EXPECT_EQ(like(30).first().value("likes").toString(), "1");
    EXPECT_EQ(like(30).first().value("likes").toString(), "1") << "one like per account";
    like(7);
    // A dislike replaces the same account's like: comment 7 goes from one like to none and gains
    // one dislike.
    const auto disliked
        = postCommunity(as(reader, { { "command", "addDisLike" }, { "commentID", idOf(7) } }));
    EXPECT_EQ(disliked.first().value("likes").toString(), "0");
    EXPECT_EQ(disliked.first().value("dislikes").toString(), "1");
    like(12);
    // Comments 30 and 12 now hold one like each while 7 is back to none; of the two equals, the
    // one written later is expected first.
    const auto liked = contents(page(episode, 0, 1));
    EXPECT_EQ(liked[0], "تعليق 30");
    EXPECT_EQ(liked[1], "تعليق 12");

    // The newest comment is number 45, written moments ago by an ordinary account, which fixes its
    // author, its relative time and its isAdmin value.
    const auto comment = page(episode, 0, 3).at(0).toObject();
    for (const char* key :
        { "id", "userID", "username", "content", "time", "likes", "dislikes", "isAdmin", "profilePicture" })
        EXPECT_TRUE(comment.contains(key)) << key;
    EXPECT_EQ(comment.value("userID").toString(), writer.id);
    EXPECT_EQ(comment.value("time").toString(), "الآن");
    EXPECT_EQ(comment.value("isAdmin").toString(), "0");

    // An order outside 1 to 3 is answered with 400 instead of a default order. It is posted
    // directly because page() expects 200.
    EXPECT_EQ(postCommunity({ { "command", "getComments" }, { "epID", episode }, { "offset", "0" },
                                { "orderBy", "4" } })
                  .status,
        400);
}

TEST(Comments, TitleCommentsTravelUnderEpIdWithoutEpName)
{
    const auto writer = makeAccount("titles");
    // With no epName the server takes epID as a title's id, so the comment is read back below
    // through animeID 33, with its outer spaces trimmed.
    const auto added = postCommunity(as(writer,
        { { "command", "addComment" }, { "epID", "33" }, { "content", "  عن العمل كله  " },
            { "animeName", "x" } }));
    ASSERT_EQ(status(added), "true");
    const auto thread = postCommunity(
        { { "command", "getAnimeComments" }, { "animeID", "33" }, { "offset", "0" }, { "orderBy", "3" } });
    ASSERT_FALSE(thread.result().isEmpty());
    EXPECT_EQ(thread.first().value("content").toString(), "عن العمل كله");

    // Empty text, a closed episode and an unknown title are refused with a message.
    const auto refused = [&](Params params) {
        // A refusal has to carry a readable message beside its "false" status.
        const auto reply = postCommunity(as(writer, std::move(params)));
        EXPECT_EQ(status(reply), "false") << reply.body;
        EXPECT_FALSE(reply.first().value("message").toString().isEmpty());
    };
    refused({ { "command", "addComment" }, { "epID", "33" }, { "content", "   " }, { "animeName", "x" } });
    refused({ { "command", "addComment" }, { "epID", "999999" }, { "content", "نص" }, { "animeName", "x" } });
    // The demo catalogue closes comments on the last episode of title 7.
    refused({ { "command", "addComment" }, { "epID", episodeOf("7", 8) }, { "content", "نص" },
        { "epName", "x" }, { "animeName", "x" } });

    // Sent without an account, so the rules can be read before signing in.
    const auto rules = postCommunity({ { "command", "getCommentsRuls" } });
    EXPECT_EQ(status(rules), "true");
    EXPECT_FALSE(rules.first().value("message").toString().isEmpty());
}

TEST(Comments, OnlyTheAuthorEditsOrDeletes)
{
    const auto author = makeAccount("author");
    const auto other = makeAccount("other");
    const std::string episode = episodeOf("25", 4);
    ASSERT_EQ(status(postCommunity(as(author,
                  { { "command", "addComment" }, { "epID", episode }, { "content", "الأصل" },
                      { "epName", "x" }, { "animeName", "x" } }))),
        "true");
    // Nothing else here writes to this episode, so the newest record is the comment just added.
    const std::string id = page(episode, 0, 3).at(0).toObject().value("id").toString().toStdString();
    const auto currentText = [&] { return page(episode, 0, 3).at(0).toObject().value("content").toString(); };

    // The same parameters are sent under different identities, so a different outcome can come
    // only from who is asking.
    const Params edit { { "command", "updateComment" }, { "commentID", id }, { "content", "معدل" },
        { "epName", "x" }, { "animeName", "x" } };
    const Params remove { { "command", "deleteComment" }, { "commentID", id } };
    EXPECT_EQ(status(postCommunity(as(other, edit))), "false");
    EXPECT_EQ(status(postCommunity(as(other, remove))), "false");
    // Pairs the author's id with another account's uniqid: knowing an id alone must not be enough
    // to edit or delete.
    TestAccount impostor = author;
    impostor.uniqid = other.uniqid;
    EXPECT_EQ(status(postCommunity(as(impostor, edit))), "false");
    EXPECT_EQ(status(postCommunity(as(impostor, remove))), "false");
    // Covers the four refused attempts at once: the comment still exists and its text is
    // untouched.
    EXPECT_EQ(currentText(), "الأصل");

    EXPECT_EQ(status(postCommunity(as(author, edit))), "true");
    EXPECT_EQ(currentText(), "معدل");

    // Anyone may report, once; nobody may like their own comment.
    EXPECT_EQ(
        status(postCommunity(as(other, { { "command", "reportComment" }, { "commentID", id } }))), "true");
    EXPECT_EQ(
        status(postCommunity(as(other, { { "command", "reportComment" }, { "commentID", id } }))), "false");
    const auto ownLike = postCommunity(as(author, { { "command", "addlike" }, { "commentID", id } }));
    // The answer still carries the comment's counts, with the like left out.
    EXPECT_EQ(ownLike.first().value("likes").toString(), "0");

    EXPECT_EQ(status(postCommunity(as(author, remove))), "true");
    EXPECT_TRUE(page(episode, 0, 3).isEmpty());
    // A second delete finds nothing to remove and reports "false".
    EXPECT_EQ(status(postCommunity(as(author, remove))), "false");
}

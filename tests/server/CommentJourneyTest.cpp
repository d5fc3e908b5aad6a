#include "ServerJourney.h"

#include "account/AccountSession.h"
#include "core/PreferenceKeys.h"
#include "ui/JsonListModel.h"
#include "comments/CommentThread.h"
#include "episode/EpisodeScreen.h"

#include <gtest/gtest.h>

namespace {

// An episode's thread against the real server, in the names of two real accounts: one writes,
// edits and deletes, the other likes and reports.
class CommentJourneyTest : public ServerJourney {
protected:
    CommentJourneyTest()
    {
        h.preferences.setFlag(PreferenceKeys::showRuls, true);
    }
    // The session as the sign-in screen writes it, from the record the server would answer.
    void signInAs(const TestAccount& account)
    {
        accountSession::signIn(h.preferences,
            { { QStringLiteral("id"), account.id }, { QStringLiteral("uniqid"), account.uniqid } });
    }
    bool press(const QString& action, const QStringList& texts = {})
    {
        return h.shell.press(action, texts) && settle();
    }
    [[nodiscard]] QString first(const char* key) const
    {
        return thread->jsonData()->record(0).value(QString::fromLatin1(key)).toString();
    }

    CommentThread* thread = nullptr;
};

TEST_F(CommentJourneyTest, WriteEditLikeReportAndDeleteAComment)
{
    const TestAccount writer = makeAccount("thread-writer");
    const TestAccount reader = makeAccount("thread-reader");
    // The first episode of a title whose episodes take comments.
    const auto details = postContent({ { "command", "getAnimeDetails" }, { "animeID", "1" } });
    const QJsonObject episodeRecord = details.first();
    ASSERT_EQ(episodeRecord.value("enableComment").toString(), "1");

    h.preferences.setFlag(PreferenceKeys::enableComments, true);
    auto episode = h.create<EpisodeScreen>(QStringLiteral("EPDetails"),
        { { "epID", episodeRecord.value("id").toString() }, { "animeID", "1" }, { "animeName", "x" },
            { "epName", episodeRecord.value("name").toString() }, { "enableWriteComment", 1 } });
    ASSERT_TRUE(episode);
    ScreenFixture::show(*episode);
    thread = episode->thread();
    ASSERT_TRUE(settle());
    const int before = thread->jsonData()->count();

    // Written: the thread comes back newest first with it on top, as this account's own.
    signInAs(writer);
    thread->editDraft(QStringLiteral("  رأيي في الحلقة\nسطر ثان  "));
    thread->addComment();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(h.shell.alerts.isEmpty()) << h.shell.alerts.first().message.toStdString();
    ASSERT_EQ(thread->jsonData()->count(), before + 1);
    EXPECT_EQ(first("content"), QStringLiteral("رأيي في الحلقة\nسطر ثان"));
    EXPECT_EQ(first("userID"), writer.id);
    EXPECT_FALSE(first("time").isEmpty());
    const QString commentId = first("id");

    // Edited in place, and kept by the server.
    thread->handleEditCommentsButton(0);
    ASSERT_TRUE(press(QStringLiteral("موافق"), { QStringLiteral("رأيي بعد التفكير") }));
    EXPECT_EQ(first("content"), QStringLiteral("رأيي بعد التفكير"));
    thread->getComments();
    ASSERT_TRUE(settle());
    EXPECT_EQ(first("content"), QStringLiteral("رأيي بعد التفكير"));

    // Liking one's own comment is refused here; the other account's like counts.
    thread->likeBtnClicked(0);
    ASSERT_TRUE(h.shell.pendingAlert());
    EXPECT_EQ(h.shell.pendingAlert()->message, QStringLiteral("لايمكن عمل اعجاب لتعليقك"));
    ASSERT_TRUE(h.shell.press(QStringLiteral("موافق")));
    signInAs(reader);
    thread->likeBtnClicked(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(first("likes"), "1");

    // Reported once from this installation.
    thread->handleReportButton(0);
    ASSERT_TRUE(press(QStringLiteral("موافق")));
    ASSERT_FALSE(h.shell.banners.isEmpty());
    EXPECT_EQ(h.shell.banners.last().style, Shell::Banner::Style::Success);
    EXPECT_NE(h.library.commentReportedState(commentId), 0);

    // The writer deletes it: gone from the list and from the server.
    signInAs(writer);
    thread->handleDeleteComentsButton(0);
    ASSERT_TRUE(press(QStringLiteral("موافق")));
    EXPECT_EQ(h.shell.banners.last().style, Shell::Banner::Style::Success);
    EXPECT_EQ(thread->jsonData()->count(), before);
    thread->getComments();
    ASSERT_TRUE(settle());
    for (int row = 0; row < thread->jsonData()->count(); ++row)
        EXPECT_NE(thread->jsonData()->record(row).value("id").toString(), commentId);
}

} // namespace

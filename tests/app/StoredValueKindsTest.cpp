#include "ScreenFixture.h"

#include "core/PreferenceKeys.h"
#include "menu/SideMenuScreen.h"
#include "ui/JsonListModel.h"
#include "catalogue/AnimeListScreen.h"
#include "comments/CommentThread.h"
#include "details/AnimeDetailsScreen.h"
#include "episode/EpisodeScreen.h"
#include "settings/SettingsScreen.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <optional>

// The account id and the server settings reach the store in whatever JSON kind the server sent.
// Every screen must read them the same way: an id is text or a whole number (7 and "7" are one
// account), anything else is no account; a setting holds only when it is the very string.
namespace {

const QString kSignInFirst = QStringLiteral("يجب  تسجيل الدخول اولا");
const QString kOwnLike = QStringLiteral("لايمكن عمل اعجاب لتعليقك");

struct KindCase {
    const char* name;
    QJsonValue userid;
    QJsonValue one; // stored for the settings that act on "1"
    QJsonValue three; // stored for `EnableDownload`, which acts on "3"
    std::optional<QString> sentId; // what goes out for the account; none: the user must sign in
    bool settingsHold;
};

class StoredValueKindsTest : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override
    {
        const KindCase& c = GetParam();
        h.preferences.apply({ { PreferenceKeys::Login, QStringLiteral("YES") }, { PreferenceKeys::userid, c.userid },
            { PreferenceKeys::uniqid, QStringLiteral("u-abc") },
            { PreferenceKeys::settingsDic,
                QJsonObject { { "showPurchaseButtonForRigserUserOnly", c.one }, { "HidePlayButton", c.one },
                    { "EnableDownload", c.three } } } });
        h.preferences.setFlag(PreferenceKeys::enableComments, true);
        h.preferences.setFlag(PreferenceKeys::showRuls, true);
    }
    bool settle()
    {
        return ScreenFixture::waitFor([this] { return h.api.inFlight() == 0; })
            && (TestHttpServer::settle(20), h.api.inFlight() == 0);
    }
    // The refusal alert, if the last thing shown was one.
    [[nodiscard]] bool refusedWith(const QString& title, const QString& message = {}) const
    {
        return !h.shell.alerts.isEmpty() && h.shell.alerts.last().title == title
            && h.shell.alerts.last().message == message;
    }

    ScreenFixture h;
};

TEST_P(StoredValueKindsTest, EveryScreenReadsTheAccountIdAndTheServerSettingsAlike)
{
    const KindCase& c = GetParam();

    // Episode screen: row 0 was written by account 7 (its author id a number), row 1 by another.
    const auto comment = [](const QString& id, const QJsonValue& author) {
        return QJsonObject { { "id", id }, { "userID", author }, { "username", "x" }, { "content", "تعليق" },
            { "likes", "1" }, { "dislikes", "0" } };
    };
    h.server.answerCommand("getComments",
        ScriptedAnswer::json(QJsonObject { { "result", QJsonArray { comment("31", 7), comment("32", "50") } } }));
    auto episode = h.create<EpisodeScreen>(QStringLiteral("EPDetails"),
        { { "epID", "9051" }, { "animeID", "412" }, { "animeName", "a" }, { "epName", "e" },
            { "enableWriteComment", 1 } });
    ASSERT_TRUE(episode);
    ScreenFixture::show(*episode);
    ASSERT_TRUE(settle());
    CommentThread* thread = episode->thread();
    ASSERT_EQ(thread->jsonData()->count(), 2);
    EXPECT_EQ(episode->playControlsShown(), !c.settingsHold);
    EXPECT_EQ(episode->downloadControlsShown(), !c.settingsHold);
    // The view offers edit and delete on the rows whose author is this account.
    EXPECT_EQ(thread->accountId(), c.sentId.value_or(QString()));

    thread->likeBtnClicked(1);
    ASSERT_TRUE(settle());
    const QList<RecordedRequest> likes = h.server.requestsFor("addlike");
    if (c.sentId) {
        ASSERT_EQ(likes.size(), 1);
        EXPECT_EQ(likes.at(0).formValue("userID").value_or(QString()), *c.sentId);
        thread->likeBtnClicked(0);
        EXPECT_TRUE(refusedWith(QString(), kOwnLike)) << "the author id 7 is this account's";
    } else {
        EXPECT_TRUE(likes.isEmpty());
        EXPECT_TRUE(refusedWith(kSignInFirst));
    }
    ScreenFixture::hide(*episode);
    while (h.shell.hasPending()) // the refusals above wait for their "موافق"
        ASSERT_TRUE(h.shell.press(QStringLiteral("موافق")));

    // Settings screen: the backup goes out under the same id, or is refused the same way.
    auto settings = h.create<SettingsScreen>(QStringLiteral("settingsView"));
    ASSERT_TRUE(settings);
    ScreenFixture::show(*settings);
    EXPECT_EQ(settings->optionRowsHidden(), c.settingsHold);
    settings->selectRow(0, SettingsScreen::BackUp);
    if (c.sentId) {
        ASSERT_TRUE(h.shell.press(QStringLiteral("موافق")));
        ASSERT_TRUE(h.server.waitForRequests(h.server.requestCount() + 1));
        ASSERT_TRUE(settle());
        const QList<RecordedRequest> backups = h.server.requestsFor("saveBackup");
        ASSERT_EQ(backups.size(), 1);
        EXPECT_EQ(backups.at(0).formValue("uid").value_or(QString()), *c.sentId);
    } else {
        EXPECT_TRUE(refusedWith(kSignInFirst));
        EXPECT_TRUE(h.server.requestsFor("saveBackup").isEmpty());
    }
    ScreenFixture::hide(*settings);

    // The details header applies the test to the settings it loaded with.
    h.server.answerCommand("getAnimeDetails",
        ScriptedAnswer::json(QJsonObject { { "result", QJsonArray { QJsonObject { { "id", "1" } } } },
            { "mainResult", QJsonArray { QJsonObject { { "rank", "7" } } } } }));
    auto details = h.create<AnimeDetailsScreen>(QStringLiteral("AnimeDetails"),
        { { "animeID", "412" }, { "animeName", "a" }, { "status", "s" }, { "year", "2020" }, { "animeImageURL", "" } });
    ASSERT_TRUE(details);
    ScreenFixture::show(*details);
    ASSERT_TRUE(settle());
    EXPECT_EQ(details->sectionCaption(), c.settingsHold ? QStringLiteral("الاعلانات") : QStringLiteral("الحلقات"));
    EXPECT_EQ(details->reverseShown(), !c.settingsHold);

    // The side menu and the opening of a title from a list.
    SideMenuScreen menu(h.context);
    ScreenFixture::show(menu);
    EXPECT_EQ(menu.rows()->record(SideMenuScreen::kHideableRow).value("hidden").toBool(), c.settingsHold);
    h.server.answerCommand("getAllAnime",
        ScriptedAnswer::json(QJsonObject { { "result", QJsonArray { QJsonObject { { "id", "5" }, { "name", "n" } } } } }));
    auto list = h.create<AnimeListScreen>(QStringLiteral("animeListView"));
    ASSERT_TRUE(list);
    ScreenFixture::show(*list);
    ASSERT_TRUE(settle());
    list->selectRow(0);
    ASSERT_TRUE(h.shell.lastPresentation());
    EXPECT_EQ(h.shell.lastPresentation()->identifier,
        c.settingsHold ? QStringLiteral("NewAnimeDetails") : QStringLiteral("AnimeDetails"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoredValueKindsTest,
    ::testing::Values(KindCase { "text", QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("3"),
                          QStringLiteral("7"), true },
        KindCase { "number", 7, 1, 3, QStringLiteral("7"), false },
        KindCase { "null", QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, std::nullopt, false },
        KindCase { "boolean", true, true, true, std::nullopt, false },
        KindCase { "fraction", 7.5, 1.5, 3.5, std::nullopt, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "ServerJourney.h"

#include "account/AccountSession.h"
#include "ui/JsonListModel.h"
#include "catalogue/HomeFeedScreen.h"
#include "lists/FavoritesListScreen.h"
#include "protocol/CommunityRequests.h"
#include "settings/LibraryBackup.h"

#include <gtest/gtest.h>

namespace {

// A user signs in, keeps two favourites, backs the library up, loses the favourites, restores
// and finds them on the favourites screen again: the client against the real server.
class BackupJourneyTest : public ServerJourney {
protected:
    BackupJourneyTest()
    {
        host = std::make_unique<ViewlessScreen>(h.context); // with the envelope that reaches the server
    }
    // Presses "موافق" on the confirmation and gives the title of the outcome.
    QString confirmAndWait()
    {
        EXPECT_TRUE(h.shell.press(Screen::kOk));
        EXPECT_TRUE(ScreenFixture::waitFor([this] { return h.shell.pendingAlert() != nullptr; }, 15000));
        const QString title = h.shell.pendingAlert() ? h.shell.pendingAlert()->title : QString();
        h.shell.press(Screen::kOk);
        return title;
    }

    std::unique_ptr<ViewlessScreen> host;
};

TEST_F(BackupJourneyTest, FavouritesComeBackFromTheServer)
{
    // Signing in as the sign-in screen does: the answer's identifiers become the session.
    const TestAccount account = makeAccount("backup-journey");
    bool signedIn = false;
    api.send(requests::userLogin(account.email, account.password), nullptr,
        [&](const QJsonObject& answer) {
            accountSession::signIn(h.preferences, accountSession::record(answer));
            signedIn = true;
        },
        {});
    ASSERT_TRUE(settle());
    ASSERT_TRUE(signedIn);
    ASSERT_TRUE(h.preferences.signedInWithAccountId());

    // Two titles of the catalogue on the favourites list.
    auto feed = h.create<HomeFeedScreen>(QStringLiteral("mainV"));
    ASSERT_TRUE(feed);
    ScreenFixture::show(*feed);
    ASSERT_TRUE(settle());
    ASSERT_GE(feed->jsonData()->count(), 2);
    const QStringList favourites { feed->jsonData()->record(0).value("id").toVariant().toString(),
        feed->jsonData()->record(1).value("id").toVariant().toString() };
    for (const QString& id : favourites)
        h.library.addToList(id, ListKind::Favourites);

    libraryBackup::backUp(*host);
    ASSERT_EQ(confirmAndWait(), QStringLiteral("تم حفظ البيانات"));

    for (const QString& id : favourites)
        h.library.removeFromLists(id);
    h.library.addToList(QStringLiteral("999999"), ListKind::Watched);

    libraryBackup::restore(*host);
    ASSERT_EQ(confirmAndWait(), QStringLiteral("تم استرجاع البيانات"));

    auto list = h.create<FavoritesListScreen>(QStringLiteral("favoritesView"));
    ASSERT_TRUE(list);
    ScreenFixture::show(*list);
    ASSERT_TRUE(settle());
    EXPECT_EQ(list->favoriteArray(), favourites);
    ASSERT_EQ(list->jsonData()->count(), 2);
    QStringList shown;
    for (int row = 0; row < 2; ++row)
        shown.append(list->jsonData()->record(row).value("id").toVariant().toString());
    shown.sort();
    QStringList expected = favourites;
    expected.sort();
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(h.library.listByKind(ListKind::Watched).isEmpty());
}

} // namespace

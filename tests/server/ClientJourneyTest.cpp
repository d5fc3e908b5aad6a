#include "ServerJourney.h"

#include "ui/JsonListModel.h"
#include "catalogue/HomeFeedScreen.h"
#include "details/AnimeDetailsScreen.h"

#include <gtest/gtest.h>

namespace {

// The client's screens against the real server: the envelope of the fixture points at it.
class ClientJourneyTest : public ServerJourney {
protected:
    // The screen the last push put on display, as the navigation stack would show it.
    template <class T>
    T* shownPush()
    {
        const auto* pushed = h.shell.lastPresentation();
        T* screen = pushed ? qobject_cast<T*>(pushed->screen.data()) : nullptr;
        if (screen) {
            ScreenFixture::show(*screen);
            EXPECT_TRUE(settle());
        }
        return screen;
    }
};

TEST_F(ClientJourneyTest, FromTheHomeFeedIntoATitleAndBackWithItsMarksKept)
{
    auto feed = h.create<HomeFeedScreen>(QStringLiteral("mainV"));
    ASSERT_TRUE(feed);
    ScreenFixture::show(*feed);
    ASSERT_TRUE(settle());
    ASSERT_GT(feed->jsonData()->count(), 0);

    feed->goToAnime(0);
    auto* details = shownPush<AnimeDetailsScreen>();
    ASSERT_TRUE(details);
    EXPECT_TRUE(h.shell.alerts.isEmpty());
    EXPECT_TRUE(details->headerVisible());
    ASSERT_GT(details->jsonData()->count(), 0);
    EXPECT_GT(details->starValue(), 0);
    const QString titleId = details->animeID();
    const QString firstEpisode = details->jsonData()->record(0).value("id").toString();

    details->makeEPSeen(0);
    details->addFavoriteActionSQlLite();
    ASSERT_TRUE(h.shell.press(QStringLiteral("المفضلة 😍")));
    ScreenFixture::hide(*details);

    // Opened again, as a fresh screen: the library kept both.
    feed->goToAnime(0);
    auto* again = shownPush<AnimeDetailsScreen>();
    ASSERT_TRUE(again);
    ASSERT_NE(again, details);
    EXPECT_EQ(again->animeID(), titleId);
    EXPECT_EQ(again->seenArray(), QStringList { firstEpisode });
    EXPECT_TRUE(again->favourite());

    // The story and the related titles answer too.
    again->moreDetails();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(h.shell.pendingAlert());
    EXPECT_TRUE(h.shell.pendingAlert()->message.startsWith(QStringLiteral("التصنيف \n")));
}

} // namespace

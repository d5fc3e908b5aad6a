#include "ui/UpNext.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An offer from `owner` that counts how often it was played.
UpNext::Offer countingOffer(int& plays, bool countsDown = true)
{
    return UpNext::Offer { QStringLiteral("الحلقة 4"), [countsDown] { return countsDown; }, [&plays] { ++plays; } };
}

TEST(UpNextTest, TheCardCountsDownFromTenAndPlaysTheNextEpisodeOnce)
{
    UpNext upNext;
    upNext.setTickInterval(5);
    QObject owner;
    int plays = 0;
    upNext.videoEnded();
    EXPECT_FALSE(upNext.cardShown()) << "nothing offered, no card";

    upNext.offer(&owner, countingOffer(plays));
    EXPECT_TRUE(upNext.available());
    EXPECT_EQ(upNext.nextName(), QStringLiteral("الحلقة 4"));
    upNext.videoEnded();
    ASSERT_TRUE(upNext.cardShown());
    EXPECT_EQ(upNext.cardText(), QStringLiteral("الحلقة التالية خلال 10"));
    QList<int> shown;
    QObject::connect(&upNext, &UpNext::cardChanged, &upNext, [&] { shown.append(upNext.secondsLeft()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return plays > 0; }, 5000));
    EXPECT_EQ(shown, (QList<int> { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 }));
    EXPECT_FALSE(upNext.cardShown());
    EXPECT_FALSE(upNext.available()) << "the offer was used";
    QTest::qWait(50);
    EXPECT_EQ(plays, 1);
}

TEST(UpNextTest, CancelKeepsTheNextEpisodeAndTheSwitchOrTheOwnerGoingStopTheCard)
{
    UpNext upNext;
    upNext.setTickInterval(5);
    int plays = 0;
    auto owner = std::make_unique<QObject>();
    upNext.offer(owner.get(), countingOffer(plays));
    upNext.videoEnded();
    upNext.cancel();
    EXPECT_FALSE(upNext.cardShown());
    QTest::qWait(100);
    EXPECT_EQ(plays, 0);
    ASSERT_TRUE(upNext.available()) << "a remote's next still plays it";
    upNext.playNext();
    EXPECT_EQ(plays, 1);

    // The autoplay switch off: a next episode, but no card.
    upNext.offer(owner.get(), countingOffer(plays, false));
    upNext.videoEnded();
    EXPECT_TRUE(upNext.available());
    EXPECT_FALSE(upNext.cardShown());

    // The offering screen goes: so does its offer, card and all.
    upNext.offer(owner.get(), countingOffer(plays));
    upNext.videoEnded();
    owner.reset();
    EXPECT_FALSE(upNext.available());
    EXPECT_FALSE(upNext.cardShown());
    EXPECT_EQ(upNext.owner(), nullptr);
    QTest::qWait(100);
    EXPECT_EQ(plays, 1);
}

} // namespace
